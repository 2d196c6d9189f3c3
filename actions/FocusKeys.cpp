/*
 * Adds window-wide shortcuts that move the focus to the Data and KWL controls, which are found by
 * name.
 */
#include "actions/FocusKeys.h"

#include "actions/ActionKeys.h"

#include <QShortcut>
#include <QWidget>

namespace {

void AddFocusKey(QWidget& window, const QKeySequence& key, const QString& controlName)
{
    auto* shortcut = new QShortcut(key, &window);
    // The shortcuts get the object names "focusData" and "focusKWL", so each can be found by name.
    shortcut->setObjectName(QStringLiteral("focus") + controlName);
    shortcut->setContext(Qt::WindowShortcut);
    // If no control has that name when the key is pressed, the focus stays where it is.
    QObject::connect(shortcut, &QShortcut::activated, &window, [&window, controlName] {
        // Looked up each time: the control may be replaced after this is set up.
        if (auto* control = window.findChild<QWidget*>(controlName))
            control->setFocus(Qt::ShortcutFocusReason);
    });
}

}  // namespace

void InstallFocusKeys(QWidget& window)
{
    AddFocusKey(window, ActionKeys::FocusData(), QStringLiteral("Data"));
    AddFocusKey(window, ActionKeys::FocusKeyLength(), QStringLiteral("KWL"));
}
