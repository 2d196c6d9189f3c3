/*
 * Attaches the window's extra behaviour in one pass (keys, file actions, tooltips, descriptions, a
 * run notice) and announces the end of each run.
 */
#include "actions/WindowActions.h"

#include "actions/BoxTips.h"
#include "actions/ContextMenuKey.h"
#include "actions/ControlDescriptions.h"
#include "actions/FileActions.h"
#include "actions/FocusKeys.h"
#include "actions/RunAnnouncement.h"
#include "actions/RunNotice.h"

void InstallWindowActions(Window& window)
{
    InstallContextMenuKey(window);
    InstallFocusKeys(window);
    InstallFileActions(window, window.controls());
    SetBoxToolTips(window);
    SetControlDescriptions(window);
    new RunNotice(window);
    // Passing the window as context drops the connection when the window is destroyed, so the
    // captured reference never outlives it.
    QObject::connect(&window, &Window::runEnded, &window, [&window](RunEnd end, const QString& reason) {
        AnnounceRunEnd(window, window.controls(), end, reason);
    });
}
