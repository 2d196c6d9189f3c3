#pragma once

#include "engine/repeats/PatternFacts.h"
#include "engine/WindowControls.h"

#include <QString>

#include <functional>
#include <memory>
#include <string_view>

// The tooltip line of a repeating or useful pattern: how many times it stands
// among the candidates of the run that listed it, and at which code first.
// The answers come from that run's Engine::PatternFacts, which the Patterns
// list holds with its candidates (Engine::ResultList::CandidateFacts): the
// notes only follow them, so they are freed with the candidates and never
// built in an event. A run that gives no facts leaves no notes.
class OccurrenceNotes {
public:
    using Analysis = std::function<void(const Engine::Controls&)>;

    // `analysis`, after which `notes` follows the facts the Patterns list
    // then holds, also when it fails halfway, as the lists then hold part of
    // that run. Not when it refuses the data (Engine::TooLarge) or the data
    // text is empty: the lists keep the previous run's entries then, and the
    // notes its facts. Rethrows what the analysis throws. Only refers to
    // `notes`, which may still be under construction.
    static Analysis Following(OccurrenceNotes& notes, Analysis analysis);

    // Follows `facts` without keeping them: once their list lets them go,
    // the notes are empty.
    void Follow(const std::shared_ptr<const Engine::PatternFacts>& facts);
    // Empty when no facts are followed.
    QString Note(std::u16string_view pattern) const;
    // Whether the facts of a run are followed and still held by their list.
    bool Follows() const { return !followed_.expired(); }

private:
    std::weak_ptr<const Engine::PatternFacts> followed_;
};
