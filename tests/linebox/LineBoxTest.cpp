// The one-line box as a person edits it, each behaviour on a short text and
// on one of four million characters, where only the stretch in sight may be
// laid out; what assistive technology is told; and how it looks beside the
// line edit it stands in for.

#include "linebox/AccessibilityEvents.h"
#include "linebox/LineBox.h"
#include "linebox/LineBoxAccessible.h"
#include "window/InputBox.h"
#include "window/Look.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Stands for a long word in the texts of the tables: a few letters, or four
// million, which no step may shape whole.
constexpr QChar FillerMark = u'~';
// The length of the long filler, and also the text length used directly by the bounded-stretch
// rows, whose expected offsets are all computed from it.
constexpr qsizetype LargeFiller = 4'000'000;

// Each row added through AddSizes runs once with Small and once with Large, so every behaviour is
// checked on a short text and on a four-million-character one.
enum class Size { Small, Large };

// Small gives five 'x' characters and Large gives LargeFiller of them. Describe recognises the
// filler by this run of 'x', so the marked texts in the tables never put another 'x' next to a
// '~'.
QString Filler(Size size)
{
    return QString(size == Size::Small ? 5 : LargeFiller, u'x');
}

// A text with the cursor marked by '|' and, when something is selected, the
// anchor by '^'; '~' stands for the filler.
struct Marked {
    // Positions count UTF-16 code units in text, so a surrogate pair such as U+1D11E takes two.
    QString text;
    qsizetype cursor = 0;
    // Equals cursor when the marked text has no '^', which means nothing is selected.
    qsizetype anchor = 0;
};

// Each mark records the length of the text built so far, so a mark after '~' lands after the whole
// filler. For example, "~ a|b" with Size::Small gives text "xxxxx ab", cursor 7 and anchor 7.
// Surrogate pairs pass through as their two units.
Marked Parse(const QString& marked, Size size)
{
    const QString filler = Filler(size);
    Marked result;
    bool anchored = false;
    for (const QChar c : marked) {
        if (c == u'|')
            result.cursor = result.text.size();
        else if (c == u'^') {
            result.anchor = result.text.size();
            anchored = true;
        } else if (c == FillerMark)
            result.text += filler;
        else
            result.text += c;
    }
    // Without a '^', the anchor collapses onto the cursor, so Prepare selects nothing.
    if (!anchored)
        result.anchor = result.cursor;
    return result;
}

// What the box holds, marked the same way, with the filler shown as '~'
// where no mark falls inside it.
QString Describe(const LineBox& box, Size size)
{
    const QString filler = Filler(size);
    const QString text = box.text();
    const qsizetype cursor = box.cursorPosition();
    // If the cursor sits at selectionStart, the anchor is selectionEnd, and the other way round.
    // This keeps the direction of a selection made with Shift+Left versus Shift+Right.
    const qsizetype anchor =
        !box.hasSelectedText() ? -1 : (cursor == box.selectionStart() ? box.selectionEnd() : box.selectionStart());
    QString described;
    // Marks at k are written before the character at k. This is why a cursor just before the
    // filler shows as "|~".
    for (qsizetype k = 0; k <= text.size(); ++k) {
        if (k == anchor)
            described += u'^';
        if (k == cursor)
            described += u'|';
        if (k == text.size())
            break;
        // A candidate filler spans [k, end). Marks exactly at k were already written; a mark at
        // end is written on the next pass. Only marks strictly inside the run keep it from
        // collapsing.
        const qsizetype end = k + filler.size();
        const bool markInside = (cursor > k && cursor < end) || (anchor > k && anchor < end);
        // The run must equal the filler exactly and must end at the text's end or at a non-'x'. In
        // "xxxxx cd" (Small), the check at k=0 sees a space at index 5 and writes '~'. Its last
        // condition only collapses a run whose end is not followed by another 'x'.
        if (text.at(k) == u'x' && !markInside && QStringView(text).mid(k, filler.size()) == filler &&
            (end == text.size() || text.at(end) != u'x')) {
            described += FillerMark;
            // The loop's ++k then resumes at end, just past the collapsed run.
            k = end - 1;
            continue;
        }
        described += text.at(k);
    }
    return described;
}

// The text goes in first, because the anchor and cursor positions index into it.
void Prepare(LineBox& box, const Marked& start)
{
    box.setText(start.text);
    box.setSelection(start.anchor, start.cursor);
}

// A key, or a key that carries text ("text:..." types each character; "key:"
// sends one key event carrying all of it), or "paste:" with the clipboard's
// new text, or "undo" and "redo" through the box's own keys.
void Act(LineBox& box, const QString& action)
{
    // mid(5) drops the "text:" prefix. Each remaining character is a separate key click with
    // Qt::Key_unknown and that character as its text, as typing would produce.
    if (action.startsWith(QStringLiteral("text:"))) {
        for (const QChar c : action.mid(5))
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    } else if (action.startsWith(QStringLiteral("key:"))) {
        // Unlike "text:", the whole remainder travels in one key event. For example, "key:a\nb\tc"
        // sends a single event whose text holds a line feed and a tab.
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, action.mid(4), Qt::NoModifier);
    } else if (action.startsWith(QStringLiteral("paste:"))) {
        // Overwrites the clipboard before sending the platform's Paste sequence, so each paste
        // action inserts exactly the text written after "paste:".
        QGuiApplication::clipboard()->setText(action.mid(6));
        QTest::keySequence(&box, QKeySequence::Paste);
    } else if (action == QStringLiteral("undo")) {
        // Undo and redo use the platform's standard key sequences rather than fixed keys.
        QTest::keySequence(&box, QKeySequence::Undo);
    } else if (action == QStringLiteral("redo")) {
        QTest::keySequence(&box, QKeySequence::Redo);
    } else if (action == QStringLiteral("Ctrl+J")) {
        // A line feed key.
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_J, QStringLiteral("\n"), Qt::ControlModifier);
    } else {
        // Anything else is read as a key sequence such as "Shift+Left" or "Ctrl+Backspace".
        const QKeySequence keys = QKeySequence::fromString(action);
        // It must be a single chord. A failing QVERIFY2 returns only from Act, so callers check
        // QTest::currentTestFailed themselves.
        QVERIFY2(keys.count() == 1, qPrintable(action));
        QTest::keyClick(&box, keys[0].key(), keys[0].keyboardModifiers());
    }
}

