#pragma once

#include "engine/memory/Budget.h"
#include "engine/memory/Workspace.h"
#include "engine/ResultList.h"
#include "engine/WindowControls.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

// Runs one analysis on the window's controls. Reads the text of `Data` (its
// View where the box gives one, else its Text), then of `KWL`. An empty data
// text only empties `Excep` and `RKeys`; the lists keep what they hold and
// `Data` is not repainted. Otherwise it repaints `Data`,
// lists every run of whole codes in `Patterns` (by start, then length) and each
// one that stands twice in `RpPatterns` (by first position), orders
// `RpPatterns` by length, masks the prepared data with them in that order,
// lists the patterns that still masked something in `Use`, cuts their join into
// codes in `KWDS` ordered by first position in the prepared data, and finally
// writes the masked data to `Excep` and the join to `RKeys`. Every append,
// mark and repaint is the one the step-by-step procedure makes, in the same
// order, except that an ordering reaches its list as one step: its pass marks
// as one range, then one Reorder carrying the procedure's exchange count
// (each exchange two writes and a repaint). A key length of 0.5 or less finds
// no candidate. `Patterns` also receives the run's PatternFacts
// (ResultList::CandidateFacts), for notes on its patterns.
//
// The whole result is worked out before any control changes, and its sizes
// are counted by a Budget (Budget.h) as they become known: before anything of
// the data's size is allocated it throws TooLarge when the candidates exceed
// MaxCandidates and TooLong when the characters exceed MaxCharacters; after
// the repeat search TooMuchToKeep, and after masking TooMuchToWrite, when the
// run would hold more than MaxKeptBytes. Each leaves every control as it was.
// Whatever else escapes (std::bad_alloc) while the result is published
// leaves the controls as far as the run had written them.
void Analyze(const Controls& controls);

// The same run, its large working arrays lent by `workspace` and given back
// to it for the next run (Workspace.h). Blocks the workspace holds idle count
// toward MaxKeptBytes; when they would make the run refused, the workspace
// gives them back first, so a run is refused for its own size only. Throws
// what Analyze(controls) throws. (A name of its own: Analyze stays one
// function, which std::function takes as it is.)
void AnalyzeReusing(const Controls& controls, Workspace& workspace);

// The key length that `text` begins with: blanks (space, tab, line feed) are
// skipped wherever they stand, one leading sign is read, then digits with at
// most one decimal point; reading stops at the first other character.
// "1 2" is 12, ".5" is 0.5, "6abc" is 6, "-3" is -3; no number, the empty text
// included, is 0. Exponents are not read; digits beyond a double's range give
// infinity.
double ReadKeyLength(std::u16string_view text);

// The data as analysed: "!" appended unless the text as typed already ends in
// it, then every space (character 32) removed. Never empty; always ends in "!".
std::u16string PrepareData(std::u16string_view text);

// Text as the one-line input boxes hold it: every line break (CR LF, a lone
// CR, a lone LF) and every tab becomes one space; nothing else changes. Text
// pasted, dropped or read from a file goes through this before it is
// analysed, so that what a box shows is what is analysed. Never throws but
// std::bad_alloc.
std::u16string OneLine(std::u16string_view text);

}  // namespace Engine
