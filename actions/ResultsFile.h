#pragma once

#include "engine/WindowControls.h"
#include "report/Report.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Writing the results of the last run to a file, exactly as the command
// writes them (Report::WriteResults): the lists as they stand and the two
// output boxes' texts.

// The size of the file a save writes.
struct FileSize {
    std::uint64_t bytes = 0;
    bool exact = true;  // else at least `bytes`
};

// What a save may be told besides what to write.
struct SaveOptions {
    // The bytes free for this user on the file system that holds the
    // directory `directory`; QStorageInfo's bytesAvailable() when not given.
    // Less than 0: not known, and not checked.
    std::function<qint64(const QString& directory)> freeSpace;
    // Called after each `slice` bytes written, with the bytes written so far:
    // the window lets its event loop run there. Returning false cancels the
    // save.
    std::function<bool(std::uint64_t written)> betweenSlices;
    std::uint64_t slice = std::uint64_t{4} << 20;
    // The file's size (SizeOfResults) when the caller knows it already.
    std::optional<FileSize> size;
};

// The size of the file that SaveResults would write for `controls`: the
// candidates counted over their grid (Report::PatternsSectionSize), the
// rest counted as it is written, without a file. Throws only std::bad_alloc.
FileSize SizeOfResults(const Engine::Controls& controls, Report::Format format, Report::Candidates candidates);

// Writes the results held by `controls` to `path` in `format`, the candidate
// patterns only when asked for. First compares their size (SizeOfResults)
// with the free space of the target's file system and refuses, writing
// nothing, when it cannot fit, with both figures. The bytes go to a
// temporary file beside the target, which replaces it only once everything
// is written (QSaveFile), so a failure or a cancelled save leaves any file
// already there byte for byte as it was. Returns why it did not write the
// file (a sentence), empty when it did. Never throws.
QString SaveResults(const QString& path, const Engine::Controls& controls, Report::Format format,
                    Report::Candidates candidates, const SaveOptions& options = {});

// What the candidate patterns would add to the file.
struct CandidatesSize {
    std::uint64_t entries = 0;
    std::uint64_t bytes = 0;  // exact, unless atLeast
    bool atLeast = false;     // bytes counted over part of the entries only
};

// The size the list `patterns` adds in `format`: exact and at once while it
// holds the candidates of a run (Report::PatternsSectionSize); a list
// changed since is walked, over no more than `most` entries, and says so
// (atLeast) when there are more. Never throws.
CandidatesSize SizeOfCandidates(const Engine::ResultList& patterns, Report::Format format,
                                std::uint64_t most = 20'000'000);

// "2,001,000 entries, 6,700,512,004 bytes (6.7 GB)" for the dialog; "more
// than" before the bytes when they are a lower bound. Throws only
// std::bad_alloc.
QString DescribeSize(const CandidatesSize& size);

// "6,700,512,004 bytes (6.7 GB)". Throws only std::bad_alloc.
QString DescribeBytes(std::uint64_t bytes);