// One box on screen with the focus, as in the window: the window's look,
// font and a box's size.
struct ShownBox {
    // The size matches the box geometry used in looksLikeALineEdit. A window that never becomes
    // active only produces a warning, and the test goes on.
    explicit ShownBox(Size size_) : size(size_)
    {
        box.resize(305, 19);
        box.show();
        box.activateWindow();
        if (!QTest::qWaitForWindowActive(&box))
            qWarning("the box did not become active");
        // The focus is requested only after the box is shown and activation has been waited for.
        box.setFocus(Qt::OtherFocusReason);
    }

    Size size;
    // The box has no parent, so it is itself the shown, activated top-level window.
    LineBox box;
};

// Everything assistive technology is told about the box while it lives.
class AccessibleEvents {
public:
    // Clears the shared record and then installs Record as the observer. Since the record is
    // static and the destructor removes the observer, only one instance should live at a time.
    AccessibleEvents()
    {
        Recorded().clear();
        AccessibilityEvents::SetObserver(Record);
    }
    ~AccessibleEvents() { AccessibilityEvents::SetObserver(nullptr); }
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    // One recorded notification: its type, the position it reports, and the text it carries. The
    // text is empty for caret moves.
    struct Event {
        QAccessible::Event type;
        int position;
        QString text;
    };
    // A function-local static, shared by every instance. Tests read it while their
    // AccessibleEvents object is still alive.
    static std::vector<Event>& Recorded()
    {
        static std::vector<Event> events;
        return events;
    }

private:
    // Casts according to the event type. For TextUpdated it keeps the inserted (new) text. Types
    // other than the four handled are ignored.
    static void Record(QAccessibleEvent& event)
    {
        switch (event.type()) {
        case QAccessible::TextInserted: {
            auto& inserted = static_cast<QAccessibleTextInsertEvent&>(event);
            Recorded().push_back({event.type(), inserted.changePosition(), inserted.textInserted()});
            break;
        }
        case QAccessible::TextRemoved: {
            auto& removed = static_cast<QAccessibleTextRemoveEvent&>(event);
            Recorded().push_back({event.type(), removed.changePosition(), removed.textRemoved()});
            break;
        }
        case QAccessible::TextUpdated: {
            auto& updated = static_cast<QAccessibleTextUpdateEvent&>(event);
            Recorded().push_back({event.type(), updated.changePosition(), updated.textInserted()});
            break;
        }
        case QAccessible::TextCaretMoved:
            Recorded().push_back({event.type(), static_cast<QAccessibleTextCursorEvent&>(event).cursorPosition(), {}});
            break;
        default:
            break;
        }
    }
};

// Where two images of one size differ: the count of pixels and the rectangle
// around them; empty when they are alike.
QString Differences(const QImage& a, const QImage& b)
{
    // Images of different sizes are reported at once, without comparing pixels.
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    // Both images are converted to ARGB32 so that pixel values compare alike whatever format each
    // grab came in.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    QRect around;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            if (x.pixel(column, row) != y.pixel(column, row)) {
                ++count;
                // Grows the bounding rectangle one pixel at a time. For example, differences at
                // (3,2) and (5,7) give "2 pixels in 3,2 3x6".
                around |= QRect(column, row, 1, 1);
            }
    if (count == 0)
        return {};
    return QStringLiteral("%1 pixels in %2,%3 %4x%5")
        .arg(count)
        .arg(around.x())
        .arg(around.y())
        .arg(around.width())
        .arg(around.height());
}

// Keeps the rectangle of every paint event a widget receives.
class PaintWatcher : public QObject {
public:
    // The watcher keeps references, so the widget and the list must outlive it. It installs itself
    // on construction and removes itself on destruction.
    PaintWatcher(QWidget& widget, QList<QRect>& painted) : widget_(widget), painted_(painted)
    {
        widget_.installEventFilter(this);
    }
    ~PaintWatcher() override { widget_.removeEventFilter(this); }
    PaintWatcher(const PaintWatcher&) = delete;
    PaintWatcher& operator=(const PaintWatcher&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only paint events aimed at the watched widget are kept.
        if (watched == &widget_ && event->type() == QEvent::Paint)
            painted_.append(static_cast<QPaintEvent*>(event)->rect());
        // Returning false lets the widget still receive and handle each paint event.
        return false;
    }

private:
    QWidget& widget_;
    QList<QRect>& painted_;
};

// Adds two rows named "<name>, short" and "<name>, 4 million", with the size already streamed. The
// callback must then stream the remaining columns in the order they were declared.
void AddSizes(const char* name, const std::function<void(QTestData&)>& columns)
{
    columns(QTest::addRow("%s, short", name) << Size::Small);
    columns(QTest::addRow("%s, 4 million", name) << Size::Large);
}

}  // namespace

// Lets Size serve as a test-data column and be read with QFETCH.
Q_DECLARE_METATYPE(Size)

class LineBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any row of any test.
    void initTestCase();

    // Each *_data slot adds the rows for the slot of the same name, which Qt Test then runs once
    // per row.
    void editingKeys_data();
    void editingKeys();
    void readOnlyBoxOnlySelectsAndCopies_data();
    void readOnlyBoxOnlySelectsAndCopies();
    void mouseSelects_data();
    void mouseSelects();
    void middleButtonPastesTheSelection_data();
    void middleButtonPastesTheSelection();
    void inputMethodComposesAndCommits_data();
    void inputMethodComposesAndCommits();
    void inputMethodSeesABoundedStretch_data();
    void inputMethodSeesABoundedStretch();
    void dropInsertsOneLine_data();
    void dropInsertsOneLine();
    void contextMenuOffersTheUsualActions_data();
    void contextMenuOffersTheUsualActions();
    void cursorStaysInSight_data();
    void cursorStaysInSight();
    void blinkRepaintsOnlyTheCursor_data();
    void blinkRepaintsOnlyTheCursor();
    void rightToLeftTextStartsAtTheRight_data();
    void rightToLeftTextStartsAtTheRight();
    void assistiveTechnologyHearsOnlyTheChange_data();
    void assistiveTechnologyHearsOnlyTheChange();
    void accessibleTextAroundAnOffset_data();
    void accessibleTextAroundAnOffset();
    void everyKindOfBoxIsAnEditableText();
    void looksLikeALineEdit_data();
    void looksLikeALineEdit();
};

