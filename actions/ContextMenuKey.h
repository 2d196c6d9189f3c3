#pragma once

class QWidget;

// Gives `window` the key ActionKeys::ContextMenu(): it opens the context menu
// of the control that has the focus, exactly as the Menu key does (a
// keyboard QContextMenuEvent at the control's cursor, so that a list opens
// its menu under its current row and a box at its text cursor).
void InstallContextMenuKey(QWidget& window);

// Sends `control` the keyboard context menu event that the Menu key sends.
void OpenContextMenuFromKeyboard(QWidget& control);
