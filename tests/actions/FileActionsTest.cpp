// Files in the window: a data file opened with Ctrl+O's function or dropped
// onto Data, and the results saved as the command writes them.

#include "ShownWindow.h"

#include "actions/DataFile.h"
#include "actions/ResultsFile.h"
#include "actions/SaveDialog.h"
#include "datainput/Input.h"
#include "engine/PlainControls.h"
#include "engine/repeats/CandidateGrid.h"
#include "report/Report.h"
#include "report/Sink.h"
#include "window/Look.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Data's text in a new ShownWindow; Undo after a load, and any refused load, must leave exactly
// this text.
const QString StartingData = QStringLiteral("Bold__ Link__ Italic Link__ Italic Link__ Italic Underl Bold__");

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A failed write only warns; the path is still returned, so the test goes on and fails at its
    // comparisons.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // An unreadable file reads as a marker text, so a comparison fails visibly instead of matching
    // an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// How a file reaches Data.
enum class Bringing { Open, Drop };

// A file dropped from a file manager: its address, as a drag carries it.
void DropFile(QWidget& box, const QString& path)
{
    // The drag carries only the file's URL; DragEnter must be accepted before the drop is sent.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // Both events land at the centre of the box.
    const QPoint at = box.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &drop);
    QVERIFY(drop.isAccepted());
}

// What the command writes for this data and key length.
QByteArray CommandOutput(const QString& data, const QString& keyLength, Report::Format format,
                         Report::Candidates candidates)
{
    // Runs the engine on plain controls with no window, to get the bytes a save must match.
    Engine::PlainControls controls(data.toStdU16String(), keyLength.toStdU16String());
    Engine::Analyze(controls.controls());
    // Excep and RKeys are passed as copies of their text, while the four lists are passed
    // themselves.
    const std::u16string excep = controls.Excep.Text(), rkeys = controls.RKeys.Text();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Report::DeviceSink sink(buffer);
    Report::Output out(sink);
    Report::WriteResults({controls.Patterns, controls.RpPatterns, controls.Use, controls.KWDS, excep, rkeys}, format,
                         candidates, out);
    // The output is flushed before the buffer is read, so nothing written is left out.
    out.Flush();
    return buffer.data();
}

// The command's reason for refusing `path`, as the window words it.
QString CommandRefusal(const QString& path)
{
    try {
        // Asks the command-line reader; when it accepts the file, the refusal is empty.
        Command::ReadData(path);
    } catch (const std::exception& e) {
        QString sentence = QString::fromUtf8(e.what());
        // The window capitalizes the reason and adds a period, so "cannot open …" becomes "Cannot
        // open ….".
        sentence[0] = sentence[0].toUpper();
        return sentence + QLatin1Char('.');
    }
    return {};
}

// The save dialog that Ctrl+S opened.
QFileDialog* SaveDialogOf(QWidget& window)
{
    // Polls for up to five seconds for the dialog named saveResultsDialog to become visible;
    // returns null if it never does.
    QFileDialog* dialog = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            dialog = window.findChild<QFileDialog*>(QStringLiteral("saveResultsDialog"));
            return dialog && dialog->isVisible();
        },
        5000);
    return dialog;
}

}  // namespace

// Registering these types lets the data functions use them as QFETCH columns.
Q_DECLARE_METATYPE(Bringing)
Q_DECLARE_METATYPE(Report::Format)
Q_DECLARE_METATYPE(Report::Candidates)

class FileActionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyWindowLook(); }

    void fileReplacesDataAsOneUndoStep_data();
    void fileReplacesDataAsOneUndoStep();
    void openKeyAsksForTheFile();
    void refusedFileChangesNothing_data();
    void refusedFileChangesNothing();
    void nonRegularFileIsRefusedAtOnce_data();
    void nonRegularFileIsRefusedAtOnce();
    void savedBytesAreTheCommands_data();
    void savedBytesAreTheCommands();
    void dialogSaysHowLargeTheCandidatesAre_data();
    void dialogSaysHowLargeTheCandidatesAre();
    void dialogAtTheBoundOfTheLists();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void bytesAreExactWithTheirUnit_data();
    void bytesAreExactWithTheirUnit();
    void formatFollowsTheTypedName_data();
    void formatFollowsTheTypedName();
    void typedJsonNameWritesJson();
    void stoppedSaveKeepsTheOldFile_data();
    void stoppedSaveKeepsTheOldFile();
    void saveThatCannotFitIsRefused_data();
    void saveThatCannotFitIsRefused();
};

