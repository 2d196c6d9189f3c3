/*
 * Wraps an analysis so that, however it ends short of a refusal, the notes either follow the facts
 * the Patterns list then holds or remember the data text and key length it read. Note answers
 * tooltip questions from the followed facts, or else from a lookup built once from the remembered
 * text. Follow and Remember both start with Forget, so only one source is held at a time.
 */
#include "PatternNotes.h"

#include <Engine.h>

#include <QLocale>
#include <QObject>

PatternNotes::Analysis PatternNotes::Following(PatternNotes& notes, Analysis analysis)
{
    return [&notes, analysis = std::move(analysis)](const Engine::Controls& controls) {
        std::u16string dataText = controls.Data.Text();
        const double keyLength = Engine::ReadKeyLength(controls.KWL.Text());
        const bool lists = !dataText.empty();
        const auto afterwards = [&] {
            if (!lists)
                return;
            if (const auto& facts = controls.Patterns.CandidateFacts())
                notes.Follow(facts);
            else
                notes.Remember(std::move(dataText), keyLength);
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

void PatternNotes::Forget()
{
    dataText_.clear();
    // Releases the memory of a long data text, not only its contents.
    dataText_.shrink_to_fit();
    built_.reset();
    followed_.reset();
    remembered_ = false;
}

void PatternNotes::Follow(const std::shared_ptr<const Engine::PatternFacts>& facts)
{
    Forget();
    followed_ = facts;
}

void PatternNotes::Remember(std::u16string dataText, double keyLength)
{
    Forget();
    dataText_ = std::move(dataText);
    keyLength_ = keyLength;
    remembered_ = true;
}

QString PatternNotes::Note(std::u16string_view pattern)
{
    // Locking once keeps the facts alive for the whole lookup, even if the list lets them go
    // meanwhile.
    std::shared_ptr<const Engine::PatternFacts> followed = followed_.lock();
    if (!followed && !remembered_)
        return {};
    // Built on the first question only; Forget drops it, so each remembered run builds its own.
    if (!followed && !built_)
        built_ = std::make_unique<Engine::PatternFacts>(dataText_, keyLength_);
    const Engine::PatternFacts& facts = followed ? *followed : *built_;
    const Engine::PatternPlaces places = facts.Places(pattern);
    if (places.count == 0)
        return QObject::tr("Not among the candidates of the last run.");
    const QLocale locale;
    // Codes are shown counted from one: a firstCode of 0 reads as "1".
    const QString code = locale.toString(static_cast<qulonglong>(places.firstCode) + 1);
    if (places.count == 1)
        return QObject::tr("Occurs once in the data, at code %1.").arg(code);
    return QObject::tr("Occurs %1 times in the data, first at code %2.")
        .arg(locale.toString(static_cast<qulonglong>(places.count)), code);
}
