#pragma once

// A window on screen with its actions, for the tests of what they add to its
// controls, with its runs counted, and the message box answering that those
// tests need.

#include "MessageAnswer.h"

#include "actions/WindowActions.h"
#include "window/Window.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

struct ShownWindow {
    explicit ShownWindow(std::function<void(const Engine::Controls&)> analysis = Engine::Analyze)
        : window([this, analysis = std::move(analysis)](const Engine::Controls& controls) {
              ++runs;
              analysis(controls);
          })
    {
        InstallWindowActions(window);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the window did not become active");
    }

    QWidget* Control(const char* name) const { return window.findChild<QWidget*>(QString::fromLatin1(name)); }
    QString Text(const char* name) const { return Control(name)->property("text").toString(); }

    // Enter in Data, as the user starts a run.
    void Run()
    {
        Control("Data")->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(Control("Data"), Qt::Key_Return);
    }

    int runs = 0;
    Window window;
};

