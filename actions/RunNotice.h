#pragma once

#include <QWidget>

// A notice for screen readers that has no place on screen: a child of the
// window without size that assistive technology sees as a notification
// (role Notification) named by its text. Screen readers speak a notification
// when it is shown, wherever the focus is, and leave the focus where it was;
// so Tell() tells them it was shown anew, once for each text, and nothing
// moves or appears.
class RunNotice : public QWidget {
    Q_OBJECT

public:
    // An empty notice in `window`, of no size. Installs, once, the accessibility
    // factory that makes every RunNotice a notification.
    explicit RunNotice(QWidget& window);

    // Says `text`: names the notice and sends one accessible ObjectShow
    // event for it. Throws std::bad_alloc.
    void Tell(const QString& text);

    // What it said last; empty before the first Tell.
    QString text() const { return accessibleName(); }
};