void FileActionsTest::fileReplacesDataAsOneUndoStep_data()
{
    QTest::addColumn<Bringing>("bringing");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("data");
    // Line breaks, tabs and runs of blanks each become one space, so "ab ab\nba\tba\r\n" arrives
    // as "ab ab ba ba " and "ab  \n\n\t ab" as "ab ab".
    const struct {
        const char* name;
        QByteArray bytes;
        QString data;
    } files[] = {
        {"line breaks and tabs", "ab ab\nba\tba\r\n", "ab ab ba ba "},
        {"byte order mark", "\xEF\xBB\xBF" "ab ab", "ab ab"},
        {"runs of blanks", "ab  \n\n\t ab", "ab ab"},
        {"beyond the basic plane", "\xF0\x9F\x98\x80\xC3\xA9 x", QString::fromUtf8("\xF0\x9F\x98\x80\xC3\xA9 x")},
        {"empty", "", ""},
    };
    for (const auto& file : files) {
        // Each file is tried both by opening and by dropping.
        QTest::addRow("open, %s", file.name) << Bringing::Open << file.bytes << file.data;
        QTest::addRow("drop, %s", file.name) << Bringing::Drop << file.bytes << file.data;
    }
}

void FileActionsTest::fileReplacesDataAsOneUndoStep()
{
    QFETCH(Bringing, bringing);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, data);
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("data.txt"), bytes);
    ShownWindow shown;
    QWidget* box = shown.Control("Data");
    if (bringing == Bringing::Open) {
        // OpenDataFile answers an empty string on success.
        QCOMPARE(OpenDataFile(*box, path), QString());
    } else {
        DropFile(*box, path);
        // A dropped file is read only after the drop has returned, so the text is polled for.
        QTRY_COMPARE(shown.Text("Data"), data);
    }
    QCOMPARE(shown.Text("Data"), data);
    // Loading data never starts a run.
    QCOMPARE(shown.runs, 0);
    // One Undo brings back the text before the file.
    box->setFocus(Qt::OtherFocusReason);
    // Undo goes to the focused box, so the focus is set first; one Undo bringing back StartingData
    // shows that the load was a single step.
    QTest::keySequence(box, QKeySequence::Undo);
    QCOMPARE(shown.Text("Data"), StartingData);
    QTest::keySequence(box, QKeySequence::Redo);
    QCOMPARE(shown.Text("Data"), data);
}

void FileActionsTest::openKeyAsksForTheFile()
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("data.txt"), "ab ab ba\n");
    ShownWindow shown;
    // The dialog runs its own event loop; this answers it from there.
    QString title;
    // A zero timer fires inside the dialog's own modal loop, where the active modal widget is the
    // file dialog.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->selectFile(path);
            // The call goes through QDialog, where accept is a public slot.
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    // The open key works from a list, not only from Data.
    QTest::keySequence(shown.Control("Patterns"), QKeySequence::Open);
    QCOMPARE(title, QStringLiteral("Open data"));
    // The file's final line break arrives as a space.
    QCOMPARE(shown.Text("Data"), QStringLiteral("ab ab ba "));
    QCOMPARE(shown.runs, 0);
}

void FileActionsTest::refusedFileChangesNothing_data()
{
    QTest::addColumn<Bringing>("bringing");
    QTest::addColumn<QString>("name");  // in the temporary directory
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    const struct {
        const char* row;
        const char* name;
        QByteArray bytes;
        const char* says;
    } files[] = {
        {"missing", "missing.txt", {}, "Cannot open '"},
        {"directory", "", {}, "is a directory"},
        {"not UTF-8", "latin1.txt", "ab \xE9t\xE9", "is not UTF-8: invalid byte at offset 3"},
        {"too many characters", "long.txt", QByteArray(4'000'001, 'a'), "more than 4,000,000 characters"},
    };
    for (const auto& file : files) {
        QTest::addRow("open, %s", file.row) << Bringing::Open << file.name << file.bytes << file.says;
        QTest::addRow("drop, %s", file.row) << Bringing::Drop << file.name << file.bytes << file.says;
    }
}