// Everything set up here stays in force for every later test, including the pixel comparison and
// the accessibility queries.
void LineBoxTest::initTestCase()
{
    ApplyWindowLook();
    // As the window does; the boxes themselves know nothing of it.
    LineBoxAccessible::Install();
}

// Both start and end use the marked notation of Parse and Describe.
void LineBoxTest::editingKeys_data()
{
    QTest::addColumn<Size>("size");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("end");

    // The start string is decoded as UTF-8 because some rows carry the surrogate pair U+1D11E.
    const auto row = [](const char* name, const char* start, const QStringList& actions, const QString& end) {
        AddSizes(name, [&](QTestData& data) { data << QString::fromUtf8(start) << actions << end; });
    };
    row("typing at the end", "~ ab|", {"text:cd"}, "~ abcd|");
    row("typing inside", "~ a|b", {"text:X"}, "~ aX|b");
    row("typing replaces the selection", "~ ^ab|", {"text:z"}, "~ z|");
    row("Backspace", "~ ab|", {"Backspace"}, "~ a|");
    row("Backspace at the start", "|~ ab", {"Backspace"}, "|~ ab");
    // U+1D11E is two UTF-16 units. A single Backspace must remove both.
    row("Backspace takes a surrogate pair whole", "~ a\U0001D11E|", {"Backspace"}, "~ a|");
    row("Delete", "~ |ab", {"Delete"}, "~ |b");
    row("Delete at the end", "~ ab|", {"Delete"}, "~ ab|");
    row("Delete takes a surrogate pair whole", "~ |\U0001D11Eb", {"Delete"}, "~ |b");
    row("Delete removes the selection", "~ ^ab|c", {"Delete"}, "~ |c");
    row("Left", "~ a|b", {"Left"}, "~ |ab");
    row("Right", "~ |ab", {"Right"}, "~ a|b");
    row("Right over a surrogate pair", "~ |\U0001D11Eb", {"Right"}, "~ \U0001D11E|b");
    row("Right at the end", "~ ab|", {"Right"}, "~ ab|");
    // Rows tagged "(X11 keys)" or "(Windows keys)" each run only on platforms with the matching
    // key conventions; editingKeys skips the rest.
    row("Right ends a selection at its end (X11 keys)", "~ |ab^c", {"Right"}, "~ ab|c");
    row("Left ends a selection at its start (X11 keys)", "~ ^ab|c", {"Left"}, "~ |abc");
    row("Right moves on from the cursor (Windows keys)", "~ |ab^c", {"Right"}, "~ a|bc");
    row("Left moves on from the cursor (Windows keys)", "~ ^ab|c", {"Left"}, "~ a|bc");
    row("Home", "~ ab|", {"Home"}, "|~ ab");
    row("End", "|~ ab", {"End"}, "~ ab|");
    // The anchor stays at the end while the cursor moves two characters left.
    row("Shift+Left twice", "~ ab|", {"Shift+Left", "Shift+Left"}, "~ |ab^");
    row("Shift+Right", "|ab ~", {"Shift+Right"}, "^a|b ~");
    row("Shift+Home", "~ ab|", {"Shift+Home"}, "|~ ab^");
    row("Shift+End", "|~ ab", {"Shift+End"}, "^~ ab|");
    // A word move skips the whole filler and the following space in one step.
    row("Ctrl+Right over the long word", "|~ cd", {"Ctrl+Right"}, "~ |cd");
    row("Ctrl+Left over the long word", "ab ~|", {"Ctrl+Left"}, "ab |~");
    row("Ctrl+Left twice", "~ cd|", {"Ctrl+Left", "Ctrl+Left"}, "|~ cd");
    row("Ctrl+Shift+Right", "|ab ~", {"Ctrl+Shift+Right"}, "^ab |~");
    row("Ctrl+Backspace", "~ ab cd|", {"Ctrl+Backspace"}, "~ ab |");
    row("Ctrl+Delete", "~ |ab cd", {"Ctrl+Delete"}, "~ |cd");
    row("Ctrl+A", "~ a|b", {"Ctrl+A"}, "^~ ab|");
    // Select-all followed by typing replaces the filler too, leaving just "z".
    row("Ctrl+A then typing", "~ a|b", {"Ctrl+A", "text:z"}, "z|");
    row("Ctrl+A then Backspace", "~ a|b", {"Ctrl+A", "Backspace"}, "|");
    // After the cut, Home moves the cursor to the start, and the paste puts "ab" before the
    // filler.
    row("cut and paste", "~ ^ab|", {"Ctrl+X", "Home", "Ctrl+V"}, "ab|~ ");
    row("copy and paste", "~ ^ab|", {"Ctrl+C", "End", "Ctrl+V"}, "~ abab|");
    // Line breaks and tabs in pasted text each become one space. A "\r\n" pair counts as one
    // break.
    row("paste makes one line", "~ |", {"paste:a\nb\r\nc\td"}, "~ a b c d|");
    // The pasted text has no 'x', so Describe never collapses it. The row checks that a long
    // insertion arrives whole.
    row("paste of a long line", "~ |", {"paste:" + QString(100000, u'y')}, "~ " + QString(100000, u'y') + "|");
    row("one key with several lines", "~ |", {"key:a\nb\tc"}, "~ a b c|");
    row("a lone line feed is no text", "~ a|", {"Ctrl+J"}, "~ a|");
    row("a lone tab is no text", "~ a|", {"key:\t"}, "~ a|");
    row("undo typing", "~ |", {"text:abc", "undo"}, "~ |");
    row("redo typing", "~ |", {"text:abc", "undo", "redo"}, "~ abc|");
    // Only the paste is undone. The 'b' typed earlier stays, and the cursor returns to where the
    // paste went in.
    row("undo a paste in one step", "~ a|", {"text:b", "Left", "paste:x\ny", "undo"}, "~ a|b");
    row("undo a burst of Backspaces in one step", "~ ab|", {"Backspace", "Backspace", "undo"}, "~ ab|");
    // A cursor move ends the typing group, so undo removes only the 'c' typed after it.
    row("undo typing after a cursor move", "~ |", {"text:ab", "Left", "Right", "text:c", "undo"}, "~ ab|");
    // Backspaces after typing form their own undo step, restoring "abc" without removing it.
    row("undo Backspaces after typing", "~ |", {"text:abc", "Backspace", "Backspace", "undo"}, "~ abc|");
    // Undoing a cut also restores the selection with its direction.
    row("undo a cut", "~ ^ab|", {"Ctrl+X", "undo"}, "~ ^ab|");
    row("nothing to undo", "~ a|", {"undo"}, "~ a|");
}

