/*
 * Stands in for the window's controls during a run. The text boxes log each read, write and
 * refresh. Each result list has one observer that keeps a mirror built only from the list's
 * notifications. A notification that does not fit the mirror counts a fault instead of changing
 * it. MirrorsMatch then compares every mirror and selection with its list, which shows whether a
 * view fed only by notifications would end up right. With logging off, no observer is subscribed.
 */
#include "RecordingControls.h"

namespace Testing {

std::u16string RecordingTextBox::Text() const
{
    // Reads are logged too, so a test sees each time the engine pulls the text.
    if (log_)
        log_->push_back(name_ + ".Text read");
    return text;
}

std::optional<std::u16string_view> RecordingTextBox::View() const
{
    if (log_)
        log_->push_back(name_ + ".Text read");
    return std::u16string_view(text);
}

void RecordingTextBox::SetText(std::u16string_view value)
{
    text = value;
    if (log_)
        log_->push_back(name_ + ".Text = " + Printable(value));
}

void RecordingTextBox::Refresh()
{
    if (log_)
        log_->push_back(name_ + ".Refresh");
}

void RecordingObserver::Appended(std::size_t first, std::size_t last)
{
    // An append must continue the mirror exactly. With 3 entries mirrored, only first == 3 is
    // accepted, and last must be an entry the list holds.
    if (first != mirror.size() || last < first || last >= list_.ListCount()) {
        ++faults;
        return;
    }
    // Each appended entry is read from the list and logged as its own AddItem line.
    for (std::size_t pos = first; pos <= last; ++pos) {
        mirror.emplace_back(list_.List(pos));
        Log("AddItem " + Printable(mirror.back()));
    }
}

void RecordingObserver::Written(std::size_t pos)
{
    if (pos >= mirror.size() || pos >= list_.ListCount()) {
        ++faults;
        return;
    }
    mirror[pos] = list_.List(pos);
    Log("List " + std::to_string(pos) + " = " + Printable(mirror[pos]));
}

void RecordingObserver::Reordered(std::uint64_t exchanges)
{
    // A size mismatch counts a fault, but the mirror is still rebuilt from the whole list, since
    // an ordering may have moved any entry.
    if (mirror.size() != list_.ListCount())
        ++faults;
    mirror = RecordingControls::Entries(list_);
    if (log_)
        LogReorder(*log_, name_, exchanges, mirror);
}

void RecordingObserver::Cleared()
{
    mirror.clear();
    // Clearing also forgets the selection, because no entry is left to hold it.
    selected.reset();
    Log("Clear");
}

void RecordingObserver::Marked(std::size_t first, std::size_t last)
{
    if (first > last || last >= mirror.size()) {
        ++faults;
        return;
    }
    // Only the last entry of the marked range stays selected.
    selected = last;
    if (log_)
        LogMarks(*log_, name_, first, last);
}

void RecordingObserver::Refreshed()
{
    Log("Refresh");
}

bool RecordingObserver::Matches() const
{
    return faults == 0 && mirror == RecordingControls::Entries(list_) && selected == list_.SelectedIndex();
}

// The text boxes get the log only when logging is on. The observers always hold it, but they hear
// from their lists only if subscribed below.
RecordingControls::RecordingControls(Logging logging)
    : Data("Data", logging == Logging::On ? &log : nullptr), KWL("KWL", logging == Logging::On ? &log : nullptr),
      Excep("Excep", logging == Logging::On ? &log : nullptr),
      RKeys("RKeys", logging == Logging::On ? &log : nullptr),
      observers_{RecordingObserver("Patterns", Patterns, &log), RecordingObserver("RpPatterns", RpPatterns, &log),
                 RecordingObserver("Use", Use, &log), RecordingObserver("KWDS", KWDS, &log)}
{
    // Without a log nothing follows the lists, as in a run with no view.
    if (logging == Logging::Off)
        return;
    // Each list notifies the observer at the same index of observers_.
    subscriptions_ = {Patterns.Subscribe(observers_[0]), RpPatterns.Subscribe(observers_[1]),
                      Use.Subscribe(observers_[2]), KWDS.Subscribe(observers_[3])};
}

Engine::Controls RecordingControls::controls()
{
    return {Data, KWL, Patterns, RpPatterns, Use, KWDS, Excep, RKeys};
}

void RecordingControls::Analyze(std::u16string_view data, std::u16string_view keyLength)
{
    Data.text = data;
    KWL.text = keyLength;
    // The text boxes are filled directly, without a log line, so the log holds only what the
    // analysis itself does; the workspace is reused from one call to the next.
    Engine::AnalyzeReusing(controls(), workspace);
}

std::vector<std::u16string> RecordingControls::Entries(const Engine::ResultList& list)
{
    std::vector<std::u16string> entries;
    entries.reserve(list.ListCount());
    for (std::size_t k = 0; k < list.ListCount(); ++k)
        entries.emplace_back(list.List(k));
    return entries;
}

bool RecordingControls::MirrorsMatch() const
{
    for (const RecordingObserver& observer : observers_)
        if (!observer.Matches())
            return false;
    return true;
}

}  // namespace Testing
