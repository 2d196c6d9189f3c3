/*
 * Registers an accessibility factory that wraps a top-level widget whose class is "Window" as a
 * QAccessibleWidget with the Window role; for anything else it returns null, so Qt falls back to
 * its default interface.
 */
#include "window/WindowAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface* WindowFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("Window") || !object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // QAccessibleWidget names a window after its title.
    return widget->isWindow() ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

}  // namespace

void InstallWindowAccessibility()
{
    // A function-local static runs its initializer once, so repeated calls never install the
    // factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(WindowFactory);
        return true;
    }();
    (void)installed;
}
