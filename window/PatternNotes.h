#pragma once

#include <Controls.h>
#include <PatternFacts.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The tooltip line of a repeating or useful pattern: how many times it stands
// among the candidates of the run that listed it, and at which code first.
// Remembers the data text and key length of that run; the lookup behind the
// answers (Engine::PatternFacts) is built on the first question and dropped
// when another run is remembered.
class PatternNotes {
public:
    using Analysis = std::function<void(const Engine::Controls&)>;

    // `analysis`, after which `notes` remembers the data text and key length
    // it read (taken from the controls before it starts), also when it fails
    // halfway, as the lists then hold part of that run. Not when it refuses
    // the data (Engine::TooLarge) or the data text is empty: the lists keep
    // the previous run's entries then. Rethrows what the analysis throws.
    // Only refers to `notes`, which may still be under construction.
    static Analysis Following(PatternNotes& notes, Analysis analysis);

    void Remember(std::u16string dataText, double keyLength);
    // Empty before any run was remembered.
    QString Note(std::u16string_view pattern);
    // Whether the lookup has been built for the remembered run.
    bool Built() const { return facts_ != nullptr; }

private:
    std::u16string dataText_;
    double keyLength_ = 0;
    bool remembered_ = false;
    std::unique_ptr<Engine::PatternFacts> facts_;
};
