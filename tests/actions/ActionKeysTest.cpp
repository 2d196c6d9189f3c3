// What the window offers keyboard and screen reader users beyond its
// controls: Shift+F10, the focus keys, the boxes' tooltips, rows described
// with their notes, unavailable menu entries that can still be read, the
// window's role, and the end of a run told to assistive technology.

#include "ShownWindow.h"

#include "actions/ActionKeys.h"
#include "actions/ControlDescriptions.h"
#include "actions/RunAnnouncement.h"
#include "actions/RunNotice.h"
#include "engine/PlainControls.h"
#include "resultlists/ListCopy.h"
#include "resultlists/ResultListView.h"
#include "resultlists/RowDescription.h"
#include "window/Look.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenu>

#include <stdexcept>

namespace {

// The menu open now, once the event loop has shown it.
QMenu* OpenMenu()
{
    // Polls for up to 2000 ms for an active popup that is a QMenu, and returns null if none
    // appears, which callers check with QVERIFY.
    QMenu* menu = nullptr;
    (void)QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; },
                    2000);
    return menu;
}

// The menu's entries by object name, or by caption where they have none.
QStringList ActionNames(const QMenu& menu)
{
    QStringList names;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            names << (action->objectName().isEmpty() ? action->text().remove(u'&').section(u'\t', 0, 0)
                                                     : action->objectName());
    return names;
}

}  // namespace

class ActionKeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyWindowLook(); }

    void contextMenuKeyOpensTheMenu_data();
    void contextMenuKeyOpensTheMenu();
    void focusKeysReachTheInputs_data();
    void focusKeysReachTheInputs();
    void captionsKeepTheirText();
    void boxToolTipsNameKeysAndRules_data();
    void boxToolTipsNameKeysAndRules();
    void descriptionsAreOneShortSentence_data();
    void descriptionsAreOneShortSentence();
    void rowDescriptionCarriesTheTooltipNote();
    void rowDescriptionGroupsDigits_data();
    void rowDescriptionGroupsDigits();
    void unavailableCopyAllIsReached();
    void windowIsAWindowNamedByItsCaption();
    void runEndIsAnnounced_data();
    void runEndIsAnnounced();
    void eachRunIsAnnouncedAnew();
};

void ActionKeysTest::contextMenuKeyOpensTheMenu_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("action");  // one that only this kind of menu has
    // Boxes must show the text-editing menu, known by its select-all entry; the lists must show
    // the results menu, known by saveResults.
    for (const char* box : {"Data", "KWL", "Excep", "RKeys"})
        QTest::newRow(box) << box << "select-all";
    for (const char* list : {"Patterns", "RpPatterns", "Use", "KWDS"})
        QTest::newRow(list) << list << "saveResults";
}

void ActionKeysTest::contextMenuKeyOpensTheMenu()
{
    QFETCH(QString, control);
    QFETCH(QString, action);
    ShownWindow shown;
    // The run fills the lists, so each one has a current row for the menu to act on.
    shown.Run();
    QWidget* focus = shown.window.findChild<QWidget*>(control);
    focus->setFocus(Qt::OtherFocusReason);
    // The menu is asked for with the key sequence sent to the focused control, not with a mouse
    // click.
    QTest::keySequence(focus, ActionKeys::ContextMenu());
    QMenu* menu = OpenMenu();
    QVERIFY(menu);
    const QStringList names = ActionNames(*menu);
    QVERIFY2(names.contains(action), qPrintable(names.join(u' ')));
    if (auto* list = qobject_cast<QAbstractItemView*>(focus)) {
        // At the current row, not where the pointer is.
        const QRect row = list->visualRect(list->currentIndex());
        // The menu's corner is the bottom-left of the current row, mapped from viewport to global
        // coordinates.
        QCOMPARE(menu->pos(), list->viewport()->mapToGlobal(row.bottomLeft()));
        // In the lists the two copy entries lead the menu, in that order.
        QCOMPARE(names.mid(0, 2), (QStringList{QStringLiteral("copy"), QStringLiteral("copyAll")}));
    }
    menu->close();
    // Opening and closing the menu starts no run; the single run is the one made above.
    QCOMPARE(shown.runs, 1);
}

void ActionKeysTest::focusKeysReachTheInputs_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Each row pairs a focus key with the control it is pressed in and the box that must get the
    // focus.
    QTest::newRow("Alt+D from Patterns") << ActionKeys::FocusData() << "Patterns" << "Data";
    QTest::newRow("Alt+D from KWL") << ActionKeys::FocusData() << "KWL" << "Data";
    QTest::newRow("Alt+K from Patterns") << ActionKeys::FocusKeyLength() << "Patterns" << "KWL";
    QTest::newRow("Alt+K from Data") << ActionKeys::FocusKeyLength() << "Data" << "KWL";
    QTest::newRow("Alt+K from Excep") << ActionKeys::FocusKeyLength() << "Excep" << "KWL";
}