void FileActionsTest::refusedFileChangesNothing()
{
    QFETCH(Bringing, bringing);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    QTemporaryDir dir;
    // Empty bytes mean nothing is written: the path is left missing, or for the empty name it is
    // the temporary directory itself.
    const QString path = bytes.isEmpty() ? dir.filePath(name) : WriteFile(dir, name, bytes);
    ShownWindow shown;
    QWidget* box = shown.Control("Data");
    // Armed after the drop, whose file is read once the drop has ended.
    MessageAnswer answer;
    if (bringing == Bringing::Open) {
        answer.Arm();
        // Opening reads the file at once, so the answer must be armed before the call.
        OpenDataFileOrSayWhy(*box, path);
    } else {
        DropFile(*box, path);
        answer.Arm();
        QTRY_VERIFY(answer.shown);
    }
    QVERIFY(answer.shown);
    // The window's message begins with the command's own refusal, so both word the reason alike.
    const QString refusal = CommandRefusal(path);
    QVERIFY2(refusal.contains(says), qPrintable(refusal));
    QVERIFY2(answer.text.startsWith(refusal), qPrintable(answer.text));
    QCOMPARE(shown.Text("Data"), StartingData);
    QCOMPARE(shown.runs, 0);
    // Nothing to take back either.
    box->setFocus(Qt::OtherFocusReason);
    QTest::keySequence(box, QKeySequence::Undo);
    QCOMPARE(shown.Text("Data"), StartingData);
}

// What may never end or never answer.
enum class Special { PipeWithoutWriter, PipeWithSilentWriter, Zeros, Directory };

void FileActionsTest::nonRegularFileIsRefusedAtOnce_data()
{
    QTest::addColumn<Bringing>("bringing");
    QTest::addColumn<int>("special");
    QTest::addColumn<QString>("kind");
    const struct {
        const char* row;
        Special special;
        const char* kind;
    } files[] = {
        {"named pipe without a writer", Special::PipeWithoutWriter, "is not a regular file: it is a named pipe"},
        {"named pipe whose writer never closes", Special::PipeWithSilentWriter,
         "is not a regular file: it is a named pipe"},
        {"/dev/zero", Special::Zeros, "is not a regular file: it is a character device"},
        {"directory", Special::Directory, "is a directory, not a data file"},
    };
    for (const auto& file : files) {
        QTest::addRow("open, %s", file.row) << Bringing::Open << int(file.special) << file.kind;
        QTest::addRow("drop, %s", file.row) << Bringing::Drop << int(file.special) << file.kind;
    }
}

void FileActionsTest::nonRegularFileIsRefusedAtOnce()
{
    QFETCH(Bringing, bringing);
    QFETCH(int, special);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("pipe"));
    int writer = -1;
    switch (Special(special)) {
    case Special::PipeWithoutWriter:
    case Special::PipeWithSilentWriter:
        // Makes a named pipe in the temporary directory; only one row opens it.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (Special(special) == Special::PipeWithSilentWriter) {
            // The open is read-write and non-blocking, so it returns at once and gives a writer
            // that never writes and stays open until the end.
            writer = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
            QVERIFY(writer >= 0);
        }
        break;
    // /dev/zero never ends, so reading it whole would never return.
    case Special::Zeros: path = QStringLiteral("/dev/zero"); break;
    case Special::Directory: path = dir.path(); break;
    }
    ShownWindow shown;
    QWidget* box = shown.Control("Data");
    // A watchdog: should the reading wait, SIGALRM ends the test program
    // instead of leaving it hanging.
    ::alarm(30);
    MessageAnswer answer;
    if (bringing == Bringing::Open) {
        answer.Arm();
        OpenDataFileOrSayWhy(*box, path);
    } else {
        DropFile(*box, path);
        answer.Arm();
        QTRY_VERIFY(answer.shown);
    }
    ::alarm(0);
    if (writer >= 0)
        ::close(writer);
    QVERIFY(answer.shown);
    // The message is exact: the quoted path, what kind of file it is, then a second paragraph
    // saying Data keeps its text.
    const QString says = QStringLiteral("'%1' %2.\n\nData keeps its text.").arg(path, kind);
    QCOMPARE(answer.text, says);
    QCOMPARE(shown.Text("Data"), StartingData);
    QCOMPARE(shown.runs, 0);
    // The window still answers: a run goes as usual.
    shown.Run();
    QCOMPARE(shown.runs, 1);
}

