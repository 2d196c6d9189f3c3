// The window as a user meets it: its starting state, focus and Tab, the
// Enter key in its two input boxes, and what a run leaves in the lists and
// boxes, read from the views and boxes on screen.

#include "MessageAnswer.h"
#include "Shown.h"
#include "ViewReading.h"

#include "RecordingControls.h"
#include "window/Look.h"
#include "window/Window.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

namespace {

// The text Data holds when the window opens; startingState checks it, and runs of the starting
// texts expect StartingResults from it.
const QString StartingData = QStringLiteral("Bold__ Link__ Italic Link__ Italic Link__ Italic Underl Bold__");

// A list's mark in the shape Shown keeps marks: one row when the list has a selected index, else
// an empty list.
QList<int> MarkOf(const Engine::ResultList& list)
{
    const auto selected = list.SelectedIndex();
    return selected ? QList<int>{static_cast<int>(*selected)} : QList<int>{};
}

// What the engine alone leaves for these texts, with no window.
Shown EngineResults(const QString& data, const QString& keyLength)
{
    // The same two texts go straight to the engine through recording controls with logging off, so
    // the expected values never pass through the window.
    Testing::RecordingControls run(Testing::Logging::Off);
    run.Analyze(data.toStdU16String(), keyLength.toStdU16String());
    using Testing::RecordingControls;
    // The fields follow Shown's order: the four lists' entries, then their four marks, then the
    // Excep and RKeys texts; StartingResults keeps the same order.
    return {ToQStringList(RecordingControls::Entries(run.Patterns)),
            ToQStringList(RecordingControls::Entries(run.RpPatterns)),
            ToQStringList(RecordingControls::Entries(run.Use)),
            ToQStringList(RecordingControls::Entries(run.KWDS)),
            MarkOf(run.Patterns),
            MarkOf(run.RpPatterns),
            MarkOf(run.Use),
            MarkOf(run.KWDS),
            ToQString(run.Excep.text),
            ToQString(run.RKeys.text)};
}

// The window on screen, with its analysis wrapped so that the test sees each
// run begin ("start" and the key length it read) and end ("end").
class Opened : public QObject {
public:
    // The wrapper captures this and calls the analysis member, so a test may swap the analysis
    // after the window exists; log, running and analysis are declared above window, so they exist
    // before it and outlive it.
    Opened()
        : window([this](const Engine::Controls& controls) {
              // Logs the key length as the controls carry it when the run begins, for example
              // "start 6" with the starting texts.
              log << QStringLiteral("start ") + ToQString(controls.KWL.Text());
              running = true;
              // If the analysis throws, "end" is not logged, so a failed run leaves its "start"
              // entry last in the log.
              analysis(controls);
              running = false;
              log << QStringLiteral("end");
          })
    {
        // Each lookup goes by object name; a control that is not found leaves its QPointer null.
        Data = window.findChild<LineBox*>(QStringLiteral("Data"));
        KWL = window.findChild<LineBox*>(QStringLiteral("KWL"));
        Excep = window.findChild<LineBox*>(QStringLiteral("Excep"));
        RKeys = window.findChild<LineBox*>(QStringLiteral("RKeys"));
        Patterns = window.findChild<QAbstractItemView*>(QStringLiteral("Patterns"));
        RpPatterns = window.findChild<QAbstractItemView*>(QStringLiteral("RpPatterns"));
        Use = window.findChild<QAbstractItemView*>(QStringLiteral("Use"));
        KWDS = window.findChild<QAbstractItemView*>(QStringLiteral("KWDS"));
        // The filter watches the window for Close events and Data for paints.
        window.installEventFilter(this);
        Data->installEventFilter(this);
        window.show();
        window.activateWindow();
        // A window that never becomes active only warns here, and construction carries on.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the window did not become active");
    }

    // The filter goes before the window does: a window being destroyed still
    // sends events, and the filter must not see it half gone.
    ~Opened() override
    {
        window.removeEventFilter(this);
        // Data is a QPointer, null once its widget has gone, and then the removal is skipped.
        if (Data)
            Data->removeEventFilter(this);
    }

    // Searches all descendants by object name and returns the first match, or null when none has
    // that name.
    QWidget* Control(const QString& name) const { return window.findChild<QWidget*>(name); }

    // Enter, or another key, in a control that has the focus.
    void Press(QWidget* control, Qt::Key key = Qt::Key_Return, Qt::KeyboardModifiers modifiers = {})
    {
        // The focus moves first so that the key lands in a focused control, as a user's would; Tab
        // and Shift+Tab then move focus onward from it.
        control->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(control, key, modifiers);
    }

    // Reads the lists and boxes from the widgets on screen, not from the engine's lists.
    Shown Results() const { return ShownIn(window); }

    // True only when all four views report no rows.
    bool ListsEmpty() const
    {
        return Patterns->model()->rowCount() == 0 && RpPatterns->model()->rowCount() == 0 &&
               Use->model()->rowCount() == 0 && KWDS->model()->rowCount() == 0;
    }

    // The real engine by default; tests replace it to throw, post events or watch the run, and the
    // wrapper calls whichever is set when a run starts.
    std::function<void(const Engine::Controls&)> analysis = Engine::Analyze;
    QStringList log;
    bool running = false;
    // Raised only while running is true, so paints between runs are not counted.
    int paintsOfDataDuringRuns = 0;
    // The window's controls, found by name as a user's tools find them.
    QPointer<LineBox> Data, KWL, Excep, RKeys;
    QPointer<QAbstractItemView> Patterns, RpPatterns, Use, KWDS;
    // Declared last: built after everything the wrapper and the filter use, and, with members
    // destroyed in reverse order, destroyed before them.
    Window window;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Records each Close event that reaches the window, so tests can see when and whether it
        // closed relative to the runs.
        if (watched == &window && event->type() == QEvent::Close)
            log << QStringLiteral("close");
        if (watched == Data && event->type() == QEvent::Paint && running)
            ++paintsOfDataDuringRuns;
        // Returning false lets every event go on to its target; the filter only records.
        return false;
    }
};


