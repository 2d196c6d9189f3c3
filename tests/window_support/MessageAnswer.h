#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

// Answers the next message box that the application shows, from the event
// loop that the box runs: with `button` when the box has one, else by
// accepting it. Keeps the box's text and whether the busy cursor was still
// showing. An answer armed but never used goes with this object.
struct MessageAnswer {
    QMessageBox::StandardButton button = QMessageBox::NoButton;
    QString text;
    bool busyCursorWhileShown = false;
    bool shown = false;

    void Arm()
    {
        QTimer::singleShot(0, &context_, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = true;
                text = box->text();
                busyCursorWhileShown = QGuiApplication::overrideCursor() != nullptr;
                if (QAbstractButton* answer = box->button(button))
                    answer->click();
                else
                    box->accept();
            }
        });
    }

private:
    QObject context_;
};
