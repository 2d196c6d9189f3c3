#pragma once

#include "window/Window.h"

// What the window offers beyond its controls' own behaviour, attached from
// outside through its public face (object names, controls(), runEnded), so
// that it holds whatever the controls' classes are: the keys (context menu,
// focus to Data and Key lenght:, open and save), the boxes' tooltips, files
// dropped onto Data, and telling screen readers how each run ended. Call
// once, after the window is built. Throws std::bad_alloc.
void InstallWindowActions(Window& window);
