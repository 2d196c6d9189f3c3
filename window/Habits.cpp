/*
 * Installs every window habit in one call: accessibility first, then the context menu key, the
 * focus keys, the file actions and the boxes' tooltips.
 */
#include "Habits.h"

#include "BoxTips.h"
#include "ContextMenuKey.h"
#include "FileActions.h"
#include "FocusKeys.h"
#include "WindowAccessibility.h"

void InstallHabits(QWidget& window, const Engine::Controls& controls)
{
    InstallWindowAccessibility();
    InstallContextMenuKey(window);
    InstallFocusKeys(window);
    InstallFileActions(window, controls);
    SetBoxToolTips(window);
}