void FileActionsTest::savedBytesAreTheCommands_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("keyLength");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<Report::Format>("format");
    QTest::addColumn<Report::Candidates>("candidates");
    // Each file is already there, so the dialog asks before replacing it.
    const QString text = QStringLiteral("Text (*.txt)"), json = QStringLiteral("JSON (*.json)");
    using Report::Candidates, Report::Format;
    // Key length 6 on the starting data; each row picks the filter, whether the option is ticked,
    // and the format and candidates the command is called with.
    QTest::newRow("text") << StartingData << "6" << text << false << Format::Text << Candidates::Leave;
    QTest::newRow("text, candidates") << StartingData << "6" << text << true << Format::Text << Candidates::Write;
    QTest::newRow("JSON") << StartingData << "6" << json << false << Format::Json << Candidates::Leave;
    QTest::newRow("JSON, candidates") << StartingData << "6" << json << true << Format::Json << Candidates::Write;
    // A width that cuts characters in two, and a quote that JSON escapes.
    QTest::newRow("half characters, JSON") << QString::fromUtf8("\"\xF0\x9F\x98\x80\" \"\xF0\x9F\x98\x80\"") << "3"
                                           << json << true << Format::Json << Candidates::Write;
    QTest::newRow("no codes") << StartingData << "0" << text << true << Format::Text << Candidates::Write;
}

void FileActionsTest::savedBytesAreTheCommands()
{
    QFETCH(QString, data);
    QFETCH(QString, keyLength);
    QFETCH(QString, filter);
    QFETCH(bool, tick);
    QFETCH(Report::Format, format);
    QFETCH(Report::Candidates, candidates);
    QTemporaryDir dir;
    const QString name = format == Report::Format::Json ? QStringLiteral("results.json") : QStringLiteral("results.txt");
    const QString path = WriteFile(dir, name, "an older file");
    ShownWindow shown;
    // Data and KWL are set through their text property before the run.
    shown.Control("Data")->setProperty("text", data);
    shown.Control("KWL")->setProperty("text", keyLength);
    shown.Run();
    // Data changed after the run: the file holds the run's results.
    shown.Control("Data")->setProperty("text", QStringLiteral("zz zz"));

    // The save key is sent to the window, and the dialog is polled for below.
    QTest::keySequence(&shown.window, QKeySequence::Save);
    QFileDialog* dialog = SaveDialogOf(shown.window);
    QVERIFY(dialog);
    dialog->selectNameFilter(filter);
    // selectNameFilter alone does not emit filterSelected, so the signal is sent as a user's
    // choice of filter would send it.
    emit dialog->filterSelected(filter);
    auto* option = dialog->findChild<QCheckBox*>(QStringLiteral("writeCandidates"));
    QVERIFY(!option->isChecked());  // off unless ticked
    option->setChecked(tick);
    dialog->selectFile(path);
    // Yes answers the question about replacing the file; its text is checked after accept.
    MessageAnswer replace;
    replace.button = QMessageBox::Yes;
    replace.Arm();
    static_cast<QDialog*>(dialog)->accept();
    QVERIFY2(replace.text.contains(QStringLiteral("already exists")), qPrintable(replace.text));

    // The file holds the command's bytes for the data of the run, not for the text typed after it.
    QCOMPARE(ReadFile(path), CommandOutput(data, keyLength, format, candidates));
    QCOMPARE(shown.runs, 1);
    // Only the one file remains in the directory.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
}

void FileActionsTest::dialogSaysHowLargeTheCandidatesAre_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<Report::Format>("format");
    QTest::newRow("text") << "Text (*.txt)" << Report::Format::Text;
    QTest::newRow("JSON") << "JSON (*.json)" << Report::Format::Json;
}

