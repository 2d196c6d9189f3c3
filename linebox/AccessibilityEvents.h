#pragma once

// Where the boxes tell assistive technology what changed. Kept apart from
// LineBoxAccessible, which reads a box: a box only tells, and so depends
// on this and not on what reads it.

#include <QAccessible>

namespace AccessibilityEvents {

// Whether anything hears what Tell says: assistive technology, or the
// observer. Events are built only then. Throws nothing.
bool Listening();

// Tells assistive technology of `event` when it listens, and the observer
// when one is set. Throws what the observer throws.
void Tell(QAccessibleEvent& event);

// Hears every event told, whether or not assistive technology listens (on the
// offscreen platform none can); nullptr for none.
using Observer = void (*)(QAccessibleEvent& event);
void SetObserver(Observer observer);

}  // namespace AccessibilityEvents
