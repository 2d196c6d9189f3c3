#include "actions/ResultsFile.h"

#include "engine/DigitGrouping.h"

#include "report/Output.h"
#include "report/Sink.h"

#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <exception>
#include <new>
#include <string_view>

QString SaveResults(const QString& path, const Engine::Controls& controls, Report::Format format,
                    Report::Candidates candidates)
{
    QSaveFile file(path);
    // Unbuffered: Output buffers already, and a buffered device may take
    // part of its last bytes without a word (a full disk, a size limit).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QObject::tr("Cannot write %1: %2.").arg(path, file.errorString());
    try {
        const std::u16string excep = controls.Excep.Text();
        const std::u16string rkeys = controls.RKeys.Text();
        const Report::Results results{controls.Patterns, controls.RpPatterns, controls.Use, controls.KWDS,
                                      excep,             rkeys};
        Report::DeviceSink sink(file);
        Report::Output out(sink);
        Report::WriteResults(results, format, candidates, out);
        out.Flush();
    } catch (const Report::WriteFailed& e) {
        file.cancelWriting();
        return QObject::tr("Cannot write %1: %2.").arg(path, QString::fromUtf8(e.what()));
    } catch (const std::bad_alloc&) {
        file.cancelWriting();
        return QObject::tr("There was not enough memory to write %1.").arg(path);
    }
    if (!file.commit())
        return QObject::tr("Cannot write %1: %2.").arg(path, file.errorString());
    return {};
}

CandidatesSize SizeOfCandidates(const Engine::ResultList& patterns, Report::Format format, std::uint64_t most)
{
    // Text: the caption line, each entry and its line break, the empty line
    // after the section. JSON: the member's name and brackets, each entry
    // indented, quoted and followed by a comma and a line break.
    // The last entry has no comma, and an empty list is "[]".
    const bool json = format == Report::Format::Json;
    CandidatesSize size;
    size.entries = patterns.ListCount();
    if (json && size.entries == 0) {
        size.bytes = std::string_view("  \"patterns\": [],\n").size();
        return size;
    }
    size.bytes = json ? std::string_view("  \"patterns\": [\n  ],\n").size() - 1 : std::string_view("Patterns:\n\n").size();
    const std::uint64_t counted = std::min(size.entries, most);
    const std::uint64_t perEntry = json ? 8 : 1;
    for (std::uint64_t k = 0; k < counted; ++k)
        size.bytes += patterns.At(static_cast<std::size_t>(k)).length + perEntry;
    size.atLeast = counted < size.entries;
    return size;
}

QString DescribeSize(const CandidatesSize& size)
{
    const QString bytes = QLocale(QLocale::English, QLocale::UnitedStates)
                              .formattedDataSize(static_cast<qint64>(size.bytes), 1, QLocale::DataSizeSIFormat);
    const QString entries = size.entries == 1 ? QObject::tr("1 entry") : QObject::tr("%1 entries").arg(QString::fromStdString(Engine::GroupDigits(size.entries)));
    return size.atLeast ? QObject::tr("%1, more than %2").arg(entries, bytes)
                        : QObject::tr("%1, about %2").arg(entries, bytes);
}