void FileActionsTest::dialogSaysHowLargeTheCandidatesAre()
{
    QFETCH(QString, filter);
    QFETCH(Report::Format, format);
    // 60 codes of two letters: 1,830 candidates.
    QString data;
    for (int k = 0; k < 60; ++k)
        data += QString(QChar(u'a' + k % 7)) + QChar(u'a' + k % 5) + QLatin1Char(' ');
    ShownWindow shown;
    shown.Control("Data")->setProperty("text", data);
    shown.Control("KWL")->setProperty("text", QStringLiteral("2"));
    shown.Run();

    QTest::keySequence(&shown.window, QKeySequence::Save);
    QFileDialog* dialog = SaveDialogOf(shown.window);
    QVERIFY(dialog);
    dialog->selectNameFilter(filter);
    emit dialog->filterSelected(filter);
    const QString option = dialog->findChild<QCheckBox*>(QStringLiteral("writeCandidates"))->text();
    // The option's caption gives the count with its digits grouped.
    QVERIFY2(option.contains(QStringLiteral("1,830 entries")), qPrintable(option));

    // The size given is what ticking the option adds, to the byte.
    const qsizetype added = CommandOutput(data, QStringLiteral("2"), format, Report::Candidates::Write).size() -
                            CommandOutput(data, QStringLiteral("2"), format, Report::Candidates::Leave).size();
    Engine::PlainControls run(data.toStdU16String(), u"2");
    Engine::Analyze(run.controls());
    const CandidatesSize size = SizeOfCandidates(run.Patterns, format);
    QCOMPARE(size.entries, 1830u);
    QCOMPARE(static_cast<qsizetype>(size.bytes), added);
    // A list unchanged since its run is measured exactly, so atLeast is false.
    QVERIFY(!size.atLeast);
    QVERIFY2(option.contains(DescribeSize(size)), qPrintable(option));
    // A list changed since its run is counted entry by entry; that stops
    // early on a long list, and says so.
    run.Patterns.SetList(0, u"xx");
    // With the third argument the count stops early, and reports a lower bound that is marked
    // atLeast.
    const CandidatesSize cut = SizeOfCandidates(run.Patterns, format, 100);
    QVERIFY(cut.atLeast);
    QVERIFY(cut.bytes < size.bytes);
    QVERIFY(DescribeSize(cut).contains(QStringLiteral("more than")));
    dialog->reject();
}

void FileActionsTest::dialogAtTheBoundOfTheLists()
{
    // The candidates of 65,535 codes of one letter: 2,147,450,880 entries,
    // listed as a run lists them, whose lengths add up to n(n+1)(n+2)/6.
    constexpr std::uint64_t n = 65'535;
    ShownWindow shown([](const Engine::Controls& controls) {
        // The prepared text is n letters followed by "!", and the grid is built for its whole
        // size.
        const auto prepared = std::make_shared<const std::u16string>(std::u16string(n, u'a') + u"!");
        controls.Patterns.SetCandidates(prepared, std::make_shared<const Engine::CandidateGrid>(
                                                      Engine::MakeCandidateGrid(prepared->size(), 1.0)));
    });
    shown.Run();
    // For n = 65,535: n(n+1)/2 = 2,147,450,880 entries, and n(n+1)(n+2) is about 2.8·10^14, well
    // within 64 bits.
    const std::uint64_t entries = n * (n + 1) / 2, characters = n * (n + 1) * (n + 2) / 6;
    QTest::keySequence(&shown.window, QKeySequence::Save);
    QFileDialog* dialog = SaveDialogOf(shown.window);
    QVERIFY(dialog);
    const struct {
        QString filter;
        std::uint64_t bytes;
    } cases[] = {
        // "Patterns:", each entry and its line break, the empty line.
        {QStringLiteral("Text (*.txt)"), 10 + characters + entries + 1},
        // The member, each entry indented, quoted and followed by ",\n" but
        // the last, the closing bracket.
        {QStringLiteral("JSON (*.json)"), 16 + characters + 8 * entries - 1 + 5},
    };
    for (const auto& c : cases) {
        dialog->selectNameFilter(c.filter);
        emit dialog->filterSelected(c.filter);
        const QString option = dialog->findChild<QCheckBox*>(QStringLiteral("writeCandidates"))->text();
        // The expected caption comes from DescribeSize of these figures, which are computed here
        // rather than taken from the dialog.
        const QString described = DescribeSize(CandidatesSize{entries, c.bytes, false});
        QVERIFY2(described.startsWith(QStringLiteral("2,147,450,880 entries, ")), qPrintable(described));
        QVERIFY2(option.contains(described), qPrintable(option));
    }
    dialog->reject();
}

