#pragma once

#include "engine/WindowControls.h"
#include "window/Window.h"

#include <QString>

class QWidget;

// What a screen reader is told when a run ends: the number of entries in
// each list under its caption, digits grouped, or why the run was refused or
// stopped.
QString RunSummary(const Engine::Controls& controls, RunEnd end, const QString& reason);

// Tells assistive technology, and nothing on screen, that a run finished:
// the window's RunNotice (made on the first call) says RunSummary, which a
// screen reader speaks at once, once, without moving the focus. A run that
// was refused or stopped is told by the window's message box (an alert that
// a screen reader reads at once), so the notice says nothing then. Throws
// std::bad_alloc.
void AnnounceRunEnd(QWidget& window, const Engine::Controls& controls, RunEnd end, const QString& reason);