// How a text reaches an input box.
enum class Entry { PasteKey, ContextMenuPaste, Drop, InputMethod, KeyText };

// Brings `text` into `box` at its end the way a user does.
void Enter(LineBox* box, Entry entry, const QString& text)
{
    // Focus and a cursor at the end make every kind of entry append after what the box already
    // holds.
    box->setFocus(Qt::OtherFocusReason);
    box->setCursorPosition(box->text().size());
    switch (entry) {
    case Entry::PasteKey:
        QGuiApplication::clipboard()->setText(text);
        // The platform's paste shortcut, so the box takes the clipboard text as it would take a
        // user's paste.
        QTest::keySequence(box, QKeySequence::Paste);
        break;
    case Entry::ContextMenuPaste: {
        QGuiApplication::clipboard()->setText(text);
        // A keyboard-reason context menu event opens the box's own menu as a popup, which
        // activePopupWidget then finds.
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(box, &menuEvent);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // QVERIFY returns only from Enter; the caller checks currentTestFailed before going on.
        QVERIFY(menu);
        // The paste action is found by its object name rather than by its caption.
        auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
        QVERIFY(paste);
        paste->trigger();
        // Closed after triggering so that no popup stays open into the rest of the test.
        menu->close();
        break;
    }
    case Entry::Drop: {
        QMimeData dropped;
        dropped.setText(text);
        // At the box's right end, where the text ends.
        QDropEvent drop(QPointF(box->width() - 2, box->height() / 2.0), Qt::CopyAction, &dropped, Qt::LeftButton,
                        Qt::NoModifier);
        // Straight to the box: the application delivers a drop only to the
        // target of a drag under way, which the offscreen platform never has.
        static_cast<QObject*>(box)->event(&drop);
        // Unaccepted, the drop would have inserted nothing and the later checks would fail for the
        // wrong reason.
        QVERIFY(drop.isAccepted());
        break;
    }
    case Entry::KeyText:
        // One key event that carries several characters.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text, Qt::NoModifier);
        break;
    case Entry::InputMethod: {
        // A committed input-method string, as when a composition finishes, with no preedit text.
        QInputMethodEvent composed;
        composed.setCommitString(text);
        QApplication::sendEvent(box, &composed);
        break;
    }
    }
}

// A run of the starting texts shows these.
Shown StartingResults()
{
    // Patterns stays empty here because CompareWithStartingResults checks it by size and ends and
    // then copies it in; the marks 44 and 7 are the last rows of the 45 patterns and the 8
    // repeating patterns.
    return {{},
            {"Link__", "Bold__", "Italic", "Link__Italic", "ItalicLink__", "Link__ItalicLink__", "ItalicLink__Italic",
             "Link__ItalicLink__Italic"},
            {"Link__", "Bold__", "Italic"},
            {"Bold__", "Link__", "Italic"},
            {44},
            {7},
            {},
            {},
            QString(42, u'*') + "Underl" + QString(6, u'*') + "!",
            "Link__Bold__Italic"};
}

// Compares with StartingResults(); of Patterns, its size and ends.
void CompareWithStartingResults(const Shown& actual)
{
    // The 45 pattern rows are not spelled out; their count and both ends stand for them.
    QCOMPARE(actual.patterns.size(), 45);
    QCOMPARE(actual.patterns.first(), "Bold__");
    QCOMPARE(actual.patterns.last(), "Bold__");
    Shown expected = StartingResults();
    // Copying the shown patterns in lets CompareShown check every other field exactly while
    // Patterns passes.
    expected.patterns = actual.patterns;
    CompareShown(actual, expected);
}

}  // namespace

// Lets an Entry travel through a QTest data column.
Q_DECLARE_METATYPE(Entry)

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void startingState_data();
    void startingState();
    void controlsAreFoundByTheirName();
    void captionAndClientArea();
    void sizeIsFixed();
    void iconHasTwoSixteenColourImages();
    void nothingButTheControls();
    void labelsShowTheirWholeCaption_data();
    void labelsShowTheirWholeCaption();
    void labelsLieBeneathTheirControls_data();
    void labelsLieBeneathTheirControls();
    void frameCaptionsClearTheFirstRow_data();
    void frameCaptionsClearTheFirstRow();

    void focusStartsInPatterns();
    void tabCycle_data();
    void tabCycle();
    void framesAndLabelsTakeNoFocus_data();
    void framesAndLabelsTakeNoFocus();

    void enterRunsTheAnalysis_data();
    void enterRunsTheAnalysis();
    void enterElsewhereStartsNothing_data();
    void enterElsewhereStartsNothing();
    void otherKeysOnlyEdit_data();
    void otherKeysOnlyEdit();
    void inputsKeepTheirTextThroughARun_data();
    void inputsKeepTheirTextThroughARun();
    void listsShowWhatTheRunLeft_data();
    void listsShowWhatTheRunLeft();
    void marksAreInView();
    void runRepaintsDataAtOnce();

    void twoEntersGiveTwoRuns();
    void queuedEntersRunOneAfterAnother_data();
    void queuedEntersRunOneAfterAnother();
    void keysQueuedDuringRunsApplyBetweenThem();
    void closeDuringARunWaitsForItsEnd();
    void emptyDataEmptiesOnlyTheOutputBoxes_data();
    void emptyDataEmptiesOnlyTheOutputBoxes();
    void failureIsReportedAndTheProgramGoesOn_data();
    void failureIsReportedAndTheProgramGoesOn();

    void enteredTextBecomesOneLine_data();
    void enteredTextBecomesOneLine();
    void textSetFromCodeStaysRaw();
    void runShowsTheBusyCursor_data();
    void runShowsTheBusyCursor();
    void closingKeysCloseTheWindow_data();
    void closingKeysCloseTheWindow();
    void labelsNameTheirControls_data();
    void labelsNameTheirControls();

    void dataHoldsTextOfAnyLength();
    void outputBoxesAreReadOnlyButCopyable_data();
    void outputBoxesAreReadOnlyButCopyable();
};

