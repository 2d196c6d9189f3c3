#include "actions/SaveDialog.h"

#include "actions/ResultsFile.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>

namespace {

const QString TextFiles = QObject::tr("Text (*.txt)");
const QString JsonFiles = QObject::tr("JSON (*.json)");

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
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
        grid->addWidget(option, grid->rowCount(), 0, 1, grid->columnCount());

    const Engine::ResultList& patterns = controls.Patterns;
    QObject::connect(dialog, &QFileDialog::filterSelected, option, [dialog, option, &patterns](const QString& filter) {
        const Report::Format format = FormatOf(filter);
        option->setText(OptionText(patterns, format));
        dialog->setDefaultSuffix(format == Report::Format::Json ? QStringLiteral("json") : QStringLiteral("txt"));
    });
    return dialog;
}

SaveChoice ChoiceOf(const QFileDialog& dialog)
{
    SaveChoice choice;
    const QStringList files = dialog.selectedFiles();
    choice.path = files.isEmpty() ? QString() : files.front();
    choice.format = FormatOf(dialog.selectedNameFilter());
    const auto* option = dialog.findChild<QCheckBox*>(QStringLiteral("writeCandidates"));
    choice.candidates = option && option->isChecked() ? Report::Candidates::Write : Report::Candidates::Leave;
    return choice;
}

void AskAndSaveResults(QWidget& window, const Engine::Controls& controls)
{
    QFileDialog* dialog = NewSaveDialog(window, controls);
    QObject::connect(dialog, &QFileDialog::accepted, &window, [dialog, &window, &controls] {
        const SaveChoice choice = ChoiceOf(*dialog);
        if (choice.path.isEmpty())
            return;
        const QString failure = SaveResults(choice.path, controls, choice.format, choice.candidates);
        if (!failure.isEmpty())
            QMessageBox::critical(&window, window.windowTitle(),
                                  QObject::tr("%1\n\nNo file was changed.").arg(failure));
    });
    dialog->open();
}
