/*
 * Builds the window-wide open and save actions and lends the save action to list context menus.
 * Each action is parented on the window and named, so AddListMenuActions finds "saveResults" among
 * the window's direct children. The menu then shows that same QAction, whose shortcut and handler
 * remain the window's.
 */
#include "FileActions.h"

#include "DataDrop.h"
#include "DataFile.h"
#include "HabitKeys.h"
#include "SaveDialog.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QWidget>

namespace {

const char* const SaveResultsName = "saveResults";

QAction* AddWindowAction(QWidget& window, const QString& text, const char* name, const QKeySequence& key)
{
    auto* action = new QAction(text, &window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    // WindowShortcut lets the key work with the focus on any child of this window, but not from
    // other top-level windows.
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    return action;
}

void AskAndOpenData(QWidget& window)
{
    auto* data = window.findChild<QWidget*>(QStringLiteral("Data"));
    // Without a control named Data the file dialog is never shown.
    if (!data)
        return;
    const QString path = QFileDialog::getOpenFileName(&window, QObject::tr("Open data"));
    // An empty path is what the dialog returns when cancelled; nothing is opened then.
    if (!path.isEmpty())
        OpenDataFileOrSayWhy(*data, path);
}

}  // namespace

void InstallFileActions(QWidget& window, const Engine::Controls& controls)
{
    QAction* open = AddWindowAction(window, QObject::tr("&Open data..."), "openData", HabitKeys::OpenData());
    QObject::connect(open, &QAction::triggered, &window, [&window] { AskAndOpenData(window); });
    QAction* save = AddWindowAction(window, QObject::tr("&Save results..."), SaveResultsName, HabitKeys::SaveResults());
    // controls is captured by reference, hence the rule that it must outlive the window.
    QObject::connect(save, &QAction::triggered, &window, [&window, &controls] { AskAndSaveResults(window, controls); });

    if (auto* data = window.findChild<QWidget*>(QStringLiteral("Data")))
        AcceptDroppedDataFiles(*data);
}

void AddListMenuActions(QMenu& menu, const QWidget& list)
{
    const QWidget* window = list.window();
    // FindDirectChildrenOnly matches how AddWindowAction parents the action directly on the
    // window.
    auto* save = window ? window->findChild<QAction*>(QString::fromLatin1(SaveResultsName), Qt::FindDirectChildrenOnly)
                        : nullptr;
    if (!save)
        return;
    menu.addSeparator();
    menu.addAction(save);
}
