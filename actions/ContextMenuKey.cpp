#include "actions/ContextMenuKey.h"

#include "actions/ActionKeys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QShortcut>
#include <QWidget>

void OpenContextMenuFromKeyboard(QWidget& control)
{
    // Where Qt puts a menu opened by the Menu key: the middle of the
    // control's cursor (a box's text cursor, a list's current row).
    const QRect cursor = control.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint at = cursor.isValid() ? cursor.center() : control.rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, control.mapToGlobal(at), QApplication::keyboardModifiers());
    QApplication::sendEvent(&control, &event);
}

void InstallContextMenuKey(QWidget& window)
{
    auto* shortcut = new QShortcut(ActionKeys::ContextMenu(), &window);
    shortcut->setObjectName(QStringLiteral("contextMenuKey"));
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &window, [&window] {
        if (QWidget* focus = window.focusWidget(); focus && focus->isEnabled())
            OpenContextMenuFromKeyboard(*focus);
    });
}
