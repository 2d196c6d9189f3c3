/*
 * Sizes and writes the results of the last run. SizeOfResults runs the real writer into a sink
 * that only counts bytes, then adds the candidates' size taken from PatternsSectionSize.
 * SaveResults checks that size against the free space, then writes into a QSaveFile through
 * SlicedSink. SlicedSink calls the caller's callback after each slice and throws Cancelled to
 * stop. Any failure cancels the QSaveFile, so only a complete commit touches the target.
 * DescribeBytes and DescribeSize put the figures into the dialog's wording.
 */
#include "actions/ResultsFile.h"

#include "engine/DigitGrouping.h"

#include "report/CandidatesSize.h"
#include "report/Output.h"
#include "report/Sink.h"

#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>
#include <exception>
#include <limits>
#include <new>
#include <string>

namespace {

// Counts what it is given and keeps none of it.
class CountingSink : public Report::Sink {
public:
    // Reports every byte as taken, so Output never sees a short write while it counts.
    std::optional<std::size_t> Take(std::string_view bytes) override
    {
        taken += bytes.size();
        return bytes.size();
    }
    std::uint64_t taken = 0;
};

// Thrown between two slices when the save was cancelled.
struct Cancelled {};

// A device that asks after each slice whether to go on.
class SlicedSink : public Report::Sink {
public:
    // A slice of 0 is treated as 1, so the callback then runs after every write.
    SlicedSink(QIODevice& device, const SaveOptions& options)
        : device_(device), options_(options), next_(options.slice == 0 ? 1 : options.slice)
    {
    }
    std::optional<std::size_t> Take(std::string_view bytes) override
    {
        const std::optional<std::size_t> taken = device_.Take(bytes);
        written_ += taken.value_or(0);
        // The check runs only once a write crosses the mark, so one large write calls back once.
        // The next mark is counted from where that write ended. With 4 MiB slices and 3 MiB
        // writes, callbacks come at 6 MiB (next mark 10) and then at 12 MiB.
        if (options_.betweenSlices && written_ >= next_) {
            next_ = written_ + (options_.slice == 0 ? 1 : options_.slice);
            // Thrown rather than returned so that the writer stops at once; SaveResults catches it
            // and discards the file.
            if (!options_.betweenSlices(written_))
                throw Cancelled();
        }
        return taken;
    }

private:
    Report::DeviceSink device_;
    const SaveOptions& options_;
    std::uint64_t written_ = 0;
    std::uint64_t next_;
};

Report::Results ResultsOf(const Engine::Controls& controls, const std::u16string& excep, const std::u16string& rkeys)
{
    return {controls.Patterns, controls.RpPatterns, controls.Use, controls.KWDS, excep, rkeys};
}

// The caller may supply freeSpace. Otherwise QStorageInfo is used, and an invalid volume gives -1,
// which means unknown.
qint64 FreeSpace(const SaveOptions& options, const QString& directory)
{
    if (options.freeSpace)
        return options.freeSpace(directory);
    const QStorageInfo storage(directory);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

// Why the results cannot go to `path` for want of room; empty when they fit.
QString Room(const QString& path, const FileSize& size, const SaveOptions& options)
{
    const qint64 free = FreeSpace(options, QFileInfo(path).absolutePath());
    // Unknown free space lets the save go ahead, and an exact fit passes: 10 bytes needed with 10
    // free returns empty.
    if (free < 0 || size.bytes <= static_cast<std::uint64_t>(free))
        return {};
    // When the size is only a lower bound, "more than " is put before it.
    return QObject::tr("Cannot write %1: it would take %2%3, and its file system has %4 free.")
        .arg(path, size.exact ? QString() : QObject::tr("more than "), DescribeBytes(size.bytes),
             DescribeBytes(static_cast<std::uint64_t>(free)));
}

}  // namespace

FileSize SizeOfResults(const Engine::Controls& controls, Report::Format format, Report::Candidates candidates)
{
    const std::u16string excep = controls.Excep.Text();
    const std::u16string rkeys = controls.RKeys.Text();
    CountingSink counter;
    {
        Report::Output out(counter);
        // The candidates are always left out here; PatternsSectionSize counts them without writing
        // them.
        Report::WriteResults(ResultsOf(controls, excep, rkeys), format, Report::Candidates::Leave, out);
        // Flushed inside the block, so the last buffered bytes reach the counter before it is
        // read.
        out.Flush();
    }
    FileSize size{counter.taken, true};
    if (candidates == Report::Candidates::Write) {
        const Report::SectionSize patterns = Report::PatternsSectionSize(controls.Patterns, format);
        size.bytes += patterns.bytes;
        // The total is exact only if the candidates' size is exact.
        size.exact = patterns.exact;
    }
    return size;
}

QString SaveResults(const QString& path, const Engine::Controls& controls, Report::Format format,
                    Report::Candidates candidates, const SaveOptions& options)
{
    try {
        // The size is counted unless the caller gives it. Counting can only run out of memory, and
        // then the save ends before any file is opened.
        const QString room =
            Room(path, options.size ? *options.size : SizeOfResults(controls, format, candidates), options);
        if (!room.isEmpty())
            return room;
    } catch (const std::bad_alloc&) {
        return QObject::tr("There was not enough memory to write %1.").arg(path);
    }
    QSaveFile file(path);
    // Unbuffered: Output buffers already, and a buffered device may take
    // part of its last bytes without a word (a full disk, a size limit).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QObject::tr("Cannot write %1: %2.").arg(path, file.errorString());
    QString failure;
    try {
        const std::u16string excep = controls.Excep.Text();
        const std::u16string rkeys = controls.RKeys.Text();
        SlicedSink sink(file, options);
        Report::Output out(sink);
        Report::WriteResults(ResultsOf(controls, excep, rkeys), format, candidates, out);
        out.Flush();
    } catch (const Cancelled&) {
        failure = QObject::tr("Saving %1 was cancelled.").arg(path);
    } catch (const Report::WriteFailed& e) {
        failure = QObject::tr("Cannot write %1: %2.").arg(path, QString::fromUtf8(e.what()));
    } catch (const std::bad_alloc&) {
        failure = QObject::tr("There was not enough memory to write %1.").arg(path);
    } catch (const std::exception& e) {
        failure = QObject::tr("Cannot write %1: %2.").arg(path, QString::fromUtf8(e.what()));
    } catch (...) {
        failure = QObject::tr("Cannot write %1 for an unknown reason.").arg(path);
    }
    if (!failure.isEmpty()) {
        // Discards the temporary file and leaves the target as it was.
        file.cancelWriting();
        return failure;
    }
    // commit() replaces the target; if it fails, the target is also left unchanged.
    if (!file.commit())
        return QObject::tr("Cannot write %1: %2.").arg(path, file.errorString());
    return {};
}

CandidatesSize SizeOfCandidates(const Engine::ResultList& patterns, Report::Format format, std::uint64_t most)
{
    const Report::SectionSize size = Report::PatternsSectionSize(patterns, format, most);
    return {size.entries, size.bytes, !size.exact};
}

QString DescribeBytes(std::uint64_t bytes)
{
    const QString exact = bytes == 1 ? QObject::tr("1 byte")
                                     : QObject::tr("%1 bytes").arg(QString::fromStdString(Engine::GroupDigits(bytes)));
    // Below 1000 bytes an SI figure adds nothing, so only the exact count is shown.
    if (bytes < 1000)
        return exact;
    // Past what qint64 holds no file goes anyway.
    const auto shown = static_cast<qint64>(std::min<std::uint64_t>(bytes, std::numeric_limits<qint64>::max()));
    // A fixed US English locale keeps the decimal point and unit names the same everywhere, with
    // one decimal: 6,700,512,004 bytes gives 6.7 GB.
    const QString unit =
        QLocale(QLocale::English, QLocale::UnitedStates).formattedDataSize(shown, 1, QLocale::DataSizeSIFormat);
    return QObject::tr("%1 (%2)").arg(exact, unit);
}

QString DescribeSize(const CandidatesSize& size)
{
    const QString entries = size.entries == 1 ? QObject::tr("1 entry") : QObject::tr("%1 entries").arg(QString::fromStdString(Engine::GroupDigits(size.entries)));
    // atLeast puts "more than" before the byte figure, not before the entry count.
    return size.atLeast ? QObject::tr("%1, more than %2").arg(entries, DescribeBytes(size.bytes))
                        : QObject::tr("%1, %2").arg(entries, DescribeBytes(size.bytes));
}
