#pragma once

#include "engine/WindowControls.h"
#include "report/Report.h"

#include <QString>

class QFileDialog;
class QWidget;

// The "Save results" dialog: a file dialog whose file type chooses text or
// JSON, with an option, off unless ticked, to write the candidate patterns
// too, which says how large they would make the file.

struct SaveChoice {
    QString path;
    Report::Format format = Report::Format::Text;
    Report::Candidates candidates = Report::Candidates::Leave;
};

// The dialog over `window` for the results in `controls`; it belongs to the
// window and deletes itself when closed. The option is the check box named
// "writeCandidates".
QFileDialog* NewSaveDialog(QWidget& window, const Engine::Controls& controls);

// What the user chose in `dialog` (made by NewSaveDialog).
SaveChoice ChoiceOf(const QFileDialog& dialog);

// Shows the dialog, window-modal, and saves what was chosen (SaveResults);
// a failure is reported in a message box.
void AskAndSaveResults(QWidget& window, const Engine::Controls& controls);
