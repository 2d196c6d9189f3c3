/*
 * Wires up the window's file actions. An Open action asks for a file and reads it into Data. A
 * Save action runs the save dialog over the results in `controls`. Files dropped onto Data also
 * open there. Both actions get window-wide shortcuts, and Save also joins the context menu of each
 * list that exists when this runs.
 */
#include "actions/FileActions.h"

#include "actions/ActionKeys.h"
#include "actions/DataDrop.h"
#include "actions/DataFile.h"
#include "actions/SaveDialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFileDialog>
#include <QWidget>

namespace {

QAction* AddWindowAction(QWidget& window, const QString& text, const char* name, const QKeySequence& key)
{
    auto* action = new QAction(text, &window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    // The action is added to the window, even though it sits in no menu, so that its shortcut
    // fires while the window is active.
    window.addAction(action);
    return action;
}

void AskAndOpenData(QWidget& window)
{
    auto* data = window.findChild<QWidget*>(QStringLiteral("Data"));
    if (!data)
        return;
    const QString path = QFileDialog::getOpenFileName(&window, QObject::tr("Open data"));
    if (!path.isEmpty())
        OpenDataFileOrSayWhy(*data, path);
}

}  // namespace

void InstallFileActions(QWidget& window, const Engine::Controls& controls)
{
    QAction* open = AddWindowAction(window, QObject::tr("&Open data..."), "openData", ActionKeys::OpenData());
    QObject::connect(open, &QAction::triggered, &window, [&window] { AskAndOpenData(window); });
    QAction* save = AddWindowAction(window, QObject::tr("&Save results..."), "saveResults", ActionKeys::SaveResults());
    // `controls` is captured by reference, so it must outlive the window.
    QObject::connect(save, &QAction::triggered, &window, [&window, &controls] { AskAndSaveResults(window, controls); });

    // Each list's context menu offers saving too.
    for (QAbstractItemView* list : window.findChildren<QAbstractItemView*>())
        list->addAction(save);
    // If there is no control named Data, files cannot be dropped, and Open does nothing.
    if (auto* data = window.findChild<QWidget*>(QStringLiteral("Data")))
        AcceptDroppedDataFiles(*data);
}
