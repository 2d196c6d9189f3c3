#pragma once

#include <Controls.h>

class QMenu;
class QWidget;

// Gives `window` two actions, reached by their keys wherever the focus is in
// it: "openData" (HabitKeys::OpenData) opens a file into the control named
// "Data", and "saveResults" (HabitKeys::SaveResults) saves the results held
// by `controls`, which must outlive the window. Files dropped onto Data open
// in it as well.
void InstallFileActions(QWidget& window, const Engine::Controls& controls);

// Adds the window's "Save results..." to a list's context menu, after a
// separator; nothing when `list`'s window has no such action.
void AddListMenuActions(QMenu& menu, const QWidget& list);