void FileActionsTest::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("sizeLimit");  // else a directory without write permission
    QTest::newRow("directory without write permission") << false;
    QTest::newRow("file size limit reached") << true;
}

void FileActionsTest::failedSaveKeepsTheOldFile()
{
    QFETCH(bool, sizeLimit);
    // The superuser is not held back by directory permissions, so that row is skipped.
    if (!sizeLimit && ::geteuid() == 0)
        QSKIP("the superuser writes into any directory");
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("results.txt"), "old");
    Engine::PlainControls run(StartingData.toStdU16String(), u"6");
    Engine::Analyze(run.controls());

    QString failure;
    if (sizeLimit) {
        // Writes past 16 bytes fail (EFBIG) instead of raising SIGXFSZ.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Only the soft limit is lowered, so the old limits can be set back afterwards.
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
        // Saves straight through SaveResults, with no window or dialog.
        failure = SaveResults(path, run.controls(), Report::Format::Text, Report::Candidates::Write);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    } else {
        // The directory is made read and execute only, so no file can be created in it.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        failure = SaveResults(path, run.controls(), Report::Format::Text, Report::Candidates::Write);
        // Write permission is given back so the temporary directory can be removed.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QVERIFY2(failure.startsWith(QStringLiteral("Cannot write ") + path), qPrintable(failure));
    // In both cases the old file keeps its bytes.
    QCOMPARE(ReadFile(path), QByteArray("old"));
    // No temporary file left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("results.txt")});
}

void FileActionsTest::bytesAreExactWithTheirUnit_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<bool>("atLeast");
    QTest::addColumn<QString>("described");
    const struct {
        quint64 bytes;
        bool atLeast;
        const char* described;
    } cases[] = {
        {0, false, "7 entries, 0 bytes"},
        {1, false, "7 entries, 1 byte"},
        {999, false, "7 entries, 999 bytes"},
        {1000, false, "7 entries, 1,000 bytes (1.0 kB)"},
        {6'700'512'004, false, "7 entries, 6,700,512,004 bytes (6.7 GB)"},
        // 65,535 codes of key length 1 in text.
        {46'914'643'558'411, false, "7 entries, 46,914,643,558,411 bytes (46.9 TB)"},
        {2'000'000, true, "7 entries, more than 2,000,000 bytes (2.0 MB)"},
    };
    for (const auto& c : cases)
        QTest::addRow("%s", c.described) << c.bytes << c.atLeast << QString::fromLatin1(c.described);
}

void FileActionsTest::bytesAreExactWithTheirUnit()
{
    QFETCH(quint64, bytes);
    QFETCH(bool, atLeast);
    QFETCH(QString, described);
    QCOMPARE(DescribeSize(CandidatesSize{7, bytes, atLeast}), described);
}

void FileActionsTest::formatFollowsTheTypedName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<Report::Format>("format");
    const QString text = QStringLiteral("Text (*.txt)"), json = QStringLiteral("JSON (*.json)");
    using Report::Format;
    const struct {
        const char* path;
        const QString& filter;
        Format format;
    } cases[] = {
        {"/tmp/out.json", text, Format::Json},     {"/tmp/out.JSON", text, Format::Json},
        {"/tmp/out.Json", text, Format::Json},     {"/tmp/out.txt", json, Format::Text},
        {"/tmp/out.TXT", json, Format::Text},      {"/tmp/out.json.txt", json, Format::Text},
        {"/tmp/out.txt.json", text, Format::Json}, {"/tmp/out", text, Format::Text},
        {"/tmp/out", json, Format::Json},          {"/tmp/out.csv", json, Format::Json},
        {"/tmp/out.csv", text, Format::Text},      {"/tmp/out.jsonl", text, Format::Text},
        {"/tmp/out.jso", json, Format::Json},      {"/tmp/outjson", text, Format::Text},
        {"/tmp/out.d/results", json, Format::Json},
    };
    for (const auto& c : cases)
        QTest::addRow("%s, %s", c.path, qPrintable(c.filter)) << QString::fromLatin1(c.path) << c.filter << c.format;
}