// Each key does what a line edit does, and costs the same at any length.
void LineBoxTest::editingKeys()
{
    // Arrows with a selection follow the platform's conventions, as a line
    // edit's do; only the X11 ones bind a key to deleting the whole line.
    const bool windowsKeys = QKeySequence::keyBindings(QKeySequence::DeleteCompleteLine).isEmpty();
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    if (tag.contains(QStringLiteral("(X11 keys)")) && windowsKeys)
        QSKIP("the platform follows the Windows conventions");
    if (tag.contains(QStringLiteral("(Windows keys)")) && !windowsKeys)
        QSKIP("the platform follows the X11 conventions");
    QFETCH(Size, size);
    QFETCH(QString, start);
    QFETCH(QStringList, actions);
    QFETCH(QString, end);
    ShownBox shown(size);
    Prepare(shown.box, Parse(start, size));
    for (const QString& action : actions) {
        Act(shown.box, action);
        // Stops on the first failed action so that later actions do not run on a box in an
        // unexpected state.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(Describe(shown.box, size), end);
}

void LineBoxTest::readOnlyBoxOnlySelectsAndCopies_data()
{
    QTest::addColumn<Size>("size");
    AddSizes("read-only", [](QTestData&) {});
}

void LineBoxTest::readOnlyBoxOnlySelectsAndCopies()
{
    QFETCH(Size, size);
    ShownBox shown(size);
    shown.box.setReadOnly(true);
    Prepare(shown.box, Parse(QStringLiteral("~ ab|"), size));
    const QString text = shown.box.text();
    // Every editing action is tried, including paste and undo. None may change the text.
    for (const char* action : {"text:xy", "Backspace", "Delete", "Ctrl+Backspace", "paste:z", "Ctrl+X", "undo"})
        Act(shown.box, QString::fromLatin1(action));
    QCOMPARE(shown.box.text(), text);
    // A read-only box turns off input-method input altogether.
    QVERIFY(!shown.box.testAttribute(Qt::WA_InputMethodEnabled));
    Act(shown.box, QStringLiteral("Ctrl+A"));
    QCOMPARE(shown.box.selectedText().size(), text.size());
    // The clipboard is cleared first, so a matching text afterwards can only have come from the
    // copy.
    QGuiApplication::clipboard()->clear();
    Act(shown.box, QStringLiteral("Ctrl+C"));
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    QMimeData dropped;
    dropped.setText(QStringLiteral("z"));
    // Sent straight to the box through QObject::event, with no drag session. A read-only box must
    // leave the drop unaccepted.
    QDropEvent drop(QPointF(4, 9), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(shown.box).event(&drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(shown.box.text(), text);
}

void LineBoxTest::mouseSelects_data()
{
    QTest::addColumn<Size>("size");
    AddSizes("mouse", [](QTestData&) {});
}

// A click places the cursor, Shift+click and a drag select, a double click
// selects the word and a triple click everything, in the stretch in sight.
void LineBoxTest::mouseSelects()
{
    QFETCH(Size, size);
    ShownBox shown(size);
    LineBox& box = shown.box;
    // With the cursor at the end, the box shows the end of the text, and the words must be laid
    // out there even after a four-million-character filler.
    const Marked marked = Parse(QStringLiteral("~ alpha beta|"), size);
    Prepare(box, marked);
    // "alpha beta" is ten characters, so alpha is the index of its 'a'. With Size::Small the text
    // is "xxxxx alpha beta", giving 6.
    const qsizetype alpha = marked.text.size() - 10;
    const QPoint inAlpha = box.characterRect(alpha + 2).center();
    // The top-left corner of the 'b' in "beta", moved four pixels down into the line. A click
    // there falls between the space and the 'b'.
    const QPoint beforeBeta = box.characterRect(alpha + 6).topLeft() + QPoint(0, 4);
    QVERIFY(box.rect().contains(inAlpha));

    // A click at the left edge of 'a' places the cursor before it with no selection.
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.characterRect(alpha).topLeft() + QPoint(0, 4));
    QCOMPARE(box.cursorPosition(), alpha);
    QVERIFY(!box.hasSelectedText());
    QTest::mouseClick(&box, Qt::LeftButton, Qt::ShiftModifier, beforeBeta);
    QCOMPARE(box.selectedText(), QStringLiteral("alpha "));

    QTest::mouseDClick(&box, Qt::LeftButton, {}, inAlpha);
    QCOMPARE(box.selectedText(), QStringLiteral("alpha"));
    // A third click after the double click, at the same point, selects the whole text, filler
    // included.
    QTest::mouseClick(&box, Qt::LeftButton, {}, inAlpha);
    QCOMPARE(box.selectedText().size(), marked.text.size());

    // A click well below the middle of the box, followed by a wait longer than the double-click
    // interval, so the next press starts a fresh click sequence instead of counting as a fourth
    // click.
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center() + QPoint(0, 100));
    QTest::qWait(QApplication::doubleClickInterval() + 10);
    // Press, move and release make a drag. It selects the same "alpha " that Shift+click did.
    QTest::mousePress(&box, Qt::LeftButton, {}, box.characterRect(alpha).topLeft() + QPoint(0, 4));
    QTest::mouseMove(&box, beforeBeta);
    QTest::mouseRelease(&box, Qt::LeftButton, {}, beforeBeta);
    QCOMPARE(box.selectedText(), QStringLiteral("alpha "));
}

void LineBoxTest::middleButtonPastesTheSelection_data()
{
    QTest::addColumn<Size>("size");
    AddSizes("middle button", [](QTestData&) {});
}

void LineBoxTest::middleButtonPastesTheSelection()
{
    QFETCH(Size, size);
    // Without a selection clipboard the middle button has nothing to paste.
    if (!QGuiApplication::clipboard()->supportsSelection())
        QSKIP("the platform has no selection clipboard");
    ShownBox shown(size);
    Prepare(shown.box, Parse(QStringLiteral("~ ab|"), size));
    // The selection clipboard holds two lines. The line break must become a space when pasted.
    QGuiApplication::clipboard()->setText(QStringLiteral("c\nd"), QClipboard::Selection);
    // Near the right edge of the box, past the text shown, so the insertion lands at the end. The
    // cursor then follows the inserted "c d".
    QTest::mouseClick(&shown.box, Qt::MiddleButton, {}, shown.box.rect().center() + QPoint(150, 0));
    QCOMPARE(Describe(shown.box, size), QStringLiteral("~ abc d|"));
}

void LineBoxTest::inputMethodComposesAndCommits_data()
{
    QTest::addColumn<Size>("size");
    AddSizes("input method", [](QTestData&) {});
}

// Composed text shows but is not text until committed; the commit is one
// line and one undo step; the input method sees a bounded stretch.
void LineBoxTest::inputMethodComposesAndCommits()
{
    QFETCH(Size, size);
    ShownBox shown(size);
    LineBox& box = shown.box;
    Prepare(box, Parse(QStringLiteral("~ a|b"), size));
    const QString before = box.text();
    // A preedit of "ka" with the input method's cursor placed after both of its characters.
    QInputMethodEvent composing(QStringLiteral("ka"), {{QInputMethodEvent::Cursor, 2, 1, {}}});
    QApplication::sendEvent(&box, &composing);
    // The preedit is not part of the text until it is committed.
    QCOMPARE(box.text(), before);
    // Forces a paint while the preedit is shown. Nothing is compared here.
    box.repaint();
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u304b\n\u304b"));
    QApplication::sendEvent(&box, &committed);
    QCOMPARE(Describe(box, size), QStringLiteral("~ a\u304b \u304b|b"));
    const QString surrounding = box.inputMethodQuery(Qt::ImSurroundingText).toString();
    const qsizetype cursor = box.inputMethodQuery(Qt::ImCursorPosition).toLongLong();
    // The surrounding text has its own origin, so the reported cursor indexes into it. The three
    // characters before it must be the committed ones, followed by the 'b'.
    QCOMPARE(surrounding.mid(cursor - 3, 4), QStringLiteral("\u304b \u304bb"));
    // The whole commit is one undo step.
    Act(box, QStringLiteral("undo"));
    QCOMPARE(box.text(), before);
}

void LineBoxTest::inputMethodSeesABoundedStretch_data()
{
    // The stretch runs from max(0, cursor-1000) to min(length, cursor+1000). For example, at
    // 3,999,001 it starts at 3,998,001 and stops at the end, 1,999 characters long.
    QTest::addColumn<qsizetype>("cursor");
    QTest::addColumn<qsizetype>("from");  // where the stretch the input method sees starts
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("at the start") << qsizetype(0) << qsizetype(0) << qsizetype(1000);
    QTest::newRow("just inside the reach") << qsizetype(1000) << qsizetype(0) << qsizetype(2000);
    // One character past the reach, the stretch's start moves off zero by one.
    QTest::newRow("just beyond the reach") << qsizetype(1001) << qsizetype(1) << qsizetype(2000);
    QTest::newRow("in the middle") << LargeFiller / 2 << LargeFiller / 2 - 1000 << qsizetype(2000);
    QTest::newRow("just inside the end") << LargeFiller - 1000 << LargeFiller - 2000 << qsizetype(2000);
    QTest::newRow("just beyond the end") << LargeFiller - 999 << LargeFiller - 1999 << qsizetype(1999);
    QTest::newRow("at the end") << LargeFiller << LargeFiller - 1000 << qsizetype(1000);
}

// However long the text, an input method is given the thousand characters on
// either side of the cursor, and positions within them.
void LineBoxTest::inputMethodSeesABoundedStretch()
{
    QFETCH(qsizetype, cursor);
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, size);
    // Never shown. An unshown box is enough for input-method queries.
    LineBox box;
    QString text(LargeFiller, u'x');
    // Every seventh character is a letter cycling through 19 values, so a stretch taken from the
    // wrong offset cannot match by chance, as a uniform run of 'x' would.
    for (qsizetype k = 0; k < text.size(); k += 7)
        text[k] = QChar(static_cast<char16_t>(u'a' + k % 19));
    box.setText(text);
    box.setCursorPosition(cursor);
    const QString surrounding = box.inputMethodQuery(Qt::ImSurroundingText).toString();
    QCOMPARE(surrounding.size(), size);
    QCOMPARE(surrounding, text.mid(from, size));
    // Both positions are relative to the stretch's start. The anchor equals the cursor because
    // nothing is selected.
    QCOMPARE(box.inputMethodQuery(Qt::ImCursorPosition).toLongLong(), cursor - from);
    QCOMPARE(box.inputMethodQuery(Qt::ImAnchorPosition).toLongLong(), cursor - from);
    QCOMPARE(box.inputMethodQuery(Qt::ImTextBeforeCursor).toString(), text.mid(from, cursor - from));
}