void ActionKeysTest::focusKeysReachTheInputs()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, from);
    QFETCH(QString, to);
    ShownWindow shown;
    // Data and KWL are the only targets, so the target's text is taken before the key is pressed.
    const QString before = shown.Text(to == QLatin1String("Data") ? "Data" : "KWL");
    QWidget* start = shown.window.findChild<QWidget*>(from);
    start->setFocus(Qt::OtherFocusReason);
    QTest::keySequence(start, key);
    QCOMPARE(QApplication::focusWidget(), shown.window.findChild<QWidget*>(to));
    // The key moves the focus only: no text typed, no run.
    QCOMPARE(shown.window.findChild<QWidget*>(to)->property("text").toString(), before);
    QCOMPARE(shown.runs, 0);
}

void ActionKeysTest::captionsKeepTheirText()
{
    // The keys are shortcuts, not mnemonics: no caption gains an underline.
    ShownWindow shown;
    // The captions are compared exactly, so any & added for a mnemonic would make them differ.
    QCOMPARE(shown.window.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Data:"));
    QCOMPARE(shown.window.findChild<QLabel*>(QStringLiteral("Label7"))->text(), QStringLiteral("Key lenght:"));
}

void ActionKeysTest::boxToolTipsNameKeysAndRules_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("says");
    // Every box's tooltip must name all five keys; each row then adds phrases for that box's own
    // rules.
    const QStringList keys{ActionKeys::Name(ActionKeys::ContextMenu()), ActionKeys::Name(ActionKeys::FocusData()),
                           ActionKeys::Name(ActionKeys::FocusKeyLength()), ActionKeys::Name(ActionKeys::OpenData()),
                           ActionKeys::Name(ActionKeys::SaveResults())};
    QTest::newRow("Data") << "Data" << keys + QStringList{"Enter", "end mark \"!\"", "mask it"};
    QTest::newRow("KWL") << "KWL" << keys + QStringList{"Enter", "0.5 or less", "cuts no code", "lists stay empty"};
    QTest::newRow("Excep") << "Excep" << keys + QStringList{"end mark \"!\"", "mask it", "*"};
}

void ActionKeysTest::boxToolTipsNameKeysAndRules()
{
    QFETCH(QString, box);
    QFETCH(QStringList, says);
    ShownWindow shown;
    QWidget* control = shown.window.findChild<QWidget*>(box);
    const QString tip = control->toolTip();
    for (const QString& part : says)
        QVERIFY2(tip.contains(part), qPrintable(part + QStringLiteral(" missing from: ") + tip));
    // A screen reader gets one short sentence instead, without the keys.
    const QString description = QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description);
    // The accessible description is exactly ControlDescription's text for the box, and it differs
    // from the tooltip.
    QCOMPARE(description, ControlDescription(box));
    QVERIFY(description != tip);
}

// Every box and list says what it is in one sentence: nothing else to hear
// each time it gets the focus.
void ActionKeysTest::descriptionsAreOneShortSentence_data()
{
    QTest::addColumn<QString>("control");
    for (const char* name : {"Data", "KWL", "Excep", "RKeys", "Patterns", "RpPatterns", "Use", "KWDS"})
        QTest::newRow(name) << name;
}

void ActionKeysTest::descriptionsAreOneShortSentence()
{
    QFETCH(QString, control);
    ShownWindow shown;
    QWidget* widget = shown.window.findChild<QWidget*>(control);
    const QString description = QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    // It must be non-empty and at most 90 characters long.
    QVERIFY2(!description.isEmpty() && description.size() <= 90, qPrintable(description));
    // One sentence: it ends with a period, has no ". " before that period, and has no line break.
    QVERIFY2(description.endsWith(u'.') && !description.chopped(1).contains(QLatin1String(". ")) &&
                 !description.contains(u'\n'),
             qPrintable(description));
    // The keys stay in the tooltip alone.
    QVERIFY2(!description.contains(ActionKeys::Name(ActionKeys::ContextMenu())), qPrintable(description));
    // A caption label gets no description of its own.
    QVERIFY(ControlDescription(QStringLiteral("Label1")).isEmpty());
}