void WindowTest::initTestCase()
{
    // Runs once, before the first test function.
    ApplyWindowLook();
}

void WindowTest::startingState_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");  // pixels

    // Each row's tag is the control's object name; startingState reads it back through
    // currentDataTag to find the control.
    const auto row = [](const char* name, const char* kind, const char* container, const QString& text, QRect r) {
        QTest::newRow(name) << QString(kind) << QString(container) << text << r;
    };
    // Geometries are relative to the parent named in container: the two frames sit in the window,
    // every other control in one of the frames.
    row("Frame2", "frame", "Window", "Input", {0, 0, 409, 57});
    row("Label1", "label", "Frame2", "Data:", {8, 16, 161, 17});
    row("Data", "text box", "Frame2", StartingData, {8, 32, 305, 19});
    row("Label7", "label", "Frame2", "Key lenght:", {320, 32, 57, 17});
    row("KWL", "text box", "Frame2", "6", {376, 32, 25, 19});
    row("Frame1", "frame", "Window", "Output", {0, 64, 409, 209});
    row("Label2", "label", "Frame1", "Patterns:", {8, 16, 41, 17});
    row("Patterns", "list box", "Frame1", "", {8, 32, 121, 82});
    row("Label3", "label", "Frame1", "Repeating patterns:", {136, 16, 137, 17});
    row("RpPatterns", "list box", "Frame1", "", {136, 32, 137, 82});
    row("Label5", "label", "Frame1", "Usefull patterns:", {280, 16, 105, 17});
    row("Use", "list box", "Frame1", "", {280, 32, 121, 82});
    row("Label8", "label", "Frame1", "Correct keyword list -->", {88, 120, 121, 17});
    row("KWDS", "list box", "Frame1", "", {216, 120, 185, 84});
    row("Label4", "label", "Frame1", "Exceptions:", {8, 128, 65, 17});
    row("Excep", "text box", "Frame1", "", {8, 144, 201, 19});
    row("Label6", "label", "Frame1", "Return keys:", {8, 168, 185, 17});
    row("RKeys", "text box", "Frame1", "", {8, 184, 201, 19});
}

void WindowTest::startingState()
{
    QFETCH(QString, kind);
    QFETCH(QString, container);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);
    Opened opened;
    // The data tag is the control's name, as row() in startingState_data sets it.
    QWidget* control = opened.Control(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    // The direct parent must be the named container, not merely some ancestor.
    QCOMPARE(control->parentWidget()->objectName(), container);
    QCOMPARE(control->geometry(), geometry);
    if (kind == "frame") {
        auto* frame = qobject_cast<QGroupBox*>(control);
        QVERIFY(frame);
        QCOMPARE(frame->title(), text);
    } else if (kind == "label") {
        auto* label = qobject_cast<QLabel*>(control);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        // Plain text, so a caption is never read as rich-text markup.
        QCOMPARE(label->textFormat(), Qt::PlainText);
    } else if (kind == "text box") {
        auto* box = qobject_cast<LineBox*>(control);
        QVERIFY(box);
        QCOMPARE(box->text(), text);
    } else {
        auto* list = qobject_cast<QAbstractItemView*>(control);
        QVERIFY(list);
        // Lists start with no rows and allow at most one selected row.
        QCOMPARE(list->model()->rowCount(), 0);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    }
}

// Tests, benchmarks and accessibility tools find the controls by name: each
// name stands once, and the two input boxes are the Enter-handling kind.
void WindowTest::controlsAreFoundByTheirName()
{
    Opened opened;
    for (const char* name : {"Frame2", "Label1", "Data", "Label7", "KWL", "Frame1", "Label2", "Patterns", "Label3",
                             "RpPatterns", "Label5", "Use", "Label8", "KWDS", "Label4", "Excep", "Label6", "RKeys"})
        QVERIFY2(opened.window.findChildren<QWidget*>(QString::fromLatin1(name)).size() == 1, name);
    // The two input boxes must be InputBox as well as LineBox; the output boxes are not checked
    // for it.
    QVERIFY(qobject_cast<InputBox*>(opened.Data));
    QVERIFY(qobject_cast<InputBox*>(opened.KWL));
    QCOMPARE(opened.window.objectName(), "Window");
}

void WindowTest::captionAndClientArea()
{
    Opened opened;
    QCOMPARE(opened.window.windowTitle(), "Quorrel v2.0");
    QCOMPARE(opened.window.size(), QSize(414, 273));
}

void WindowTest::sizeIsFixed()
{
    Opened opened;
    const QRect data = opened.Data->geometry();
    // The resize request must leave the window as it was once events are processed.
    opened.window.resize(800, 600);
    QCoreApplication::processEvents();
    QCOMPARE(opened.window.size(), QSize(414, 273));
    // Equal minimum and maximum sizes are what hold the window fixed.
    QCOMPARE(opened.window.minimumSize(), opened.window.maximumSize());
    QVERIFY(!opened.window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(opened.window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The controls keep their places as well.
    QCOMPARE(opened.Data->geometry(), data);
}

void WindowTest::iconHasTwoSixteenColourImages()
{
    Opened opened;
    const QList<QSize> sizes = opened.window.windowIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
    // Both resource images must be 8-bit indexed, with no more than 16 colours in their table.
    for (const char* file : {":/icons/quorrel-16.png", ":/icons/quorrel-32.png"}) {
        const QImage image(QString::fromLatin1(file));
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QVERIFY(image.colorCount() <= 16);
    }
}

void WindowTest::nothingButTheControls()
{
    Opened opened;
    QVERIFY(opened.window.findChildren<QMenuBar*>().isEmpty());
    QVERIFY(opened.window.findChildren<QToolBar*>().isEmpty());
    QVERIFY(opened.window.findChildren<QStatusBar*>().isEmpty());
    // Eight labels, two frames, four line boxes and four list views: the controls
    // startingState_data names, and no others.
    QCOMPARE(opened.window.findChildren<QLabel*>().size(), 8);
    QCOMPARE(opened.window.findChildren<QGroupBox*>().size(), 2);
    QCOMPARE(opened.window.findChildren<LineBox*>().size(), 4);
    QCOMPARE(opened.window.findChildren<QAbstractItemView*>().size(), 4);
}

void WindowTest::labelsShowTheirWholeCaption_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void WindowTest::labelsShowTheirWholeCaption()
{
    QFETCH(QString, name);
    Opened opened;
    auto* label = opened.window.findChild<QLabel*>(name);
    QVERIFY(label);
    const QFontMetrics metrics = label->fontMetrics();
    // The caption's width in the label's font must fit the contents rect; on failure the message
    // states how many pixels it needs.
    QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->contentsRect().width(),
             qPrintable(QString("%1 needs %2 pixels").arg(label->text()).arg(metrics.horizontalAdvance(label->text()))));
    QVERIFY(metrics.height() <= label->contentsRect().height());
}

void WindowTest::labelsLieBeneathTheirControls_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("control");
    QTest::newRow("Data") << "Label1" << "Data";
    QTest::newRow("Patterns") << "Label2" << "Patterns";
    QTest::newRow("RpPatterns") << "Label3" << "RpPatterns";
    QTest::newRow("Use") << "Label5" << "Use";
    QTest::newRow("Excep") << "Label4" << "Excep";
    QTest::newRow("RKeys") << "Label6" << "RKeys";
}

