// Reading the data: bounded by its characters as the engine counts them and
// by its bytes, checked as UTF-8 across the pieces it is read in, with every
// run of blanks kept as one space.
#include "datainput/Input.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

class Input : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // A file in the test's folder holding `bytes`; its path.
    QString File(const std::string& bytes)
    {
        const QString path = folder_.filePath(QStringLiteral("data%1.txt").arg(++files_));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
            ADD_FAILURE() << "cannot write " << path.toStdString();
        return path;
    }

    // What reading `bytes` from a file refuses with, or "" when it reads them.
    std::string Refusal(const std::string& bytes)
    {
        try {
            Command::ReadData(File(bytes));
            return {};
        } catch (const Command::InputTooLarge& e) {
            return e.what();
        } catch (const Command::InputError& e) {
            return e.what();
        }
    }

    QTemporaryDir folder_;
    int files_ = 0;
};

std::string Repeated(std::string_view piece, std::size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t k = 0; k < times; ++k)
        text += piece;
    return text;
}

const std::string TooManyCharacters =
    "the data was not analysed: '*' holds more than 4,000,000 characters without its spaces, "
    "and one run takes at most 4,000,000";
const std::string TooManyBytes =
    "the data was not analysed: '*' holds more than 64,000,000 bytes, and one run reads at most 64,000,000";

struct Bound {
    const char* name;
    std::string bytes;
    bool refused;
    const std::string& refusal;
};

// Each bound just inside and just beyond: characters in UTF-16 units with
// blanks, a byte order mark and pairs around them, then bytes of blanks.
TEST_F(Input, Bounds)
{
    constexpr std::size_t Max = Engine::MaxCharacters;
    static_assert(Max == 4'000'000, "the messages below name the bound");
    const std::string none;
    const Bound bounds[] = {
        {"letters at the bound", std::string(Max, 'a'), false, none},
        {"one letter beyond", std::string(Max + 1, 'a'), true, TooManyCharacters},
        {"blanks between letters do not count", Repeated("a \r\n\t", Max), false, none},
        {"blanks between letters, one beyond", Repeated("a \r\n\t", Max) + "b", true, TooManyCharacters},
        {"a byte order mark does not count", "\xEF\xBB\xBF" + std::string(Max, 'a'), false, none},
        {"characters beyond U+FFFF count two", Repeated("\xF0\x9F\x98\x80", Max / 2), false, none},
        {"characters beyond U+FFFF, one unit beyond", Repeated("\xF0\x9F\x98\x80", Max / 2) + "a", true,
         TooManyCharacters},
        {"three-byte characters count one", Repeated("\xE2\x82\xAC", Max), false, none},
        {"blanks at the byte bound", std::string(Command::MaxInputBytes, ' '), false, none},
        {"blank lines, one byte beyond", std::string(Command::MaxInputBytes + 1, '\n'), true, TooManyBytes},
    };
    for (const Bound& b : bounds) {
        SCOPED_TRACE(b.name);
        const std::string refusal = Refusal(b.bytes);
        if (!b.refused) {
            EXPECT_EQ(refusal, "");
            continue;
        }
        const std::string::size_type star = b.refusal.find('*');
        ASSERT_NE(star, std::string::npos);
        EXPECT_EQ(refusal.substr(0, star), b.refusal.substr(0, star));
        EXPECT_TRUE(refusal.ends_with(b.refusal.substr(star + 1))) << refusal;
    }
}

struct Reading {
    const char* name;
    std::string bytes;
    std::u16string text;    // as read, when it is
    const char* offset;     // of the first bad byte, when it is refused
};

// A file is read 65,536 bytes at a time; characters cut by that are whole,
// and a bad byte is found at its offset in the file wherever the reads fall.
TEST_F(Input, TextAsTheBoxWouldHoldIt)
{
    const std::string before(65'535, 'a');
    const Reading readings[] = {
        {"empty", "", u"", nullptr},
        {"byte order mark only", "\xEF\xBB\xBF", u"", nullptr},
        {"blanks become one space", "ab \t\r\n  cd\n", u"ab cd ", nullptr},
        {"blank lines only", "\n\n\n", u" ", nullptr},
        {"a byte order mark later is data", "a\xEF\xBB\xBF", u"a\uFEFF", nullptr},
        {"character across the first read", before + "\xF0\x9F\x98\x80" + "b",
         std::u16string(before.begin(), before.end()) + u"\U0001F600b", nullptr},
        {"typed end mark stays", "ab!", u"ab!", nullptr},
        {"bad first byte", "\xFF", u"", "0"},
        {"bad byte after blanks that shrink", "a   \n\n\xFF", u"", "6"},
        {"a character cut short at the end", "ab\xE2\x82", u"", "2"},
        {"a lead byte at the end of the first read", before + "\xE2" + "a", u"", "65535"},
        {"a bad byte in the second read", before + "a" + "\xC0\xAF", u"", "65536"},
    };
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.name);
        if (r.offset)
            EXPECT_TRUE(Refusal(r.bytes).ends_with(std::string(" is not UTF-8: invalid byte at offset ") + r.offset))
                << Refusal(r.bytes);
        else
            EXPECT_EQ(Command::ReadData(File(r.bytes)), r.text);
    }
}

TEST_F(Input, FilesThatCannotBeRead)
{
    const QString missing = folder_.filePath(QStringLiteral("missing.txt"));
    EXPECT_EQ(Refusal(""), "");
    try {
        Command::ReadData(missing);
        ADD_FAILURE() << "a missing file was read";
    } catch (const Command::InputError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot open '" + missing.toStdString() + "': No such file or directory");
    }
    try {
        Command::ReadData(folder_.path());
        ADD_FAILURE() << "a directory was read";
    } catch (const Command::InputError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + folder_.path().toStdString() + "' is a directory, not a data file");
    }
}

}  // namespace