void LineBoxTest::dropInsertsOneLine_data()
{
    QTest::addColumn<Size>("size");
    AddSizes("drop", [](QTestData&) {});
}

void LineBoxTest::dropInsertsOneLine()
{
    QFETCH(Size, size);
    ShownBox shown(size);
    LineBox& box = shown.box;
    Prepare(box, Parse(QStringLiteral("~ ab|"), size));
    // The index of the final 'b'. The drop point is that character's top-left corner, moved four
    // pixels down into the line.
    const qsizetype b = box.text().size() - 1;
    QMimeData dropped;
    dropped.setText(QStringLiteral("c\r\nd"));
    // The dropped "c\r\nd" must be inserted as "c d" between 'a' and 'b', with the cursor after
    // it.
    QDropEvent drop(QPointF(box.characterRect(b).topLeft()) + QPointF(0, 4), Qt::CopyAction, &dropped, Qt::LeftButton,
                    Qt::NoModifier);
    // Sent straight to the box, as in the read-only test. This time the drop must be accepted.
    static_cast<QObject&>(box).event(&drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(Describe(box, size), QStringLiteral("~ ac d|b"));
    // As in a line edit, the cursor comes back where the text went in.
    Act(box, QStringLiteral("undo"));
    QCOMPARE(Describe(box, size), QStringLiteral("~ a|b"));
}

void LineBoxTest::contextMenuOffersTheUsualActions_data()
{
    QTest::addColumn<Size>("size");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QStringList>("actions");
    // Object names in menu order, separators left out. The read-only row has only a short size.
    const QStringList editable = {"edit-undo", "edit-redo", "edit-cut", "edit-copy", "edit-paste", "edit-delete",
                                  "select-all"};
    QTest::newRow("editable, short") << Size::Small << false << editable;
    QTest::newRow("editable, 4 million") << Size::Large << false << editable;
    QTest::newRow("read-only") << Size::Small << true << QStringList{"edit-copy", "select-all"};
}

void LineBoxTest::contextMenuOffersTheUsualActions()
{
    QFETCH(Size, size);
    QFETCH(bool, readOnly);
    QFETCH(QStringList, actions);
    ShownBox shown(size);
    LineBox& box = shown.box;
    box.setReadOnly(readOnly);
    Prepare(box, Parse(QStringLiteral("~ ^ab|"), size));
    // The clipboard holds two lines, which enables Paste and must be inserted as "p q".
    QGuiApplication::clipboard()->setText(QStringLiteral("p\nq"));
    // Owns the menu, so it is deleted when this slot returns.
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList names;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            names << action->objectName();
    QCOMPARE(names, actions);
    if (readOnly)
        return;
    // Pasting over the selected "ab" replaces it.
    menu->findChild<QAction*>(QStringLiteral("edit-paste"))->trigger();
    QCOMPARE(Describe(box, size), QStringLiteral("~ p q|"));
    // A fresh menu is built to read the action states after the paste.
    std::unique_ptr<QMenu> again(box.createStandardContextMenu());
    QVERIFY(again->findChild<QAction*>(QStringLiteral("edit-undo"))->isEnabled());
    // Cut is disabled because nothing is selected after the paste.
    QVERIFY(!again->findChild<QAction*>(QStringLiteral("edit-cut"))->isEnabled());
    // Undo restores both "ab" and its selection.
    again->findChild<QAction*>(QStringLiteral("edit-undo"))->trigger();
    QCOMPARE(Describe(box, size), QStringLiteral("~ ^ab|"));
}

void LineBoxTest::cursorStaysInSight_data()
{
    QTest::addColumn<Size>("size");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("end");
    // Every start text holds two fillers, so in the large rows the cursor travels across eight
    // million characters.
    const auto row = [](const char* name, const char* start, const char* action, const char* end) {
        AddSizes(name, [&](QTestData& data) {
            data << QString::fromLatin1(start) << QString::fromLatin1(action) << QString::fromLatin1(end);
        });
    };
    row("after typing", "~ ~ ab|", "text:z", "~ ~ abz|");
    row("after Home", "~ ~ ab|", "Home", "|~ ~ ab");
    row("after End", "|~ ~ ab", "End", "~ ~ ab|");
    row("after Ctrl+Left", "~ ~ ab|", "Ctrl+Left", "~ ~ |ab");
    // Ctrl+Left from the end lands at the start of the second filler, four million characters back
    // in the large row.
    row("after Ctrl+Left over a long word", "~ ~|", "Ctrl+Left", "~ |~");
    row("after Backspace at the end", "~ ~ ab|", "Backspace", "~ ~ a|");
}

// Wherever the cursor goes, the box scrolls to show it.
void LineBoxTest::cursorStaysInSight()
{
    QFETCH(Size, size);
    QFETCH(QString, start);
    QFETCH(QString, action);
    QFETCH(QString, end);
    ShownBox shown(size);
    LineBox& box = shown.box;
    Prepare(box, Parse(start, size));
    Act(box, action);
    QCOMPARE(Describe(box, size), end);
    // At the end of the text no character sits at the cursor, so the last character is used
    // instead. For example, after End the 'b' must be shown.
    const qsizetype expected = Parse(end, size).cursor;
    const qsizetype shownCharacter = std::min(expected, box.text().size() - 1);
    const QRect character = box.characterRect(shownCharacter);
    // The character must have a non-empty rectangle whose centre lies inside the box.
    QVERIFY2(!character.isEmpty() && box.rect().contains(character.center()), qPrintable(action));
}

void LineBoxTest::blinkRepaintsOnlyTheCursor_data()
{
    QTest::addColumn<Size>("size");
    AddSizes("blink", [](QTestData&) {});
}

// Between keys the cursor blinks, and each blink repaints a few pixels'
// width around it, nothing more.
void LineBoxTest::blinkRepaintsOnlyTheCursor()
{
    QFETCH(Size, size);
    // A flash time of zero or less means the cursor never blinks, so there would be nothing to
    // watch.
    if (QGuiApplication::styleHints()->cursorFlashTime() <= 0)
        QSKIP("the platform's cursor does not blink");
    ShownBox shown(size);
    LineBox& box = shown.box;
    Prepare(box, Parse(QStringLiteral("~ a|b"), size));
    // Handles the paints caused by showing and preparing before the watcher starts collecting.
    QCoreApplication::processEvents();
    QList<QRect> painted;
    PaintWatcher watcher(box, painted);
    // Waits up to three flash periods for at least two paints, which is one blink on and one off.
    QTRY_VERIFY_WITH_TIMEOUT(painted.size() >= 2, 3 * QGuiApplication::styleHints()->cursorFlashTime());
    const int cursorX = box.characterRect(box.cursorPosition()).left();
    for (const QRect& r : painted) {
        // Every collected paint must be at most 12 pixels wide and must cover the cursor's column.
        QVERIFY2(r.width() <= 12, qPrintable(QStringLiteral("%1 pixels wide").arg(r.width())));
        QVERIFY(r.left() <= cursorX && r.right() >= cursorX);
    }
}

void LineBoxTest::rightToLeftTextStartsAtTheRight_data()
{
    QTest::addColumn<Size>("size");
    AddSizes("Hebrew", [](QTestData&) {});
}

// A text that starts right-to-left starts at the box's right edge and runs
// leftwards; at its end, the end is at the left.
void LineBoxTest::rightToLeftTextStartsAtTheRight()
{
    QFETCH(Size, size);
    ShownBox shown(size);
    LineBox& box = shown.box;
    // A four-letter word and a space: five characters. Repeating it 800,000 times gives four
    // million characters, the same as LargeFiller.
    const QString word = QStringLiteral("\u05e9\u05dc\u05d5\u05dd ");
    const QString text = word.repeated(size == Size::Small ? 2 : 800'000);
    box.setText(text);
    box.setCursorPosition(0);
    const QRect first = box.characterRect(0);
    const QRect second = box.characterRect(1);
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    // With the cursor at 0, the first character must end within ten pixels of the box's right
    // edge.
    QVERIFY(first.right() > box.width() - 10);
    QVERIFY(second.center().x() < first.center().x());
    Act(box, QStringLiteral("End"));
    // text.size()-2 is the final letter; the very last character is the trailing space.
    const QRect last = box.characterRect(text.size() - 2);
    QVERIFY(!last.isEmpty());
    // Only the long text must end near the left edge after End. The short one need not reach it.
    if (size == Size::Large)
        QVERIFY(last.left() < 10);
    // Left moves on in the text, as it reads.
    Act(box, QStringLiteral("Home"));
    // After Home, Left moves from position 0 to 1, forward in the text.
    Act(box, QStringLiteral("Left"));
    QCOMPARE(box.cursorPosition(), 1);
}

void LineBoxTest::assistiveTechnologyHearsOnlyTheChange_data()
{
    QTest::addColumn<Size>("size");
    QTest::addColumn<QString>("action");
    // Counts back from the text length before the action. For example, Backspace on "~ ab|"
    // removes "b" at length-1, and a paste over the selected "ab" reports length-2.
    QTest::addColumn<int>("removedFromEnd");  // where the event says, from the end before; -1: no such event
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("inserted");
    const auto row = [](const char* name, const char* action, int at, const char* removed, const char* inserted) {
        AddSizes(name, [&](QTestData& data) {
            data << QString::fromLatin1(action) << at << QString::fromLatin1(removed) << QString::fromLatin1(inserted);
        });
    };
    row("typing", "text:c", 0, "", "c");
    row("Backspace", "Backspace", 1, "b", "");
    row("paste over the selection", "paste:x\ny", 2, "ab", "x y");
    row("undo", "undo", -1, "", "");
}

// A change tells assistive technology where it was and what went and came,
// never the whole text.
void LineBoxTest::assistiveTechnologyHearsOnlyTheChange()
{
    QFETCH(Size, size);
    QFETCH(QString, action);
    QFETCH(int, removedFromEnd);
    QFETCH(QString, removed);
    QFETCH(QString, inserted);
    ShownBox shown(size);
    LineBox& box = shown.box;
    // Checks that the box has an accessible interface before anything is recorded.
    QVERIFY(QAccessible::queryAccessibleInterface(&box));
    // Paste rows start with "ab" selected, so the paste replaces them. The other rows start with
    // the cursor at the end.
    Prepare(box, Parse(action.startsWith(QStringLiteral("paste")) ? QStringLiteral("~ ^ab|") : QStringLiteral("~ ab|"), size));
    // For the undo row, a 'q' is typed first so that undo has exactly one character to remove.
    if (action == QStringLiteral("undo"))
        Act(box, QStringLiteral("text:q"));
    // Measured after the setup typing, so the expected positions count back from the text the
    // action sees.
    const qsizetype length = box.text().size();
    // Recording starts here, after the setup, so only the events caused by the action are checked.
    AccessibleEvents events;
    Act(box, action);
    QString heardRemoved, heardInserted;
    for (const AccessibleEvents::Event& event : AccessibleEvents::Recorded()) {
        QVERIFY2(event.type != QAccessible::TextUpdated, "the whole text was sent");
        // Every event's text stays under ten characters, so the filler is never sent.
        QVERIFY(event.text.size() < 10);
        if (event.type == QAccessible::TextRemoved) {
            heardRemoved += event.text;
            if (removedFromEnd >= 0)
                QCOMPARE(event.position, static_cast<int>(length - removedFromEnd));
        }
        if (event.type == QAccessible::TextInserted) {
            heardInserted += event.text;
            if (removedFromEnd >= 0)
                QCOMPARE(event.position, static_cast<int>(length - removedFromEnd));
        }
    }
    // For undo, only the removal of 'q' is checked, not positions or insertions.
    if (action == QStringLiteral("undo")) {
        QCOMPARE(heardRemoved, QStringLiteral("q"));
        return;
    }
    QCOMPARE(heardRemoved, removed);
    QCOMPARE(heardInserted, inserted);
}

void LineBoxTest::accessibleTextAroundAnOffset_data()
{
    QTest::addColumn<Size>("size");
    AddSizes("text interface", [](QTestData&) {});
}

void LineBoxTest::accessibleTextAroundAnOffset()
{
    QFETCH(Size, size);
    ShownBox shown(size);
    LineBox& box = shown.box;
    Prepare(box, Parse(QStringLiteral("~ alpha beta|"), size));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QAccessibleTextInterface* text = accessible->textInterface();
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    QVERIFY(text && editable);
    // With the cursor at the end, the cursor position and character count must both equal the
    // length.
    const int length = static_cast<int>(box.text().size());
    QCOMPARE(text->characterCount(), length);
    QCOMPARE(text->cursorPosition(), length);
    int start = 0, end = 0;
    // length-8 is the 'p' in "alpha". Its word starts at length-10.
    QCOMPARE(text->textAtOffset(length - 8, QAccessible::WordBoundary, &start, &end), QStringLiteral("alpha"));
    QCOMPARE(start, length - 10);
    QCOMPARE(text->textAtOffset(length - 2, QAccessible::CharBoundary, &start, &end), QStringLiteral("t"));
    // The space between the words counts as a segment of its own at word boundaries, both after
    // "alpha" and before the 'e' in "beta".
    QCOMPARE(text->textAfterOffset(length - 8, QAccessible::WordBoundary, &start, &end), QStringLiteral(" "));
    QCOMPARE(text->textBeforeOffset(length - 3, QAccessible::WordBoundary, &start, &end), QStringLiteral(" "));
    QCOMPARE(text->text(length - 4, length), QStringLiteral("beta"));
    const QRect character = text->characterRect(length - 1);
    QVERIFY(!character.isEmpty());
    // The centre of the last character's rectangle must map back to that character's offset.
    QCOMPARE(text->offsetAtPoint(character.center()), length - 1);
    // Sets selection number 0 to cover "beta".
    text->setSelection(0, length - 4, length);
    QCOMPARE(box.selectedText(), QStringLiteral("beta"));
    // The line feed in the replacement must become a space, giving "gam ma".
    editable->replaceText(length - 4, length, QStringLiteral("gam\nma"));
    QCOMPARE(box.text().right(12), QStringLiteral("alpha gam ma"));
    // The accessible state must follow the box, reporting read-only and not editable.
    box.setReadOnly(true);
    QVERIFY(accessible->state().readOnly);
    QVERIFY(!accessible->state().editable);
}

// The Enter-handling kind too: assistive technology finds the text
// interfaces on each.
void LineBoxTest::everyKindOfBoxIsAnEditableText()
{
    // Both widgets are queried unshown.
    InputBox input(QStringLiteral("6"), nullptr);
    LineBox output;
    output.setReadOnly(true);
    for (QWidget* box : {static_cast<QWidget*>(&input), static_cast<QWidget*>(&output)}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QVERIFY(accessible->textInterface());
        QVERIFY(accessible->editableTextInterface());
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(&input)->textInterface()->characterCount(), 1);
    QVERIFY(QAccessible::queryAccessibleInterface(&output)->state().readOnly);
}

void LineBoxTest::looksLikeALineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("selected");
    // Text rows other than "empty" are non-empty. The "selected" row is the only one that selects,
    // and it also has the focus.
    const QString data = QStringLiteral("Bold__ Link__ Italic Link__ Italic Link__ Italic Underl Bold__");
    QTest::newRow("starting data") << data << false << false << false;
    QTest::newRow("with the focus") << data << true << false << false;
    QTest::newRow("read-only") << data << false << true << false;
    QTest::newRow("selected") << data << true << false << true;
    QTest::newRow("empty") << QString() << false << false << false;
    QTest::newRow("right to left") << QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd") << false
                                   << false << false;
    QTest::newRow("mixed directions") << QStringLiteral("abc \u05e9\u05dc\u05d5\u05dd 123 def") << false << false
                                      << false;
}

// Pixel for pixel what the line edit it replaces shows, in the window's look
// and a box's size, with the cursor hidden (its blink is timing).
void LineBoxTest::looksLikeALineEdit()
{
    QFETCH(QString, text);
    QFETCH(bool, focused);
    QFETCH(bool, readOnly);
    QFETCH(bool, selected);
    // Both widgets share one window and one look. They are placed 26 pixels apart vertically, at
    // the same size as ShownBox.
    QWidget window;
    window.resize(320, 60);
    auto* edit = new QLineEdit(text, &window);
    auto* box = new LineBox(text, &window);
    edit->setGeometry(4, 4, 305, 19);
    box->setGeometry(4, 30, 305, 19);
    // Holds the focus when neither should.
    auto* elsewhere = new QWidget(&window);
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    elsewhere->setGeometry(0, 55, 5, 5);
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(box)})
        w->setProperty("readOnly", readOnly);
    // Both cursors start at position 0 before the window is shown.
    edit->setCursorPosition(0);
    box->setCursorPosition(0);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Each grab first moves the focus to the grabbed widget or to elsewhere, then applies the
    // selection to both widgets.
    const auto grab = [focused, selected, elsewhere, edit, box](QWidget* w) {
        (focused ? w : elsewhere)->setFocus(Qt::OtherFocusReason);
        // Selected after the focus came, which takes a line edit's selection away.
        if (selected) {
            edit->setSelection(0, 4);
            box->setSelection(0, 4);
        }
        // Both hide the cursor without the focus.
        QImage image = w->grab().toImage();
        return image;
    };
    if (!focused) {
        // Without the focus the whole grabs must match pixel for pixel.
        QCOMPARE(Differences(grab(box), grab(edit)), QString());
        return;
    }
    // With the focus, compare the frames and the text left of the cursor's column.
    const QImage boxImage = grab(box);
    const QImage editImage = grab(edit);
    // The sizes are compared before cropping so that a size mismatch is reported as such.
    QCOMPARE(boxImage.size(), editImage.size());
    // The five leftmost pixel columns of each grab are dropped, and everything to their right must
    // match.
    QCOMPARE(Differences(boxImage.copy(5, 0, boxImage.width() - 5, boxImage.height()),
                         editImage.copy(5, 0, editImage.width() - 5, editImage.height())),
             QString());
}

// Creates the application and runs every slot, once for each data row.
QTEST_MAIN(LineBoxTest)
#include "LineBoxTest.moc"