// A label reaches one pixel into the control it names; there the control shows.
void WindowTest::labelsLieBeneathTheirControls()
{
    QFETCH(QString, label);
    QFETCH(QString, control);
    Opened opened;
    QWidget* l = opened.Control(label);
    QWidget* c = opened.Control(control);
    const QRect overlap = l->geometry().intersected(c->geometry());
    // The label and its control overlap by exactly one row of pixels.
    QCOMPARE(overlap.height(), 1);
    const QPoint inside = overlap.topLeft() + QPoint(2, 0);
    // childAt returns the topmost child at the point, so finding the control there, or a child of
    // it such as a view's viewport, shows that it lies above the label.
    QWidget* shown = l->parentWidget()->childAt(inside);
    QVERIFY(shown == c || c->isAncestorOf(shown));
}

void WindowTest::frameCaptionsClearTheFirstRow_data()
{
    QTest::addColumn<QString>("frame");
    QTest::newRow("Frame1") << "Frame1";
    QTest::newRow("Frame2") << "Frame2";
}

// The caption sits on the frame's top line inside the frame, above the first
// row of controls at 16 pixels.
void WindowTest::frameCaptionsClearTheFirstRow()
{
    QFETCH(QString, frame);
    Opened opened;
    auto* box = opened.window.findChild<QGroupBox*>(frame);
    // Builds the style option the group box would paint with, then asks the box's own style where
    // the caption and the frame line go.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect caption = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const QRect line = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    QVERIFY(caption.top() >= 0);
    // The first row of controls starts at y 16 in both frames, so the caption must end above it.
    QVERIFY2(caption.bottom() < 16, qPrintable(QString("caption ends at %1").arg(caption.bottom())));
    // The frame line must cross the caption's height, which puts the caption on the line.
    QVERIFY2(line.top() >= caption.top() && line.top() <= caption.bottom(),
             qPrintable(QString("frame line at %1").arg(line.top())));
    // The caption rect must be wide enough for the whole title.
    QVERIFY(box->fontMetrics().horizontalAdvance(box->title()) <= caption.width());
}

void WindowTest::focusStartsInPatterns()
{
    Opened opened;
    // With no click or key at all, Patterns has the focus as the window opens.
    QCOMPARE(QApplication::focusWidget(), opened.Patterns);
}

void WindowTest::tabCycle_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("to");
    // The Tab order as a cycle of eight: Tab from cycle[k] goes to cycle[(k + 1) % 8] and
    // Shift+Tab from there comes back, giving 16 rows; for k = 7, Tab leads from KWDS back to
    // Patterns.
    const QStringList cycle = {"Patterns", "RpPatterns", "Excep", "Use", "Data", "RKeys", "KWL", "KWDS"};
    for (qsizetype k = 0; k < cycle.size(); ++k) {
        const QString& next = cycle[(k + 1) % cycle.size()];
        QTest::addRow("Tab from %s", qPrintable(cycle[k])) << cycle[k] << Qt::Key_Tab << next;
        QTest::addRow("Shift+Tab from %s", qPrintable(next)) << next << Qt::Key_Backtab << cycle[k];
    }
}

void WindowTest::tabCycle()
{
    QFETCH(QString, from);
    QFETCH(Qt::Key, key);
    QFETCH(QString, to);
    Opened opened;
    opened.Press(opened.Control(from), key);
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    // Moving the focus must never start a run.
    QVERIFY(opened.log.isEmpty());
}

void WindowTest::framesAndLabelsTakeNoFocus_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"Frame1", "Frame2", "Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void WindowTest::framesAndLabelsTakeNoFocus()
{
    QFETCH(QString, name);
    Opened opened;
    QWidget* control = opened.Control(name);
    QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    // A click at (2, 2) inside a frame or label must leave the focus where it started, in
    // Patterns.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(QApplication::focusWidget(), opened.Patterns);
}

void WindowTest::enterRunsTheAnalysis_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Return in Data") << "Data" << Qt::Key_Return << Qt::KeyboardModifiers();
    QTest::newRow("Return in KWL") << "KWL" << Qt::Key_Return << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter in Data") << "Data" << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("keypad Enter in KWL") << "KWL" << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    // Shift+Return starts a run as well.
    QTest::newRow("Shift+Return in Data") << "Data" << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

// The handler passes the key on: the box then acts on it as any line edit
// does, and a single-line box adds nothing to its text.

