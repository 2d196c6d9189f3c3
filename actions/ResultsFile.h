#pragma once

#include "engine/WindowControls.h"
#include "report/Report.h"

#include <QString>

#include <cstdint>

// Writing the results of the last run to a file, exactly as the command
// writes them (Report::WriteResults): the lists as they stand and the two
// output boxes' texts.

// Writes the results held by `controls` to `path` in `format`, the candidate
// patterns only when asked for. The bytes go to a temporary file beside the
// target, which replaces it only once everything is written (QSaveFile), so
// a failure leaves any file already there as it was. Returns why it failed,
// empty when the file was written.
QString SaveResults(const QString& path, const Engine::Controls& controls, Report::Format format,
                    Report::Candidates candidates);

// What the candidate patterns would add to the file.
struct CandidatesSize {
    std::uint64_t entries = 0;
    std::uint64_t bytes = 0;  // one byte a character: exact for ASCII entries
    bool atLeast = false;     // bytes counted over the first entries only
};

// The size the list `patterns` adds in `format`; looks at no more than
// `most` entries, and says so (atLeast) when there are more.
CandidatesSize SizeOfCandidates(const Engine::ResultList& patterns, Report::Format format,
                                std::uint64_t most = 20'000'000);

// "2,001,000 entries, about 6.7 GB" for the dialog.
QString DescribeSize(const CandidatesSize& size);