void ActionKeysTest::rowDescriptionCarriesTheTooltipNote()
{
    ShownWindow shown;
    shown.Run();
    auto* use = qobject_cast<ResultListView*>(shown.Control("Use"));
    // After the run Use must have rows, or the loop below would check nothing.
    QVERIFY(use->rowsShown() > 0);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(use);
    for (int row = 0; row < use->rowsShown(); ++row) {
        const QString note = use->rowNote(row);
        QVERIFY(note.startsWith(QStringLiteral("Occurs")));
        QVERIFY(use->rowToolTip(row).endsWith(note));
        // Rows are zero-based in code, so row 0 is described as "Entry 1 of m. ", followed by the
        // same note its tooltip ends with.
        QCOMPARE(list->child(row)->text(QAccessible::Description),
                 QStringLiteral("Entry %1 of %2. ").arg(row + 1).arg(use->rowsShown()) + note);
    }
    // A list without notes says the place alone.
    QAccessibleInterface* kwds = QAccessible::queryAccessibleInterface(shown.Control("KWDS"));
    // KWDS rows have no note, so the description stops at the count, with no period.
    QCOMPARE(kwds->child(0)->text(QAccessible::Description),
             QStringLiteral("Entry 1 of %1").arg(kwds->childCount()));
}

void ActionKeysTest::rowDescriptionGroupsDigits_data()
{
    QTest::addColumn<qulonglong>("row");
    QTest::addColumn<qulonglong>("rows");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("description");
    // The first argument is zero-based, so 11393150 is described as entry 11,393,151; 2147483647
    // in the last row is the largest int row count, and the note's own digits pass through
    // unchanged.
    QTest::newRow("last of the largest") << 11393150ull << 11393151ull << "" << "Entry 11,393,151 of 11,393,151";
    QTest::newRow("below a thousand") << 998ull << 999ull << "" << "Entry 999 of 999";
    QTest::newRow("a thousand") << 999ull << 1000ull << "" << "Entry 1,000 of 1,000";
    QTest::newRow("with a note") << 2ull << 2147483647ull << "Occurs once in the data, at code 1,234."
                                 << "Entry 3 of 2,147,483,647. Occurs once in the data, at code 1,234.";
}

void ActionKeysTest::rowDescriptionGroupsDigits()
{
    QFETCH(qulonglong, row);
    QFETCH(qulonglong, rows);
    QFETCH(QString, note);
    QFETCH(QString, description);
    // The C locale fixes the separators as commas for the comparison; the system locale is set
    // again afterwards.
    QLocale::setDefault(QLocale::c());  // whatever the desktop's language
    QCOMPARE(RowDescription(row, rows, note), description);
    QLocale::setDefault(QLocale::system());
}

void ActionKeysTest::unavailableCopyAllIsReached()
{
    ShownWindow shown;
    shown.Run();
    auto* patterns = qobject_cast<ResultListView*>(shown.Control("Patterns"));
    patterns->setFocus(Qt::OtherFocusReason);
    // A bound the starting data passes, so that "Copy all" is unavailable.
    QMenu* menu = NewListMenu(*patterns, CopyAllBound{1, 1000});
    menu->popup(patterns->mapToGlobal(QPoint()));
    QTRY_VERIFY(menu->isVisible());
    auto* copyAll = menu->findChild<QAction*>(QStringLiteral("copyAll"));
    QVERIFY(!copyAll->isEnabled());
    // With nothing highlighted, the first Down reaches copy and the second reaches copyAll, so a
    // disabled entry can still be reached from the keyboard.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction(), copyAll);
    // Read with its reason, and still not done when chosen.
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(menu)->child(1);
    QVERIFY2(item->text(QAccessible::Name).contains(QStringLiteral("not possible")),
             qPrintable(item->text(QAccessible::Name)));
    QVERIFY(item->state().disabled);
    // The clipboard is emptied first, so any text it holds after Return could only come from the
    // disabled entry.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    menu->close();
}

void ActionKeysTest::windowIsAWindowNamedByItsCaption()
{
    ShownWindow shown;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&shown.window);
    QCOMPARE(window->role(), QAccessible::Window);
    // The accessible name is the window caption.
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Quorrel v2.0"));
    // Its parts stay as they were, and a notice for screen readers follows.
    QCOMPARE(window->childCount(), 3);
    QCOMPARE(window->child(0)->text(QAccessible::Name), QStringLiteral("Input"));
    QCOMPARE(window->child(1)->text(QAccessible::Name), QStringLiteral("Output"));
    QCOMPARE(window->child(2)->role(), QAccessible::Notification);
}