void WindowTest::enterRunsTheAnalysis()
{
    QFETCH(QString, box);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Opened opened;
    auto* edit = qobject_cast<LineBox*>(opened.Control(box));
    // Counts the box's own returnPressed, so one key must give both the run and the line edit's
    // usual signal, once each.
    QSignalSpy handled(edit, &LineBox::returnPressed);
    opened.Press(edit, key, modifiers);
    // Delivers anything the key press queued, so a run started late would still show in the log.
    QCoreApplication::processEvents();
    // Exactly one run, with the key length 6 that KWL starts with.
    QCOMPARE(opened.log, QStringList({"start 6", "end"}));
    QCOMPARE(handled.count(), 1);
    CompareWithStartingResults(opened.Results());
    // A failed compare inside CompareWithStartingResults returns only from that helper, so the
    // test stops here itself.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(opened.Data->text(), StartingData);
    QCOMPARE(opened.KWL->text(), "6");
    // The focus stays in the box that took the key.
    QCOMPARE(QApplication::focusWidget()->objectName(), box);
}

void WindowTest::enterElsewhereStartsNothing_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::Key>("key");
    // Six controls, each with Return and keypad Enter: twelve rows.
    for (const char* name : {"Patterns", "RpPatterns", "Use", "KWDS", "Excep", "RKeys"}) {
        QTest::addRow("Return in %s", name) << QString::fromLatin1(name) << Qt::Key_Return;
        QTest::addRow("keypad Enter in %s", name) << QString::fromLatin1(name) << Qt::Key_Enter;
    }
}

void WindowTest::enterElsewhereStartsNothing()
{
    QFETCH(QString, control);
    QFETCH(Qt::Key, key);
    Opened opened;
    opened.Press(opened.Control(control), key);
    QCoreApplication::processEvents();
    // Nothing ran: the log is empty and the lists and output boxes are as empty as at start.
    QVERIFY(opened.log.isEmpty());
    QVERIFY(opened.ListsEmpty());
    QCOMPARE(opened.Excep->text(), "");
    QCOMPARE(opened.RKeys->text(), "");
}

void WindowTest::otherKeysOnlyEdit_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("typed");  // one key each
    QTest::addColumn<QString>("text");       // the box's text afterwards

    // Each key inserts its one-character text at the end, so these nine keys append " Italic  ".
    QTest::newRow("letters and spaces in Data")
        << "Data" << QStringList{" ", "I", "t", "a", "l", "i", "c", " ", " "} << StartingData + " Italic  ";
    QTest::newRow("digits in KWL") << "KWL" << QStringList{"1", "2"} << "612";
    QTest::newRow("beyond ASCII in Data") << "Data" << QStringList{"\u00e4", "\u20ac", "\U0001D11E"}
                                          << StartingData + "\u00e4\u20ac\U0001D11E";
    QTest::newRow("beyond ASCII in KWL") << "KWL" << QStringList{"\u0663"} << "6\u0663";
    // Ctrl+J carrying a line feed must leave a single-line box unchanged.
    QTest::newRow("line feed in Data") << "Data" << QStringList{"\n"} << StartingData;
    QTest::newRow("line feed in KWL") << "KWL" << QStringList{"\n"} << "6";
}

void WindowTest::otherKeysOnlyEdit()
{
    QFETCH(QString, box);
    QFETCH(QStringList, typed);
    QFETCH(QString, text);
    Opened opened;
    auto* edit = qobject_cast<LineBox*>(opened.Control(box));
    opened.Press(edit, Qt::Key_End);
    for (const QString& key : typed) {
        // keyClicks sends ASCII only; this carries any text.
        const Qt::Key code = key == "\n" ? Qt::Key_J : Qt::Key_unknown;
        const Qt::KeyboardModifiers modifiers = key == "\n" ? Qt::ControlModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Click, edit, code, key, modifiers);
    }
    QCoreApplication::processEvents();
    QCOMPARE(edit->text(), text);
    QVERIFY(opened.log.isEmpty());
    QVERIFY(opened.ListsEmpty());
}

void WindowTest::inputsKeepTheirTextThroughARun_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("keyLength");
    // Leading and trailing spaces, a text ending in "!", and a key length that is not a number:
    // the boxes must keep each exactly as set.
    QTest::newRow("spaces around and between codes") << "  Bold__  Link__ Bold__   " << " 6 ";
    QTest::newRow("ends in the end marker") << "Bold__Link__Bold__!" << "6";
    QTest::newRow("a key length that is no number") << "Bold__ Link__" << "six";
}

void WindowTest::inputsKeepTheirTextThroughARun()
{
    QFETCH(QString, data);
    QFETCH(QString, keyLength);
    Opened opened;
    opened.Data->setText(data);
    opened.KWL->setText(keyLength);
    opened.Press(opened.KWL);
    QCoreApplication::processEvents();
    // Two log entries mean one run, started and ended.
    QCOMPARE(opened.log.size(), 2);
    QCOMPARE(opened.Data->text(), data);
    QCOMPARE(opened.KWL->text(), keyLength);
    // The window shows what the engine alone leaves for the same texts.
    CompareShown(opened.Results(), EngineResults(data, keyLength));
}

void WindowTest::listsShowWhatTheRunLeft_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("keyLength");
    QTest::newRow("starting texts") << StartingData << "6";
    // The rows vary data and key length, including 0, a fraction and characters beyond U+FFFF, and
    // each compares against the engine alone.
    QTest::newRow("one repeated code") << "Link__Link__" << "6";
    QTest::newRow("key length 3") << StartingData << "3";
    QTest::newRow("key length 2.5") << StartingData << "2.5";
    QTest::newRow("key length 0") << StartingData << "0";
    QTest::newRow("beyond ASCII") << QString::fromUtf16(u"\u00c4\u00d6\u00c4\u00d6 \U0001D11E\u00c4\u00d6") << "2";
    // Eight codes in each repetition, times 25, gives two hundred codes.
    QTest::newRow("two hundred codes")
        << QString("Bold__Link__Italic Link__Italic Bold__Underl Italic ").repeated(25) << "6";
}

// The views show exactly the entries, order and marks that the engine left
// in its lists, and the boxes its texts.
void WindowTest::listsShowWhatTheRunLeft()
{
    QFETCH(QString, data);
    QFETCH(QString, keyLength);
    Opened opened;
    opened.Data->setText(data);
    opened.KWL->setText(keyLength);
    opened.Press(opened.Data);
    QCoreApplication::processEvents();
    CompareShown(opened.Results(), EngineResults(data, keyLength));
}

