/*
 * Wraps an analysis so that, once it returns or fails, the notes follow the facts the Patterns
 * list then holds, and turns those facts into tooltip text. The notes keep only a weak_ptr, so
 * Note answers from whatever facts the list still holds and returns empty once they are released.
 */
#include "window/OccurrenceNotes.h"

#include "engine/DigitGrouping.h"

#include "engine/Engine.h"

#include <QObject>

#include <optional>
#include <string_view>

OccurrenceNotes::Analysis OccurrenceNotes::Following(OccurrenceNotes& notes, Analysis analysis)
{
    return [&notes, analysis = std::move(analysis)](const Engine::Controls& controls) {
        // Read without a copy of the data, which may be megabytes.
        const std::optional<std::u16string_view> view = controls.Data.View();
        // Emptiness is read from the view when the box offers one; otherwise the text is copied
        // only to test it.
        const bool lists = view ? !view->empty() : !controls.Data.Text().empty();
        const auto afterwards = [&] {
            if (lists)
                notes.Follow(controls.Patterns.CandidateFacts());
        };
        try {
            analysis(controls);
        } catch (const Engine::TooLarge&) {
            throw;
        } catch (...) {
            afterwards();
            throw;
        }
        afterwards();
    };
}

void OccurrenceNotes::Follow(const std::shared_ptr<const Engine::PatternFacts>& facts)
{
    followed_ = facts;
}

QString OccurrenceNotes::Note(std::u16string_view pattern) const
{
    // Locked once, so the facts stay alive for the rest of this call even if the list drops them
    // meanwhile.
    const std::shared_ptr<const Engine::PatternFacts> facts = followed_.lock();
    if (!facts)
        return {};
    const Engine::PatternPlaces places = facts->Places(pattern);
    if (places.count == 0)
        return QObject::tr("Not among the candidates of the last run.");
    // firstCode counts from 0 and is shown counting from 1: a firstCode of 0 reads as code 1.
    const QString code = QString::fromStdString(Engine::GroupDigits(static_cast<qulonglong>(places.firstCode) + 1));
    if (places.count == 1)
        return QObject::tr("Occurs once in the data, at code %1.").arg(code);
    return QObject::tr("Occurs %1 times in the data, first at code %2.")
        .arg(QString::fromStdString(Engine::GroupDigits(places.count)), code);
}
