/*
 * Hands each accessibility event to Qt's accessibility layer, then to the single process-wide
 * observer when one is set.
 */
#include "linebox/AccessibilityEvents.h"

namespace AccessibilityEvents {

namespace {

Observer observer = nullptr;

}  // namespace

bool Listening()
{
    return observer != nullptr || QAccessible::isActive();
}

void Tell(QAccessibleEvent& event)
{
    QAccessible::updateAccessibility(&event);
    // Qt hears first, so an observer that throws still leaves assistive technology told.
    if (observer)
        observer(event);
}

void SetObserver(Observer newObserver)
{
    observer = newObserver;
}

}  // namespace AccessibilityEvents