void WindowTest::marksAreInView()
{
    Opened opened;
    opened.Press(opened.Data);
    QCoreApplication::processEvents();
    for (QAbstractItemView* list : {static_cast<QAbstractItemView*>(opened.Patterns),
                                    static_cast<QAbstractItemView*>(opened.RpPatterns)}) {
        // Each of the two lists has exactly one marked row after the starting run.
        const QList<int> marked = SelectedRows(*list);
        QCOMPARE(marked.size(), 1);
        const QRect row = list->visualRect(list->model()->index(marked[0], 0));
        // The marked row's rect lies wholly inside the viewport, so the row was scrolled into
        // view.
        QVERIFY2(list->viewport()->rect().contains(row), qPrintable(list->objectName()));
    }
}

// The first repaint a run asks for reaches the screen before the run ends.
void WindowTest::runRepaintsDataAtOnce()
{
    Opened opened;
    opened.Press(opened.Data);
    // No events are processed after Press, so the one counted paint of Data happened while the run
    // lasted.
    QCOMPARE(opened.paintsOfDataDuringRuns, 1);
}

void WindowTest::twoEntersGiveTwoRuns()
{
    Opened opened;
    opened.Press(opened.Data);
    // The focus is already in Data from the first Press, so the second key goes straight to it.
    QTest::keyClick(opened.Data, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Two whole runs in order, neither inside the other.
    QCOMPARE(opened.log, QStringList({"start 6", "end", "start 6", "end"}));
    CompareWithStartingResults(opened.Results());
}

void WindowTest::queuedEntersRunOneAfterAnother_data()
{
    QTest::addColumn<int>("enters");
    QTest::newRow("two") << 2;
    QTest::newRow("ten") << 10;
}

// Keys that arrive while a run lasts wait in the event queue; each Enter
// then starts one whole run after the one before has ended.
void WindowTest::queuedEntersRunOneAfterAnother()
{
    QFETCH(int, enters);
    Opened opened;
    opened.Data->setFocus();
    for (int k = 0; k < enters; ++k) {
        // Posted rather than sent: every press and release waits in the queue until processEvents
        // delivers them.
        QCoreApplication::postEvent(opened.Data,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
        QCoreApplication::postEvent(opened.Data,
                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r"));
    }
    QCoreApplication::processEvents();
    QStringList expected;
    for (int k = 0; k < enters; ++k)
        expected << "start 6" << "end";
    // Start and end alternate; a run begun inside another would show as two starts in a row.
    QCOMPARE(opened.log, expected);
    CompareWithStartingResults(opened.Results());
}

void WindowTest::keysQueuedDuringRunsApplyBetweenThem()
{
    Opened opened;
    LineBox* box = opened.KWL;
    box->setFocus();
    const auto post = [box](int key, const QString& text) {
        QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    };
    // The first Return runs with "6"; End, Backspace and 3 then turn KWL into "3" before the
    // second Return runs with it.
    post(Qt::Key_Return, "\r");
    post(Qt::Key_End, "");
    post(Qt::Key_Backspace, "\b");
    post(Qt::Key_3, "3");
    post(Qt::Key_Return, "\r");
    QCoreApplication::processEvents();
    QCOMPARE(opened.log, QStringList({"start 6", "end", "start 3", "end"}));
    // The shown results are the second run's, with key length 3.
    CompareShown(opened.Results(), EngineResults(StartingData, "3"));
}

void WindowTest::closeDuringARunWaitsForItsEnd()
{
    Opened opened;
    opened.analysis = [&opened](const Engine::Controls& controls) {
        // As the window system asks when the user closes the window.
        QCoreApplication::postEvent(opened.window.windowHandle(), new QCloseEvent);
        Engine::Analyze(controls);
    };
    opened.Press(opened.Data);
    QCoreApplication::processEvents();
    // The close comes after the end: the window closes once the run is over.
    QCOMPARE(opened.log, QStringList({"start 6", "end", "close"}));
    QVERIFY(!opened.window.isVisible());
    // The finished run's results still stand in the hidden window.
    CompareWithStartingResults(opened.Results());
}

void WindowTest::emptyDataEmptiesOnlyTheOutputBoxes_data()
{
    QTest::addColumn<bool>("runBefore");
    QTest::newRow("after a run") << true;
    QTest::newRow("at start") << false;
}

void WindowTest::emptyDataEmptiesOnlyTheOutputBoxes()
{
    QFETCH(bool, runBefore);
    Opened opened;
    // With runBefore, one run first fills the lists, so the empty-data run is seen to leave them
    // alone.
    if (runBefore)
        opened.Press(opened.Data);
    const Shown before = opened.Results();
    // The output boxes get text no run would write, so their emptying shows.
    opened.Excep->setText("left over");
    opened.RKeys->setText("left over");
    opened.Data->clear();
    opened.Press(opened.Data);
    QCoreApplication::processEvents();
    Shown expected = before;
    // Only Excep and RKeys change; the lists keep whatever they showed before.
    expected.excep = expected.rkeys = "";
    CompareShown(opened.Results(), expected);
    // Two log entries per run: with a run before, the empty-data run brings the count to four.
    QCOMPARE(opened.log.size(), runBefore ? 4 : 2);
}

void WindowTest::failureIsReportedAndTheProgramGoesOn_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("keyLength");
    QTest::addColumn<bool>("outOfMemory");  // else the real engine's failure
    // 70000 copies of one character with key length 1, which the engine refuses with TooLarge.
    QTest::newRow("too many candidates") << QString(70000, u'a') << "1" << false;
    QTest::newRow("memory exhausted midway") << StartingData << "6" << true;
}

void WindowTest::failureIsReportedAndTheProgramGoesOn()
{
    QFETCH(QString, data);
    QFETCH(QString, keyLength);
    QFETCH(bool, outOfMemory);
    Opened opened;
    opened.Press(opened.Data);
    Shown expected = opened.Results();
    QString reason;
    if (outOfMemory) {
        // An analysis that writes two patterns and then throws bad_alloc, so the window has
        // partial results to show.
        opened.analysis = [](const Engine::Controls& controls) {
            controls.Patterns.Clear();
            controls.Patterns.AddItem(u"Bold__");
            controls.Patterns.AddItem(u"Link__");
            throw std::bad_alloc();
        };
        // Patterns shows the two written entries with no mark; every other list and box keeps the
        // earlier run's results.
        expected.patterns = QStringList{"Bold__", "Link__"};
        expected.patternsMark.clear();
        reason = "memory";
    } else {
        try {
            // The engine alone must throw TooLarge for these texts; its message becomes the reason
            // the window must show.
            EngineResults(data, keyLength);
            QFAIL("the engine took data that it should refuse");
        } catch (const Engine::TooLarge& e) {
            reason = QString::fromUtf8(e.what());
        }
    }
    opened.Data->setText(data);
    opened.KWL->setText(keyLength);

    MessageAnswer answer;
    // Armed before the press: the failure's message box is modal, and the answer closes it and
    // keeps its text.
    answer.Arm();
    opened.Press(opened.Data);
    const QString& message = answer.text;
    QVERIFY2(message.contains(reason), qPrintable(message));
    // A refused run changed nothing and never started; a failed one stopped
    // and shows how far it got.
    const QString aftermath = outOfMemory ? "The lists and boxes show what it had written so far."
                                          : "The lists and boxes keep the previous results.";
    QVERIFY2(message.contains(aftermath), qPrintable(message));
    // Only the run that failed midway says it stopped before its end.
    QCOMPARE(message.contains("stopped before its end"), outOfMemory);
    // A failed run logs its start but no end, whichever way it failed, and the start carries the
    // new key length.
    QCOMPARE(opened.log.last(), QString("start ") + keyLength);
    CompareShown(opened.Results(), expected);
    // The window stays open after the failure.
    QVERIFY(opened.window.isVisible());

    // Restores the real engine and the starting texts; a run afterwards must give the starting
    // results again.
    opened.analysis = Engine::Analyze;
    opened.Data->setText(StartingData);
    opened.KWL->setText("6");
    opened.Press(opened.Data);
    CompareWithStartingResults(opened.Results());
}

void WindowTest::enteredTextBecomesOneLine_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("text");     // what the user brings in
    QTest::addColumn<QString>("before");   // the box's text until then
    QTest::addColumn<QString>("after");    // the box's text afterwards
    QTest::addColumn<QString>("keyLength");
    QTest::addColumn<QString>("excep");    // after Enter; empty: not run

    // Each break or tab in the entered text becomes one space, a CR LF pair counting as one break:
    // five lines give "ab ab ba ba ba".
    const QString lines = QStringLiteral("ab\nab\nba\nba\nba");
    const QString shown = QStringLiteral("ab ab ba ba ba");
    // The Excep text after running that one-line text with key length 2.
    const QString excep = QStringLiteral("a**b******!");
    QTest::newRow("line feeds pasted by key") << "Data" << Entry::PasteKey << lines << "" << shown << "2" << excep;
    QTest::newRow("CR LF pasted from the menu")
        << "Data" << Entry::ContextMenuPaste << QStringLiteral("ab\r\nab\r\nba\r\nba\r\nba") << "" << shown << "2"
        << excep;
    QTest::newRow("lone CRs dropped") << "Data" << Entry::Drop << QStringLiteral("ab\rab\rba\rba\rba") << ""
                                      << shown << "2" << excep;
    QTest::newRow("tabs and breaks composed")
        << "Data" << Entry::InputMethod << QStringLiteral("ab\tab\r\nba\nba\rba") << "" << shown << "2" << excep;
    QTest::newRow("one key with several lines")
        << "Data" << Entry::KeyText << QStringLiteral("ab\nab\r\nba\tba\rba") << "" << shown << "2" << excep;
    // Appended after "ab ab ba": the three CR LF pairs become three spaces, the last one trailing.
    QTest::newRow("appended to text") << "Data" << Entry::PasteKey << QStringLiteral("\r\nba\r\nba\r\n")
                                      << "ab ab ba" << "ab ab ba ba ba " << "2" << "a**b******!";
    // An empty excep means no run: the key-length rows are only entered.
    QTest::newRow("key length pasted with its line break")
        << "KWL" << Entry::PasteKey << QStringLiteral("2\r\n") << "" << "2 " << "" << "";
    // A leading tab becomes a leading space.
    QTest::newRow("key length dropped after a tab")
        << "KWL" << Entry::Drop << QStringLiteral("\t2") << "" << " 2" << "" << "";
}

// Line breaks and tabs that a user brings into a box become spaces, so that
// the box holds what it shows and the run analyses that; the insertion is one
// undo step.
void WindowTest::enteredTextBecomesOneLine()
{
    QFETCH(QString, box);
    QFETCH(Entry, entry);
    QFETCH(QString, text);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, keyLength);
    QFETCH(QString, excep);
    Opened opened;
    LineBox* edit = box == "Data" ? opened.Data : opened.KWL;
    edit->setText(before);
    Enter(edit, entry, text);
    // A failed QVERIFY inside Enter returned only from Enter, so the test stops here.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(edit->text(), after);
    // The box keeps its own copy of the rule the command reads data by.
    QCOMPARE(edit->text(), ToQString(Engine::OneLine((before + text).toStdU16String())));
    // Entering text never starts a run.
    QVERIFY(opened.log.isEmpty());
    if (!excep.isEmpty()) {
        opened.KWL->setText(keyLength);
        opened.Press(opened.Data);
        QCOMPARE(opened.Excep->text(), excep);
        CompareShown(opened.Results(), EngineResults(after, keyLength));
    }
    edit->setFocus();
    // One undo takes the box back to its earlier text, so the whole insertion was a single step.
    QTest::keySequence(edit, QKeySequence::Undo);
    QCOMPARE(edit->text(), before);
}