void ActionKeysTest::runEndIsAnnounced_data()
{
    using Analysis = std::function<void(const Engine::Controls&)>;
    QTest::addColumn<Analysis>("analysis");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<bool>("messageBox");
    QTest::newRow("finished") << Analysis(Engine::Analyze)
                              << "The analysis ended. Patterns: 45. Repeating patterns: 8. Usefull patterns: 3. "
                                 "Correct keyword list: 3."
                              << false;
    // The expected refusal embeds the what() text of a TooLong built with the same arguments.
    QTest::newRow("refused") << Analysis([](const Engine::Controls&) { throw Engine::TooLong(5'000'000, 1, 1); })
                             << "The analysis was refused: " + QString::fromUtf8(Engine::TooLong(5'000'000, 1, 1).what())
                             << true;
    // Any other exception counts as a stopped run, and its what() text ends the summary.
    QTest::newRow("stopped") << Analysis([](const Engine::Controls&) { throw std::runtime_error("broken"); })
                             << "The analysis stopped before its end: broken" << true;
}

void ActionKeysTest::runEndIsAnnounced()
{
    // Offscreen Qt never turns accessibility on, so no event is sent here;
    // ScreenReaderHearsTest hears the notification once over AT-SPI. Here:
    // what it carries, and that nothing else changes.
    using Analysis = std::function<void(const Engine::Controls&)>;
    QFETCH(Analysis, analysis);
    QFETCH(QString, summary);
    QFETCH(bool, messageBox);
    // The window runs this row's analysis when Run is called.
    ShownWindow shown(analysis);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&shown.window);
    auto* notice = shown.window.findChild<RunNotice*>();
    QVERIFY(notice);
    // Before any run the notice holds no text.
    QCOMPARE(notice->text(), QString());
    MessageAnswer answer;
    // The answer is armed only when a box is expected, so answer.shown tells whether one came.
    if (messageBox)
        answer.Arm();
    const QString tipBefore = shown.Control("Data")->toolTip();
    QWidget* focusBefore = shown.Control("Data");
    shown.Run();
    QCOMPARE(answer.shown, messageBox);
    // A finished run is said by the notification, and nowhere else; one that
    // was not is said once, by the message box, and the notice stays silent.
    QCOMPARE(notice->text(), messageBox ? QString() : summary);
    if (messageBox)
        QVERIFY2(answer.text.contains(summary.section(QStringLiteral(": "), 1, -1)), qPrintable(answer.text));
    QCOMPARE(QAccessible::queryAccessibleInterface(notice)->role(), QAccessible::Notification);
    // The summary is not put into the window's own description.
    QCOMPARE(window->text(QAccessible::Description), QString());
    // Nothing on screen says it, and the focus stays.
    QCOMPARE(notice->size(), QSize(0, 0));
    QCOMPARE(notice->focusPolicy(), Qt::NoFocus);
    // A message box takes the focus, so the focus is checked only when there is none.
    if (!messageBox)
        QCOMPARE(QApplication::focusWidget(), focusBefore);
    QCOMPARE(shown.Control("Data")->toolTip(), tipBefore);
    QCOMPARE(shown.window.windowTitle(), QStringLiteral("Quorrel v2.0"));
    QCOMPARE(shown.window.toolTip(), QString());
}

void ActionKeysTest::eachRunIsAnnouncedAnew()
{
    ShownWindow shown;
    auto* notice = shown.window.findChild<RunNotice*>();
    shown.Run();
    QVERIFY(notice->text().contains(QStringLiteral("Patterns: 45.")));
    // A key length of 0 leaves every list empty, so the second summary must replace the first with
    // zeros.
    shown.Control("KWL")->setProperty("text", QStringLiteral("0"));
    shown.Run();
    QCOMPARE(notice->text(),
             QStringLiteral("The analysis ended. Patterns: 0. Repeating patterns: 0. Usefull patterns: 0. "
                            "Correct keyword list: 0."));
    // Both runs reuse the same notice widget; no second one is created.
    QCOMPARE(shown.window.findChildren<RunNotice*>().size(), 1);
    // A figure of the summary, digits grouped.
    Engine::ResultList none, many;
    // The third member of Controls below is the one counted as Patterns, so 1234 entries there
    // need a group separator.
    for (int k = 0; k < 1234; ++k)
        many.AddItem(u"x");
    Engine::PlainTextBox text;
    const Engine::Controls controls{text, text, many, none, none, none, text, text};
    // RunSummary is called directly on the controls, with no window.
    QVERIFY(RunSummary(controls, RunEnd::Finished, {}).contains(QStringLiteral("Patterns: 1,234.")));
}

QTEST_MAIN(ActionKeysTest)
#include "ActionKeysTest.moc"
