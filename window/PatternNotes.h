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
// The answers come from that run's Engine::PatternFacts, which the Patterns
// list holds with its candidates (Engine::ResultList::CandidateFacts): the
// notes only follow them, so they are freed with the candidates and never
// built in an event. An analysis that gives no facts is remembered by its
// data text and key length instead, and its lookup is built on the first
// question.
class PatternNotes {
public:
    using Analysis = std::function<void(const Engine::Controls&)>;

    // `analysis`, after which `notes` follows the facts the Patterns list
    // then holds, or else remembers the data text and key length it read
    // (taken from the controls before it starts), also when it fails
    // halfway, as the lists then hold part of that run. Not when it refuses
    // the data (Engine::TooLarge) or the data text is empty: the lists keep
    // the previous run's entries then. Rethrows what the analysis throws.
    // Only refers to `notes`, which may still be under construction.
    static Analysis Following(PatternNotes& notes, Analysis analysis);

    // Follows `facts` without keeping them: once their list lets them go,
    // the notes are empty.
    void Follow(const std::shared_ptr<const Engine::PatternFacts>& facts);
    void Remember(std::u16string dataText, double keyLength);
    // Empty before any run was remembered.
    QString Note(std::u16string_view pattern);
    // Whether the lookup has been built for the remembered run, or the
    // run's own facts are followed.
    bool Built() const { return built_ != nullptr || !followed_.expired(); }

private:
    void Forget();

    std::u16string dataText_;
    double keyLength_ = 0;
    bool remembered_ = false;
    std::unique_ptr<Engine::PatternFacts> built_;
    std::weak_ptr<const Engine::PatternFacts> followed_;
};