// Text set by the program is not user entry: it keeps its line breaks.
void WindowTest::textSetFromCodeStaysRaw()
{
    Opened opened;
    opened.Data->setText(QStringLiteral("ab\nab"));
    QCOMPARE(opened.Data->text(), QStringLiteral("ab\nab"));
}

void WindowTest::runShowsTheBusyCursor_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("run that ends") << false;
    QTest::newRow("run that throws") << true;
}

// The wait cursor shows while a run lasts, and goes when it ends, however it
// ends; the failure's message box shows the normal cursor.
void WindowTest::runShowsTheBusyCursor()
{
    QFETCH(bool, fails);
    Opened opened;
    // No override cursor is set before the run.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    std::optional<Qt::CursorShape> during;
    opened.analysis = [&during, fails](const Engine::Controls& controls) {
        // Reads the override cursor from inside the run, where the wait cursor must be.
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            during = cursor->shape();
        if (fails)
            throw std::runtime_error("broken");
        Engine::Analyze(controls);
    };
    MessageAnswer answer;
    answer.Arm();
    opened.Press(opened.Data);
    // The wait cursor was set while the analysis ran.
    QCOMPARE(during, std::optional(Qt::WaitCursor));
    // A message box appears only for the run that throws.
    QCOMPARE(answer.shown, fails);
    QVERIFY(!answer.busyCursorWhileShown);
    // The override is gone once the run ends, thrown or not.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void WindowTest::closingKeysCloseTheWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Ctrl+Q in Patterns") << "Patterns" << QKeySequence(Qt::CTRL | Qt::Key_Q);
    QTest::newRow("Ctrl+Q in Data") << "Data" << QKeySequence(Qt::CTRL | Qt::Key_Q);
    QTest::newRow("Ctrl+W in KWL") << "KWL" << QKeySequence(Qt::CTRL | Qt::Key_W);
    QTest::newRow("Ctrl+W in Excep") << "Excep" << QKeySequence(Qt::CTRL | Qt::Key_W);
    // The platform's own keys, where it has any.
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Quit))
        QTest::addRow("platform Quit %s in KWDS", qPrintable(keys.toString())) << "KWDS" << keys;
    // keyBindings may return no sequences, and then a loop adds no row.
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Close))
        QTest::addRow("platform Close %s in Use", qPrintable(keys.toString())) << "Use" << keys;
}