void FileActionsTest::formatFollowsTheTypedName()
{
    QFETCH(QString, path);
    QFETCH(QString, filter);
    QFETCH(Report::Format, format);
    QCOMPARE(FormatFor(path, filter), format);
}

void FileActionsTest::typedJsonNameWritesJson()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.json"));
    ShownWindow shown;
    shown.Run();
    QTest::keySequence(&shown.window, QKeySequence::Save);
    QFileDialog* dialog = SaveDialogOf(shown.window);
    QVERIFY(dialog);
    // Text is the filter the dialog starts with, yet the typed .json name still produces JSON.
    QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("Text (*.txt)"));
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();
    // Whether the file exists is polled for, so the check waits until the save has written it.
    QTRY_VERIFY(QFile::exists(path));
    QCOMPARE(ReadFile(path), CommandOutput(StartingData, QStringLiteral("6"), Report::Format::Json,
                                           Report::Candidates::Leave));
}

// How a save is stopped halfway.
enum class Stop { CancelledBetweenSlices, CancelButton, SizeLimit };

void FileActionsTest::stoppedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("afterSlices");  // for a cancel
    QTest::addColumn<QString>("says");
    QTest::newRow("cancelled after the first slice") << int(Stop::CancelledBetweenSlices) << 1 << "was cancelled.";
    QTest::newRow("cancelled after three slices") << int(Stop::CancelledBetweenSlices) << 3 << "was cancelled.";
    QTest::newRow("Cancel in the progress dialog") << int(Stop::CancelButton) << 1 << "was cancelled.";
    QTest::newRow("file size limit reached") << int(Stop::SizeLimit) << 0 << "File too large";
}

void FileActionsTest::stoppedSaveKeepsTheOldFile()
{
    QFETCH(int, stop);
    QFETCH(int, afterSlices);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QByteArray old("an older file, which must stay as it was\n");
    const QString path = WriteFile(dir, QStringLiteral("results.txt"), old);
    ShownWindow shown;
    // 120 codes: 7,260 candidates, some 300 kB written in slices of 4 kB.
    QString data;
    for (int k = 0; k < 120; ++k)
        data += QString(QChar(u'a' + k % 7)) + QChar(u'a' + k % 5) + QLatin1Char(' ');
    shown.Control("Data")->setProperty("text", data);
    shown.Control("KWL")->setProperty("text", QStringLiteral("2"));
    shown.Run();
    const Engine::Controls& controls = shown.window.controls();

    SaveOptions options;
    // Slices of 4096 bytes make the callback run many times over a file of this size.
    options.slice = 4096;
    int slices = 0;
    bool modalWhileShown = false;
    // Returns whether to go on. For cancel rows it stops at call afterSlices: with 3, calls 1 and
    // 2 go on and call 3 stops. The size-limit row always goes on.
    options.betweenSlices = [&](std::uint64_t) {
        ++slices;
        if (Stop(stop) == Stop::CancelButton) {
            // The dialog shows itself after its half second; then it alone
            // takes input, and its Cancel stops the save.
            QProgressDialog* progress = nullptr;
            const bool visible = QTest::qWaitFor(
                [&] {
                    progress = shown.window.findChild<QProgressDialog*>(QStringLiteral("saveProgress"));
                    return progress && progress->isVisible();
                },
                30000);
            // If the dialog does not show within 30 s the save goes on; modalWhileShown stays
            // false, and the check below fails.
            if (!visible)
                return true;
            modalWhileShown = QApplication::activeModalWidget() == progress &&
                              progress->windowModality() == Qt::WindowModal;
            // Cancel in the dialog stops the save, although this callback answers true.
            progress->cancel();
            return true;
        }
        return Stop(stop) != Stop::CancelledBetweenSlices || slices < afterSlices;
    };
    const SaveChoice choice{path, Report::Format::Text, Report::Candidates::Write};
    QString failure;
    if (Stop(stop) == Stop::SizeLimit) {
        // Writes past 64 kB fail (EFBIG) instead of raising SIGXFSZ.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit before = limit;
        // A 64 kB soft limit is far below the file's size, so the save fails partway, after at
        // least one slice.
        limit.rlim_cur = 65536;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        failure = SaveWithProgress(shown.window, controls, choice, options);
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
        QVERIFY(slices >= 1);  // it failed halfway, not at once
    } else {
        failure = SaveWithProgress(shown.window, controls, choice, options);
        if (Stop(stop) == Stop::CancelButton)
            QVERIFY(modalWhileShown);
        else
            QCOMPARE(slices, afterSlices);
    }
    // Every way of stopping names the path and its reason, keeps the old bytes, and leaves no
    // other file.
    QVERIFY2(failure.contains(says), qPrintable(failure));
    QVERIFY2(failure.contains(path), qPrintable(failure));
    QCOMPARE(ReadFile(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("results.txt")});

    // The window goes on, and the same save, left alone, writes the whole file.
    options.betweenSlices = {};
    QCOMPARE(SaveWithProgress(shown.window, controls, choice, options), QString());
    QCOMPARE(ReadFile(path), CommandOutput(data, QStringLiteral("2"), Report::Format::Text, Report::Candidates::Write));
}

