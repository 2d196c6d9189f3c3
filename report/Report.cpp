/*
 * Writes one run's Results to an Output as text or JSON, section by section. WriteResults builds a
 * table of Sections in the window's order and drops Patterns unless candidates are asked for. Each
 * section then goes to the text or JSON writer, and every loop checks ReaderGone so that a closed
 * reader ends the work between entries.
 */
#include "report/Report.h"

#include "report/Encoding.h"

#include <span>
#include <variant>

namespace Report {

namespace {

// One section: its caption for text, its key for JSON, and either a list written entry by entry or
// a single text.
struct Section {
    const char* caption;  // as the window shows it
    const char* key;      // in JSON
    std::variant<const Engine::ResultList*, std::u16string_view> content;
};

void WriteTextSection(const Section& section, Output& out)
{
    out.Write(section.caption);
    out.Put('\n');
    if (const auto* list = std::get_if<const Engine::ResultList*>(&section.content)) {
        for (std::size_t k = 0; k < (*list)->ListCount() && !out.ReaderGone(); ++k) {
            WriteUtf8(out, (*list)->List(k));
            out.Put('\n');
        }
    } else {
        WriteUtf8(out, std::get<std::u16string_view>(section.content));
        out.Put('\n');
    }
}

void WriteJsonSection(const Section& section, Output& out)
{
    out.Write("  \"");
    out.Write(section.key);
    out.Write("\": ");
    if (const auto* list = std::get_if<const Engine::ResultList*>(&section.content)) {
        const std::size_t count = (*list)->ListCount();
        // An empty list stays on the key's line as []. Two entries "a" and "b" come out as [
        // followed by each entry on its own line, indented four spaces and the first with a comma,
        // then ] indented two.
        if (count == 0) {
            out.Write("[]");
            return;
        }
        out.Write("[\n");
        for (std::size_t k = 0; k < count && !out.ReaderGone(); ++k) {
            out.Write("    ");
            WriteJsonString(out, (*list)->List(k));
            out.Write(k + 1 < count ? ",\n" : "\n");
        }
        out.Write("  ]");
    } else {
        WriteJsonString(out, std::get<std::u16string_view>(section.content));
    }
}

}  // namespace

void WriteResults(const Results& results, Format format, Candidates candidates, Output& out)
{
    const Section all[] = {
        {"Patterns:", "patterns", &results.Patterns},
        {"Repeating patterns:", "repeatingPatterns", &results.RpPatterns},
        {"Usefull patterns:", "usefulPatterns", &results.Use},
        {"Exceptions:", "exceptions", results.Excep},
        {"Return keys:", "returnKeys", results.RKeys},
        {"Correct keyword list -->", "keywordList", &results.KWDS},
    };
    // With Candidates::Leave, subspan(1) skips the first entry, Patterns, which leaves five
    // sections.
    const std::span<const Section> sections =
        candidates == Candidates::Write ? std::span<const Section>(all) : std::span<const Section>(all).subspan(1);

    if (format == Format::Json)
        out.Write("{\n");
    for (std::size_t k = 0; k < sections.size() && !out.ReaderGone(); ++k) {
        const bool last = k + 1 == sections.size();
        if (format == Format::Json) {
            WriteJsonSection(sections[k], out);
            // A comma separates sections, and the object closes only after the last one, so output
            // that stops for a gone reader has no closing brace.
            out.Write(last ? "\n}\n" : ",\n");
        } else {
            WriteTextSection(sections[k], out);
            if (!last)
                out.Put('\n');
        }
    }
}

}  // namespace Report
