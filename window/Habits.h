#pragma once

#include <Controls.h>

class QWidget;

// What the window offers beyond its controls' own behaviour, attached from
// outside so that it holds whatever the controls' classes are: the keys
// (context menu, focus to Data and Key lenght:, open and save), the boxes'
// tooltips, files dropped onto Data, and the window's role for screen
// readers. `controls` are the window's, and must outlive it. Call once, at
// the end of the window's constructor, when its controls have their names.
void InstallHabits(QWidget& window, const Engine::Controls& controls);
