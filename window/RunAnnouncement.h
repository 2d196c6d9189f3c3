#pragma once

#include <Controls.h>

#include <QString>

class QWidget;

// How a run ended, as Window::Run knows it.
enum class RunEnd {
    Finished,  // the lists and boxes hold its results
    Refused,   // the data was beyond a bound; nothing changed
    Stopped,   // it failed midway; the controls hold what it had written
};

// What a screen reader is told when a run ends: the number of entries in
// each list under its caption, digits grouped, or why the run was refused or
// stopped.
QString RunSummary(const Engine::Controls& controls, RunEnd end, const QString& reason);

// Tells assistive technology, and nothing on screen, how the run ended: the
// window's accessible description becomes RunSummary, and an alert on the
// window carries it to the reader.
void AnnounceRunEnd(QWidget& window, const Engine::Controls& controls, RunEnd end, const QString& reason);
