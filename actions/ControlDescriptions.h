#pragma once

#include <QString>

class QWidget;

// What each box and list of the window is, in one sentence, for screen
// readers (the accessible description): short, because a reader says it each
// time the control gets the focus. The keys stay in the tooltips (BoxTips.h).
// Empty for a name that is not one of the window's boxes or lists.
QString ControlDescription(const QString& objectName);

// Gives the controls named "Data", "KWL", "Excep", "RKeys", "Patterns",
// "RpPatterns", "Use" and "KWDS" in `window` their ControlDescription.
void SetControlDescriptions(QWidget& window);
