#pragma once

#include "engine/WindowControls.h"

class QWidget;

// Gives `window` two actions, reached by their keys wherever the focus is in
// it: "openData" (ActionKeys::OpenData) opens a file into the control named
// "Data", and "saveResults" (ActionKeys::SaveResults) saves the results held
// by `controls`, which must outlive the window; every list of the window
// offers the second in its context menu. Files dropped onto Data open in it
// as well.
void InstallFileActions(QWidget& window, const Engine::Controls& controls);
