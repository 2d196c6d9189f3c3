#pragma once

#include <QString>

class QWidget;

// Opening a data file into the Data box. The file is read as the command
// reads its data (Command::ReadData): strict UTF-8, under the same bounds,
// line breaks and tabs made spaces and each run of them one space, which
// changes no result. Nothing runs. Only a regular file is read: a named
// pipe, a device or a socket is refused at once, before the window waits on
// it (Command::Sources::RegularFilesOnly), and so is a file changed while it
// was read.

// Replaces the whole text of `box` by `text` as one step that Undo takes
// back, through the box's invokable replaceAll(QString) (InputBox has it).
// Returns false, changing nothing, when the box has none.
bool ReplaceTextUndoably(QWidget& box, const QString& text);

// Reads the file at `path` into `box` (see ReplaceTextUndoably). Returns why
// it did not, as the command words it made a sentence; empty when it did. A
// refused file leaves the box as it was.
QString OpenDataFile(QWidget& box, const QString& path);

// OpenDataFile, and a message box over `box`'s window that says why when it
// refused.
void OpenDataFileOrSayWhy(QWidget& box, const QString& path);
