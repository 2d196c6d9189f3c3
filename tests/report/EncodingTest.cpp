// UTF-8 and JSON strings on the way out, with surrogates that lost their
// partner; the strict UTF-8 reader judges what is written.
#include "Capture.h"

#include "datainput/Utf8.h"
#include "report/Encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Encoding {
    const char* name;
    std::u16string text;
    std::string utf8;  // as WriteUtf8 writes it
    std::string json;  // as WriteJsonString writes it: strict JSON, U+FFFD for half a character
};

const Encoding Encodings[] = {
    {"empty", u"", "", "\"\""},
    {"ASCII", u"Link__", "Link__", "\"Link__\""},
    {"quote and backslash", u"a\"b\\c", "a\"b\\c", "\"a\\\"b\\\\c\""},
    {"named controls", u"\b\f\n\r\t", "\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
    {"other controls", std::u16string(u"\0\x01\x1F\x7F", 4), std::string("\0\x01\x1F\x7F", 4),
     "\"\\u0000\\u0001\\u001f\x7F\""},
    {"two and three bytes", u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC", "\"\xC3\xA9\xE2\x82\xAC\""},
    {"line separator stays", u"\u2028", "\xE2\x80\xA8", "\"\xE2\x80\xA8\""},
    {"pair", u"\U0001F600", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
    {"high half alone at the end", u"a\xD83D", "a\xEF\xBF\xBD", "\"a\xEF\xBF\xBD\""},
    {"low half alone at the start", u"\xDE00z", "\xEF\xBF\xBDz", "\"\xEF\xBF\xBDz\""},
    {"halves in the wrong order", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
    {"two high halves, then a pair", u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80",
     "\"\xEF\xBF\xBD\xF0\x9F\x98\x80\""},
    {"half between a quote and a control", u"\"\xD83D\x01", "\"\xEF\xBF\xBD\x01", "\"\\\"\xEF\xBF\xBD\\u0001\""},
};

TEST(Encoding, WriteUtf8)
{
    for (const Encoding& e : Encodings) {
        SCOPED_TRACE(e.name);
        Testing::Capture capture;
        Report::WriteUtf8(capture.out, e.text);
        EXPECT_EQ(capture.Bytes(), e.utf8);
    }
}

TEST(Encoding, WriteJsonString)
{
    for (const Encoding& e : Encodings) {
        SCOPED_TRACE(e.name);
        Testing::Capture capture;
        Report::WriteJsonString(capture.out, e.text);
        EXPECT_EQ(capture.Bytes(), e.json);
    }
}

// The written UTF-8 is always well-formed, whatever 16-bit units come in.
TEST(Encoding, WrittenTextIsAlwaysValid)
{
    for (const Encoding& e : Encodings) {
        SCOPED_TRACE(e.name);
        Testing::Capture capture;
        Report::WriteUtf8(capture.out, e.text);
        Report::WriteJsonString(capture.out, e.text);
        EXPECT_EQ(Command::FirstInvalidUtf8(capture.Bytes()), std::nullopt);
    }
}

}  // namespace
