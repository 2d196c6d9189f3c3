#pragma once

// The keys the window adds to what its controls already do, in one place so
// that the shortcuts, the boxes' tooltips and the tests agree.

#include <QKeySequence>
#include <QString>

namespace ActionKeys {

// Opens the focused control's context menu, for keyboards without a Menu key.
inline QKeySequence ContextMenu()
{
    return QKeySequence(Qt::SHIFT | Qt::Key_F10);
}
// Moves the focus to Data, which the tab order reaches last but one.
inline QKeySequence FocusData()
{
    return QKeySequence(Qt::ALT | Qt::Key_D);
}
// Moves the focus to Key lenght:.
inline QKeySequence FocusKeyLength()
{
    return QKeySequence(Qt::ALT | Qt::Key_K);
}
inline QKeySequence OpenData()
{
    return QKeySequence(QKeySequence::Open);
}
inline QKeySequence SaveResults()
{
    return QKeySequence(QKeySequence::Save);
}

// How a key is written for the user: "Shift+F10".
inline QString Name(const QKeySequence& key)
{
    return key.toString(QKeySequence::NativeText);
}

}  // namespace ActionKeys
