#pragma once

#include "OpLog.h"

#include "engine/Engine.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Testing {

// A text box that keeps its text and logs what a run does with it.
class RecordingTextBox : public Engine::TextBox {
public:
    RecordingTextBox(std::string name, OpLog* log) : name_(std::move(name)), log_(log) {}
    std::u16string Text() const override;
    // Logged as a read of Text: a run reads the text once, either way.
    std::optional<std::u16string_view> View() const override;
    void SetText(std::u16string_view text) override;
    void Refresh() override;

    std::u16string text;

private:
    std::string name_;
    OpLog* log_;
};

// Follows one ResultList like a view does, logs every operation (see OpLog
// for the condensed steps), and keeps a copy of the entries and the selection
// rebuilt from the notifications alone. The copy must equal the list: that
// proves a view can follow it. After an ordering the copy reads the list
// again, as a view repaints every row it shows.
class RecordingObserver : public Engine::ResultListObserver {
public:
    RecordingObserver(std::string name, const Engine::ResultList& list, OpLog* log)
        : name_(std::move(name)), list_(list), log_(log) {}
    void Appended(std::size_t first, std::size_t last) override;
    void Written(std::size_t pos) override;
    void Reordered(std::uint64_t exchanges) override;
    void Cleared() override;
    void Marked(std::size_t first, std::size_t last) override;
    void Refreshed() override;

    // Whether the copy equals the list and no notification contradicted it.
    bool Matches() const;

    std::vector<std::u16string> mirror;
    std::optional<std::size_t> selected;
    // Notifications that cannot be right whatever the list holds: an append
    // not at the end, a write or mark outside, an ordering that changed the count.
    int faults = 0;

private:
    void Log(const std::string& line) { if (log_) log_->push_back(name_ + "." + line); }
    std::string name_;
    const Engine::ResultList& list_;
    OpLog* log_;
};

// Whether RecordingControls log what the run does.
enum class Logging { On, Off };

// The eight controls of a run, each logging into one shared log. Without
// logging, nothing observes the lists: the run costs what it costs bare.
class RecordingControls {
public:
    explicit RecordingControls(Logging logging = Logging::On);
    RecordingControls(const RecordingControls&) = delete;
    RecordingControls& operator=(const RecordingControls&) = delete;

    Engine::Controls controls();
    // Types `data` into Data and `keyLength` into KWL, then runs
    // Engine::AnalyzeReusing on the eight controls with `workspace`, as the
    // window does.
    void Analyze(std::u16string_view data, std::u16string_view keyLength);

    // Each list's entries, in order.
    static std::vector<std::u16string> Entries(const Engine::ResultList& list);
    // Whether every observer's copy equals its list (with logging only).
    bool MirrorsMatch() const;

    OpLog log;
    RecordingTextBox Data, KWL, Excep, RKeys;
    Engine::ResultList Patterns, RpPatterns, Use, KWDS;
    // Lent to every Run, as a window lends its own to each of its runs.
    Engine::Workspace workspace;

private:
    std::array<RecordingObserver, 4> observers_;
    // Declared last: they detach before the observers and lists go.
    std::array<Engine::Subscription, 4> subscriptions_;
};

}  // namespace Testing
