/*
 * Runs the flow for saving results. NewSaveDialog builds Qt's own file dialog with text and JSON
 * filters and a checkbox for the candidate patterns; the checkbox text and the default suffix
 * follow the chosen filter. When the dialog is accepted, ChoiceOf reads back the path, format and
 * option. SaveWithProgress sizes the file, drives a window-modal progress dialog from SaveResults'
 * slice callback, and returns why the save failed. AskAndSaveResults ties these together and shows
 * any failure in a message box.
 */
#include "actions/SaveDialog.h"

#include "actions/ResultsFile.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QProgressDialog>

#include <algorithm>

namespace {

// FormatOf compares these as whole strings, so the filters set on the dialog must be these same
// strings.
const QString TextFiles = QObject::tr("Text (*.txt)");
const QString JsonFiles = QObject::tr("JSON (*.json)");

// Any filter other than the JSON one, including an empty one, means text.
Report::Format FormatOf(const QString& nameFilter)
{
    return nameFilter == JsonFiles ? Report::Format::Json : Report::Format::Text;
}

QString OptionText(const Engine::ResultList& patterns, Report::Format format)
{
    return QObject::tr("Also write the candidate patterns (Patterns: %1)")
        .arg(DescribeSize(SizeOfCandidates(patterns, format)));
}

}  // namespace

QFileDialog* NewSaveDialog(QWidget& window, const Engine::Controls& controls)
{
    auto* dialog = new QFileDialog(&window, QObject::tr("Save results"));
    dialog->setObjectName(QStringLiteral("saveResultsDialog"));
    // The dialog is deleted once it closes, so the accepted handler reads it before control
    // returns to the event loop.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog, which can hold the option; the desktop's cannot.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilters({TextFiles, JsonFiles});
    dialog->selectNameFilter(TextFiles);
    dialog->setDefaultSuffix(QStringLiteral("txt"));

    auto* option = new QCheckBox(OptionText(controls.Patterns, Report::Format::Text), dialog);
    option->setObjectName(QStringLiteral("writeCandidates"));
    option->setToolTip(QObject::tr("For n codes there are n(n+1)/2 candidate patterns, so they may make the file "
                                   "very large; the command writes them with --patterns."));
    // The option appears only when Qt's dialog uses a grid layout; it goes on a new row that spans
    // all columns.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
        grid->addWidget(option, grid->rowCount(), 0, 1, grid->columnCount());

    const Engine::ResultList& patterns = controls.Patterns;
    // Switching the filter recounts the candidates' size in the new format and changes the suffix
    // added to a name typed without one.
    QObject::connect(dialog, &QFileDialog::filterSelected, option, [dialog, option, &patterns](const QString& filter) {
        const Report::Format format = FormatOf(filter);
        option->setText(OptionText(patterns, format));
        dialog->setDefaultSuffix(format == Report::Format::Json ? QStringLiteral("json") : QStringLiteral("txt"));
    });
    return dialog;
}

// An explicit .json or .txt suffix, in any case, overrides the filter; any other suffix, or none,
// follows the filter. For example, "out.JSON" with the text filter gives JSON.
Report::Format FormatFor(const QString& path, const QString& nameFilter)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QStringLiteral("json"), Qt::CaseInsensitive) == 0)
        return Report::Format::Json;
    if (suffix.compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0)
        return Report::Format::Text;
    return FormatOf(nameFilter);
}

SaveChoice ChoiceOf(const QFileDialog& dialog)
{
    SaveChoice choice;
    const QStringList files = dialog.selectedFiles();
    choice.path = files.isEmpty() ? QString() : files.front();
    choice.format = FormatFor(choice.path, dialog.selectedNameFilter());
    const auto* option = dialog.findChild<QCheckBox*>(QStringLiteral("writeCandidates"));
    // If the checkbox is missing, the candidates are left out.
    choice.candidates = option && option->isChecked() ? Report::Candidates::Write : Report::Candidates::Leave;
    return choice;
}

QString SaveWithProgress(QWidget& window, const Engine::Controls& controls, const SaveChoice& choice,
                         SaveOptions options)
{
    try {
        // Sized once here and passed to SaveResults through options.size, so it is not counted
        // twice.
        const FileSize size = SizeOfResults(controls, choice.format, choice.candidates);
        QProgressDialog progress(QObject::tr("Saving %1 (%2)...").arg(choice.path, DescribeBytes(size.bytes)),
                                 QObject::tr("Cancel"), 0, 1000, &window);
        progress.setObjectName(QStringLiteral("saveProgress"));
        progress.setWindowTitle(window.windowTitle());
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        // With no auto reset or close, the dialog stays until this function returns and destroys
        // it.
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        options.size = size;
        // The caller's own callback is kept and is still asked after the progress update.
        const auto alsoCheck = std::move(options.betweenSlices);
        options.betweenSlices = [&](std::uint64_t written) {
            // User input is processed only once the dialog is showing, so the window cannot be
            // used mid-save without it.
            if (progress.isVisible()) {
                // The total is at least what has been written, so the value stays at or below 1000
                // even when the size was a lower bound: 2 MB written of 8 MB gives 250.
                const std::uint64_t whole = std::max<std::uint64_t>(size.bytes, written);
                progress.setValue(static_cast<int>(written * 1000 / std::max<std::uint64_t>(whole, 1)));
                QCoreApplication::processEvents();
            } else {
                // The dialog shows itself when its time has come.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
            if (alsoCheck && !alsoCheck(written))
                return false;
            return !progress.wasCanceled();
        };
        return SaveResults(choice.path, controls, choice.format, choice.candidates, options);
    } catch (const std::exception& e) {
        return QObject::tr("Cannot write %1: %2.").arg(choice.path, QString::fromUtf8(e.what()));
    } catch (...) {
        return QObject::tr("Cannot write %1 for an unknown reason.").arg(choice.path);
    }
}

void AskAndSaveResults(QWidget& window, const Engine::Controls& controls)
{
    QFileDialog* dialog = NewSaveDialog(window, controls);
    QObject::connect(dialog, &QFileDialog::accepted, &window, [dialog, &window, &controls] {
        const SaveChoice choice = ChoiceOf(*dialog);
        // If no file was selected, there is nothing to save and no message.
        if (choice.path.isEmpty())
            return;
        const QString failure = SaveWithProgress(window, controls, choice);
        if (!failure.isEmpty())
            QMessageBox::critical(&window, window.windowTitle(),
                                  QObject::tr("%1\n\nNo file was changed.").arg(failure));
    });
    // open() returns at once; the save runs in the accepted handler.
    dialog->open();
}
