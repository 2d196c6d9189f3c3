#pragma once

// The example runs every suite starts from: the engine's hand-checked
// examples, the fuzzer's seeds and the command's comparison with the window
// all read this one table.

#include <optional>
#include <string>
#include <vector>

namespace Testing {

using Strings = std::vector<std::u16string>;

// A run whose every result was worked out by hand.
struct CheckedExample {
    const char* name;  // also the fuzz seed's file name
    std::u16string data, key;
    std::optional<Strings> patterns;  // when the example spells them out
    Strings found;                    // RpPatterns in the order they were appended
    Strings repeating;                // RpPatterns after ordering by length
    Strings useful, keywords;
    std::u16string exceptions, returnKeys;
};

// An input at an edge, whose results the step-by-step reference decides.
struct ExampleInput {
    const char* name;  // also the fuzz seed's file name
    std::u16string data, key;
};

const std::vector<CheckedExample>& CheckedExamples();

// Key texts, key lengths and characters at the edges: the empty data, odd
// key texts on the starting data, key lengths that are not whole or not
// positive, asterisks, controls and halves of characters.
const std::vector<ExampleInput>& EdgeInputs();

// Every example's input: the checked ones first, then the edges.
std::vector<ExampleInput> AllExampleInputs();

}  // namespace Testing
