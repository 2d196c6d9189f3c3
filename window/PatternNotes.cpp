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
        try {
            analysis(controls);
        } catch (const Engine::TooLarge&) {
            throw;
        } catch (...) {
            if (lists)
                notes.Remember(std::move(dataText), keyLength);
            throw;
        }
        if (lists)
            notes.Remember(std::move(dataText), keyLength);
    };
}

void PatternNotes::Remember(std::u16string dataText, double keyLength)
{
    dataText_ = std::move(dataText);
    keyLength_ = keyLength;
    remembered_ = true;
    facts_.reset();
}

QString PatternNotes::Note(std::u16string_view pattern)
{
    if (!remembered_)
        return {};
    if (!facts_)
        facts_ = std::make_unique<Engine::PatternFacts>(dataText_, keyLength_);
    const Engine::PatternPlaces places = facts_->Places(pattern);
    if (places.count == 0)
        return QObject::tr("Not among the candidates of the last run.");
    const QLocale locale;
    const QString code = locale.toString(static_cast<qulonglong>(places.firstCode) + 1);
    if (places.count == 1)
        return QObject::tr("Occurs once in the data, at code %1.").arg(code);
    return QObject::tr("Occurs %1 times in the data, first at code %2.")
        .arg(locale.toString(static_cast<qulonglong>(places.count)), code);
}
