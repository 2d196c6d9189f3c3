/*
 * A proxy over the named base style that answers 1 to SH_Menu_AllowActiveAndDisabled and passes
 * every other hint on to the base.
 */
#include "window/WindowStyle.h"

WindowStyle::WindowStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

int WindowStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const
{
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
