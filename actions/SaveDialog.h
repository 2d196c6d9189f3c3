#pragma once

#include "actions/ResultsFile.h"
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

// The format a file takes: the one its name ends in when that is ".json" or
// ".txt", whatever the case of its letters, else the one of the dialog's
// file type `nameFilter`. Throws only std::bad_alloc.
Report::Format FormatFor(const QString& path, const QString& nameFilter);

// What the user chose in `dialog` (made by NewSaveDialog); the format as
// FormatFor gives it.
SaveChoice ChoiceOf(const QFileDialog& dialog);

// Saves `choice` (SaveResults) on the window's one thread, with the event
// loop running between slices of the file: after about half a second a
// window-modal progress dialog, named "saveProgress", shows how far it got
// and offers Cancel; until it shows, the window takes no input, so that no
// run changes the lists while they are written. `options` may add its own
// check between slices (for tests), and its free space. Returns why the file
// was not written, empty when it was (SaveResults). Never throws.
QString SaveWithProgress(QWidget& window, const Engine::Controls& controls, const SaveChoice& choice,
                         SaveOptions options = {});

// Shows the dialog, window-modal, and saves what was chosen
// (SaveWithProgress); a failure or a cancelled save is reported in a message
// box.
void AskAndSaveResults(QWidget& window, const Engine::Controls& controls);
