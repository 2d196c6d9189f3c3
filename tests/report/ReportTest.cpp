// The exact bytes of both formats for one small run, the same bytes through
// a file, and the candidate list streamed until the reader goes.
#include "Capture.h"

#include "command/Command.h"
#include "engine/Engine.h"
#include "engine/PlainControls.h"
#include "report/Report.h"
#include "report/Sink.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>

#include <csignal>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <unistd.h>

using Command::Candidates;
using Command::Format;

namespace {

// One run of the command: the texts it is given, the format and whether candidates are listed, and
// the exact bytes it must write. Both ExactBytes and SameBytesIntoAFile check every entry.
struct Written {
    const char* name;
    std::u16string data, keyLength;
    Format format;
    Candidates candidates;
    std::string bytes;
};

// The last run uses key length 1 on two characters outside the BMP, so single 16-bit units are cut
// out of surrogate pairs and each one is written as U+FFFD.
const Written Runs[] = {
    {"text", u"ab ab ba ba ba", u"2", Format::Text, Candidates::Leave,
     "Repeating patterns:\nba\nab\nbaba\n\n"
     "Usefull patterns:\nba\n\n"
     "Exceptions:\na**b******!\n\n"
     "Return keys:\nba\n\n"
     "Correct keyword list -->\nba\n"},
    {"text with patterns", u"b!b!b", u"2", Format::Text, Candidates::Write,
     "Patterns:\nb!\nb!b!\nb!\n\n"
     "Repeating patterns:\nb!\n\n"
     "Usefull patterns:\nb!\n\n"
     "Exceptions:\n******\n\n"
     "Return keys:\nb!\n\n"
     "Correct keyword list -->\nb!\n"},
    {"text, nothing repeats", u"Bold__ Link__", u"6", Format::Text, Candidates::Leave,
     "Repeating patterns:\n\n"
     "Usefull patterns:\n\n"
     "Exceptions:\nBold__Link__!\n\n"
     "Return keys:\n\n\n"
     "Correct keyword list -->\n"},
    {"json", u"ab ab ba ba ba", u"2", Format::Json, Candidates::Leave,
     "{\n"
     "  \"repeatingPatterns\": [\n    \"ba\",\n    \"ab\",\n    \"baba\"\n  ],\n"
     "  \"usefulPatterns\": [\n    \"ba\"\n  ],\n"
     "  \"exceptions\": \"a**b******!\",\n"
     "  \"returnKeys\": \"ba\",\n"
     "  \"keywordList\": [\n    \"ba\"\n  ]\n"
     "}\n"},
    {"json with patterns, nothing repeats", u"a\"\\b", u"1", Format::Json, Candidates::Write,
     "{\n"
     "  \"patterns\": [\n    \"a\",\n    \"a\\\"\",\n    \"a\\\"\\\\\",\n    \"a\\\"\\\\b\",\n"
     "    \"\\\"\",\n    \"\\\"\\\\\",\n    \"\\\"\\\\b\",\n    \"\\\\\",\n    \"\\\\b\",\n    \"b\"\n  ],\n"
     "  \"repeatingPatterns\": [],\n"
     "  \"usefulPatterns\": [],\n"
     "  \"exceptions\": \"a\\\"\\\\b!\",\n"
     "  \"returnKeys\": \"\",\n"
     "  \"keywordList\": []\n"
     "}\n"},
    {"json, cut between the halves of a character", u"\U0001F600\U0001F600", u"1", Format::Json,
     Candidates::Leave,
     "{\n"
     "  \"repeatingPatterns\": [\n    \"\xEF\xBF\xBD\",\n    \"\xEF\xBF\xBD\",\n    \"\xF0\x9F\x98\x80\"\n  ],\n"
     "  \"usefulPatterns\": [\n    \"\xEF\xBF\xBD\",\n    \"\xEF\xBF\xBD\"\n  ],\n"
     "  \"exceptions\": \"****!\",\n"
     "  \"returnKeys\": \"\xF0\x9F\x98\x80\",\n"
     "  \"keywordList\": [\n    \"\xEF\xBF\xBD\",\n    \"\xEF\xBF\xBD\"\n  ]\n"
     "}\n"},
};

// What jq, a strict JSON reader, says against `json`: empty when it reads
// one whole document.
std::string JqComplaint(const std::string& json)
{
    QTemporaryFile file;
    // A short write counts as a failure too, so jq never reads part of a document.
    if (!file.open() || file.write(json.data(), static_cast<qint64>(json.size())) != static_cast<qint64>(json.size()))
        return "cannot write a temporary file";
    // QTemporaryFile buffers its writes, and jq opens the file by name, so the bytes must reach
    // the file before the shell runs.
    file.flush();
    // The name is single-quoted for the shell. "jq empty" prints nothing for valid input, and 2>&1
    // merges any complaint into the same output.
    const std::string command = "jq empty < '" + file.fileName().toStdString() + "' 2>&1";
    const int status = std::system(command.c_str());
    // Any non-zero status fails the check, including the one the shell returns when jq cannot be
    // found.
    return status == 0 ? std::string() : "jq failed with status " + std::to_string(status);
}

TEST(Report, ExactBytes)
{
    for (const Written& w : Runs) {
        SCOPED_TRACE(w.name);
        Testing::Capture capture;
        Command::Run(w.data, w.keyLength, w.format, w.candidates, capture.out);
        // Bytes() flushes first, so nothing still held in the Output's buffer escapes the
        // comparison.
        const std::string bytes = capture.Bytes();
        EXPECT_EQ(bytes, w.bytes);
        if (w.format == Format::Json) {
            EXPECT_EQ(JqComplaint(bytes), "");
        }
    }
}

// The writer the window saves with: the lists and texts of a run, into a
// file through Qt, give the command's bytes.
TEST(Report, SameBytesIntoAFile)
{
    for (const Written& w : Runs) {
        SCOPED_TRACE(w.name);
        Engine::PlainControls controls{w.data, w.keyLength};
        Engine::Analyze(controls.controls());
        // The two texts are kept in locals that last as long as results does.
        const std::u16string excep = controls.Excep.Text(), rkeys = controls.RKeys.Text();
        const Report::Results results{controls.Patterns, controls.RpPatterns, controls.Use, controls.KWDS, excep,
                                      rkeys};
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        {
            // The sink and the Output live in an inner block, so both are gone before the file is
            // read back.
            Report::DeviceSink sink(file);
            // This Output uses the default capacity, unlike the small ones chosen in OutputTest.
            Report::Output out(sink);
            Report::WriteResults(results, w.format, w.candidates, out);
            out.Flush();
        }
        // Writing left the position at the end, and readAll reads from the current position.
        ASSERT_TRUE(file.seek(0));
        EXPECT_EQ(file.readAll().toStdString(), w.bytes);
    }
}

// Refused data writes nothing at all.
TEST(Report, TooLargeWritesNothing)
{
    // The fewest codes of one letter that give more candidates than a run lists.
    std::uint64_t codes = 1;
    // n codes of one letter give n·(n+1)/2 candidates. For example, 3 codes give 6, so the loop
    // stops at the first n whose count exceeds Engine::MaxCandidates.
    while (codes * (codes + 1) / 2 <= Engine::MaxCandidates)
        ++codes;
    const std::u16string data(codes, u'a');
    for (const Format format : {Format::Text, Format::Json}) {
        SCOPED_TRACE(format == Format::Text ? "text" : "json");
        Testing::Capture capture;
        // Candidates::Write is what makes the candidate list, and so its size, part of the run.
        EXPECT_THROW(Command::Run(data, u"1", format, Candidates::Write, capture.out), Engine::TooLarge);
        // An empty result shows that the refusal came before any byte was buffered, in either
        // format.
        EXPECT_EQ(capture.Bytes(), "");
    }
}

// 2,000 distinct codes give 2,001,000 candidates, gigabytes of text; a
// reader that has gone stops the writing long before that, without a word.
TEST(Report, StopsWhenTheReaderGoes)
{
    // With SIGPIPE ignored, writing to a pipe with no reader fails with an error instead of ending
    // the test process.
    std::signal(SIGPIPE, SIG_IGN);
    std::u16string data;
    // There are 40 first letters and 50 second letters, so 2,000 distinct two-letter codes, each
    // followed by a blank. At key length 2 they give 2,000·2,001/2 = 2,001,000 candidates.
    for (char16_t a = u'a'; a < u'a' + 40; ++a)
        for (char16_t b = u'a'; b < u'a' + 50; ++b)
            data += {a, b, u' '};
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    Command::Output out(ends[1]);
    // Run returns normally rather than throwing, and ReaderGone tells why the output stopped.
    EXPECT_NO_THROW(Command::Run(data, u"2", Format::Text, Candidates::Write, out));
    EXPECT_TRUE(out.ReaderGone());
    ::close(ends[1]);
}

}  // namespace