void FileActionsTest::saveThatCannotFitIsRefused_data()
{
    QTest::addColumn<Report::Format>("format");
    QTest::addColumn<Report::Candidates>("candidates");
    QTest::addColumn<qint64>("spare");  // free bytes beyond the file's size
    using Report::Candidates, Report::Format;
    for (const Format format : {Format::Text, Format::Json}) {
        for (const Candidates candidates : {Candidates::Leave, Candidates::Write}) {
            const char* name = format == Format::Text ? "text" : "JSON";
            const char* with = candidates == Candidates::Write ? ", candidates" : "";
            QTest::addRow("%s%s, one byte short", name, with) << format << candidates << qint64(-1);
            QTest::addRow("%s%s, just enough", name, with) << format << candidates << qint64(0);
        }
    }
}

void FileActionsTest::saveThatCannotFitIsRefused()
{
    QFETCH(Report::Format, format);
    QFETCH(Report::Candidates, candidates);
    QFETCH(qint64, spare);
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("results"), "old");
    const QString data = QString::fromUtf8("\"\xF0\x9F\x98\x80\" \xC3\xA9t\xC3\xA9 \"\xF0\x9F\x98\x80\" \xC3\xA9t\xC3\xA9");
    Engine::PlainControls run(data.toStdU16String(), u"3");
    Engine::Analyze(run.controls());
    // The size foretold is the size written.
    const QByteArray expected = CommandOutput(data, QStringLiteral("3"), format, candidates);
    // SizeOfResults gives the size beforehand, without writing, and it must be exact.
    const FileSize size = SizeOfResults(run.controls(), format, candidates);
    QVERIFY(size.exact);
    QCOMPARE(size.bytes, static_cast<std::uint64_t>(expected.size()));

    SaveOptions options;
    QString askedFor;
    // Stands in for the file system's answer: the exact size plus spare, so -1 leaves one byte too
    // few and 0 just enough.
    options.freeSpace = [&](const QString& directory) {
        askedFor = directory;
        return static_cast<qint64>(size.bytes) + spare;
    };
    const QString failure = SaveResults(path, run.controls(), format, candidates, options);
    // Free space is asked for in the file's directory, given as an absolute path.
    QCOMPARE(askedFor, QFileInfo(path).absolutePath());
    if (spare < 0) {
        // The refusal gives both sizes through DescribeBytes; the free figure is one byte below
        // the need.
        const QString needed = DescribeBytes(size.bytes), free = DescribeBytes(size.bytes - 1);
        QCOMPARE(failure, QStringLiteral("Cannot write %1: it would take %2, and its file system has %3 free.")
                              .arg(path, needed, free));
        QCOMPARE(ReadFile(path), QByteArray("old"));
    } else {
        QCOMPARE(failure, QString());
        QCOMPARE(ReadFile(path), expected);
    }
    // Neither outcome leaves another file in the directory.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("results")});
}

QTEST_MAIN(FileActionsTest)
#include "FileActionsTest.moc"
