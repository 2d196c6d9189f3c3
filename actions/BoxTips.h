#pragma once

#include <QString>

class QWidget;

// The tooltips of the boxes named "Data", "KWL" and "Excep" in `window`: what
// each holds, what a key length of 0.5 or less does, what the end mark "!"
// is, and the keys that act on them.
void SetBoxToolTips(QWidget& window);

QString DataToolTip();
QString KeyLengthToolTip();
QString ExceptionsToolTip();