void WindowTest::closingKeysCloseTheWindow()
{
    QFETCH(QString, control);
    QFETCH(QKeySequence, keys);
    Opened opened;
    QWidget* target = opened.Control(control);
    target->setFocus(Qt::OtherFocusReason);
    QTest::keySequence(target, keys);
    QCoreApplication::processEvents();
    // Only the close shows in the log: the keys start no run.
    QCOMPARE(opened.log, QStringList({"close"}));
    QVERIFY(!opened.window.isVisible());
}

void WindowTest::labelsNameTheirControls_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");  // accessible name
    QTest::newRow("Data") << "Label1" << "Data" << "Data";
    QTest::newRow("KWL") << "Label7" << "KWL" << "Key lenght";
    QTest::newRow("Excep") << "Label4" << "Excep" << "Exceptions";
    QTest::newRow("RKeys") << "Label6" << "RKeys" << "Return keys";
    QTest::newRow("Patterns") << "Label2" << "Patterns" << "Patterns";
    QTest::newRow("RpPatterns") << "Label3" << "RpPatterns" << "Repeating patterns";
    QTest::newRow("Use") << "Label5" << "Use" << "Usefull patterns";
    QTest::newRow("KWDS") << "Label8" << "KWDS" << "Correct keyword list";
}

// Each caption is its control's label, and every control's accessible name
// is its caption without the trailing ":" or " -->".
void WindowTest::labelsNameTheirControls()
{
    QFETCH(QString, label);
    QFETCH(QString, control);
    QFETCH(QString, name);
    Opened opened;
    auto* caption = opened.window.findChild<QLabel*>(label);
    QWidget* named = opened.Control(control);
    QVERIFY(caption && named);
    // The label's buddy is the control it names.
    QCOMPARE(caption->buddy(), named);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(named);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

void WindowTest::dataHoldsTextOfAnyLength()
{
    Opened opened;
    LineBox* data = opened.Data;
    const QString codes = QString("Bold__Link__").repeated(4000);  // 48,000 characters
    data->setText(codes);
    QCOMPARE(data->text().size(), codes.size());
    opened.Press(data, Qt::Key_End);
    QTest::keyClick(data, Qt::Key_X);
    // QLineEdit's default maximum length is 32767, so holding 48,000 characters and taking one
    // more shows that the box allows longer text.
    QCOMPARE(data->text().size(), codes.size() + 1);
    data->setText(codes);
    // Key length 24000 is half of the 48,000 characters, which makes the first pattern 24000
    // characters long.
    opened.KWL->setText("24000");
    opened.Press(data);
    QCoreApplication::processEvents();
    const Shown shown = opened.Results();
    CompareShown(shown, EngineResults(codes, "24000"));
    QVERIFY(!shown.patterns.isEmpty() && shown.patterns.first().size() == 24000);
}

void WindowTest::outputBoxesAreReadOnlyButCopyable_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("Excep") << "Excep";
    QTest::newRow("RKeys") << "RKeys";
}

void WindowTest::outputBoxesAreReadOnlyButCopyable()
{
    QFETCH(QString, box);
    Opened opened;
    // A run first, so both output boxes hold text.
    opened.Press(opened.Data);
    auto* edit = qobject_cast<LineBox*>(opened.Control(box));
    const QString text = edit->text();
    QVERIFY(!text.isEmpty());
    opened.Press(edit, Qt::Key_End);
    QTest::keyClicks(edit, "xy");
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Typing and Backspace leave a read-only box unchanged.
    QCOMPARE(edit->text(), text);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit->selectedText(), text);
    // Cleared first, so the clipboard text after Ctrl+C can only come from the copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
}

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
