// The one-line box against the line edit everyone knows: a real QLineEdit and
// a LineBox get the very same events (keys with modifiers, clicks, drags,
// input-method events, clipboard contents, calls from code), and after every
// step both must agree on the text, the cursor, the selection, whether undo
// and redo are available, both clipboards, and what assistive technology
// reads (caret, selection, text at each offset by character, word and line).
// The differences allowed are those of IntendedDifferences.h, no other.
//
// Scripted scenes run over texts that matter (codes, punctuation, a surrogate
// pair, combining marks, Hebrew, Arabic, Latin with a Hebrew run, Hebrew with
// digits); random sequences from fixed seeds follow (more with the
// environment variable QUORREL_ORACLE_STEPS). Offscreen there is no
// selection clipboard; under Xvfb with -platform xcb the same scenes also
// compare X11 PRIMARY.

#include "IntendedDifferences.h"

#include "linebox/LineBox.h"
#include "linebox/LineBoxAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBoundaryFinder>

#include <functional>
#include <memory>
#include <vector>

namespace {

// What one widget shows after a step.
struct State {
    QString text;
    qsizetype cursor = 0;
    qsizetype selectionStart = 0;
    QString selected;
    bool undo = false;
    bool redo = false;
    QString clipboard;
    QString primary;
    int accessibleCursor = 0;
    QString accessibleSelection;
    QString accessibleUnits;
    // The line edit reported a selection from -1: what follows depends on it.
    bool selectionFault = false;

    bool operator==(const State&) const = default;
};

QString Escaped(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// The fields in which two states differ, each with both values.
QString Differences(const State& lineEdit, const State& box)
{
    QStringList out;
    const auto field = [&out](const char* name, const QString& a, const QString& b) {
        if (a != b)
            out << QStringLiteral("%1: line edit \"%2\", box \"%3\"").arg(QLatin1String(name), Escaped(a), Escaped(b));
    };
    field("text", lineEdit.text, box.text);
    field("cursor", QString::number(lineEdit.cursor), QString::number(box.cursor));
    field("selection start", QString::number(lineEdit.selectionStart), QString::number(box.selectionStart));
    field("selected", lineEdit.selected, box.selected);
    field("undo", QString::number(lineEdit.undo), QString::number(box.undo));
    field("redo", QString::number(lineEdit.redo), QString::number(box.redo));
    field("clipboard", lineEdit.clipboard, box.clipboard);
    field("primary", lineEdit.primary, box.primary);
    field("accessible cursor", QString::number(lineEdit.accessibleCursor), QString::number(box.accessibleCursor));
    field("accessible selection", lineEdit.accessibleSelection, box.accessibleSelection);
    field("accessible units", lineEdit.accessibleUnits, box.accessibleUnits);
    return out.join(QStringLiteral("; "));
}

// Whether a line edit's accessible word search returns at `offset`: it
// walks back to a word's edge and, finding none at the text's start (a text
// that starts with spaces or punctuation), or starting at the end, never
// stops (IntendedDifferences[WordSearchReturns]).
bool WordSearchReturns(const QString& text, int offset)
{
    if (offset >= text.size())
        return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(offset);
    const auto edge = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
    do {
        if (finder.boundaryReasons() & edge)
            return true;
    } while (finder.toPreviousBoundary() > 0);
    return finder.position() >= 0 && (finder.boundaryReasons() & edge);
}

// The accessible text interface's answers at every offset: character, word
// and line around it, the word where a line edit's search returns.
QString AccessibleUnits(QAccessibleTextInterface& accessible, const QString& text)
{
    QString units;
    for (int offset = 0; offset < text.size(); ++offset) {
        for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::LineBoundary}) {
            if (boundary == QAccessible::WordBoundary && !WordSearchReturns(text, offset)) {
                units += QStringLiteral("- ");
                continue;
            }
            int start = -2;
            int end = -2;
            accessible.textAtOffset(offset, boundary, &start, &end);
            units += QStringLiteral("%1-%2 ").arg(start).arg(end);
        }
        units += u'|';
    }
    return units;
}

template <class Edit>
State Observe(Edit& edit)
{
    State state;
    state.text = edit.text();
    state.cursor = edit.cursorPosition();
    state.selected = edit.selectedText();
    state.selectionStart = edit.hasSelectedText() ? edit.selectionStart() : state.cursor;
    if (state.selectionStart < 0) {
        state.selectionFault = true;
        // IntendedDifferences[NoSelectionFromMinusOne]: read as no selection,
        // where assistive technology too is told of none.
        state.selected.clear();
        state.selectionStart = state.cursor;
    }
    state.undo = edit.isUndoAvailable();
    state.redo = edit.isRedoAvailable();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The line edit got its clipboards' text as one line
    // (IntendedDifferences[OneLine]); so are both read.
    state.clipboard = AsOneLine(clipboard->text());
    if (clipboard->supportsSelection())
        state.primary = AsOneLine(clipboard->text(QClipboard::Selection));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&edit);
    if (QAccessibleTextInterface* text = accessible ? accessible->textInterface() : nullptr) {
        state.accessibleCursor = text->cursorPosition();
        for (int k = 0; k < text->selectionCount(); ++k) {
            int start = 0;
            int end = 0;
            text->selection(k, &start, &end);
            if (start >= 0)  // IntendedDifferences[NoSelectionFromMinusOne]
                state.accessibleSelection += QStringLiteral("%1-%2 ").arg(start).arg(end);
        }
        state.accessibleUnits = AccessibleUnits(*text, state.text);
    }
    return state;
}

// One step, as the scenes write it, "verb:argument":
//   key:Shift+Left       a key with its modifiers (QKeySequence's text);
//   key:DirectionL/R     the direction keys, which have no text form;
//   type:abc             each character (each surrogate pair) as a key;
//   click:X, dclick:X, tclick:X, shiftclick:X, middle:X   at X pixels from the left;
//   drag:X1:X2           press, move and release;
//   dragout:X1:X2:DY     the same, released DY pixels below the middle;
//   clipboard:T, primary:T   the clipboards' new text;
//   commit:T, preedit:T  input-method events;
//   insert:T, clear, select:A:N, setText:T, readOnly:0/1   calls from code.
struct Step {
    QString verb;
    QStringList arguments;
};

Step Parse(const QString& step)
{
    const qsizetype colon = step.indexOf(u':');
    if (colon < 0)
        return {step, {}};
    const QString verb = step.left(colon);
    const QString rest = step.mid(colon + 1);
    if (verb == u"drag" || verb == u"dragout" || verb == u"select")
        return {verb, rest.split(u':')};
    return {verb, {rest}};
}

// Text the user brings in as the line edit should get it for the comparison:
// the one difference in what is inserted is IntendedDifferences[OneLine].
QString ForLineEdit(const QString& text, bool isLineEdit)
{
    return isLineEdit ? AsOneLine(text) : text;
}

template <class Edit>
void Perform(Edit& edit, const QString& stepText)
{
    constexpr bool isLineEdit = std::is_same_v<Edit, QLineEdit>;
    const Step step = Parse(stepText);
    const QString argument = step.arguments.value(0);
    const int y = edit.height() / 2;
    const auto at = [y](const QString& x) { return QPoint(x.toInt(), y); };
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A line edit scrolls its text only as it paints; a person sees it
    // painted before clicking.
    if (step.verb.endsWith(u"click") || step.verb == u"middle" || step.verb.startsWith(u"drag"))
        edit.repaint();
    if (step.verb == u"key") {
        if (argument == u"DirectionL" || argument == u"DirectionR") {
            QTest::keyClick(&edit, argument == u"DirectionL" ? Qt::Key_Direction_L : Qt::Key_Direction_R);
            return;
        }
        const QKeySequence keys = QKeySequence::fromString(argument);
        QVERIFY2(keys.count() == 1, qPrintable(argument));
        QTest::keyClick(&edit, keys[0].key(), keys[0].keyboardModifiers());
    } else if (step.verb == u"type") {
        for (qsizetype k = 0; k < argument.size(); ++k) {
            const qsizetype n = argument.at(k).isHighSurrogate() && k + 1 < argument.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, argument.mid(k, n), Qt::NoModifier);
            k += n - 1;
        }
    } else if (step.verb == u"click") {
        QTest::mouseClick(&edit, Qt::LeftButton, {}, at(argument));
    } else if (step.verb == u"shiftclick") {
        QTest::mouseClick(&edit, Qt::LeftButton, Qt::ShiftModifier, at(argument));
    } else if (step.verb == u"dclick") {
        QTest::mouseDClick(&edit, Qt::LeftButton, {}, at(argument));
    } else if (step.verb == u"tclick") {
        QTest::mouseDClick(&edit, Qt::LeftButton, {}, at(argument));
        QTest::mouseClick(&edit, Qt::LeftButton, {}, at(argument));
    } else if (step.verb == u"middle") {
        QTest::mouseClick(&edit, Qt::MiddleButton, {}, at(argument));
    } else if (step.verb == u"drag") {
        QTest::mousePress(&edit, Qt::LeftButton, {}, at(step.arguments.value(0)));
        QTest::mouseMove(&edit, at(step.arguments.value(1)));
        QTest::mouseRelease(&edit, Qt::LeftButton, {}, at(step.arguments.value(1)));
    } else if (step.verb == u"dragout") {
        // From X1 to X2, ending DY pixels below (or above) the box's middle.
        QTest::mousePress(&edit, Qt::LeftButton, {}, at(step.arguments.value(0)));
        const QPoint end(step.arguments.value(1).toInt(), y + step.arguments.value(2).toInt());
        QTest::mouseMove(&edit, end);
        QTest::mouseRelease(&edit, Qt::LeftButton, {}, end);
    } else if (step.verb == u"clipboard") {
        clipboard->setText(ForLineEdit(argument, isLineEdit));
    } else if (step.verb == u"primary") {
        if (clipboard->supportsSelection())
            clipboard->setText(ForLineEdit(argument, isLineEdit), QClipboard::Selection);
    } else if (step.verb == u"commit") {
        QInputMethodEvent event;
        event.setCommitString(ForLineEdit(argument, isLineEdit));
        QApplication::sendEvent(&edit, &event);
    } else if (step.verb == u"preedit") {
        QInputMethodEvent event(argument, {{QInputMethodEvent::Cursor, static_cast<int>(argument.size()), 1, {}}});
        QApplication::sendEvent(&edit, &event);
    } else if (step.verb == u"insert") {
        edit.insert(ForLineEdit(argument, isLineEdit));
    } else if (step.verb == u"clear") {
        edit.clear();
    } else if (step.verb == u"select") {
        const int start = step.arguments.value(0).toInt();
        const int length = step.arguments.value(1).toInt();
        if constexpr (isLineEdit)
            edit.setSelection(start, length);
        else
            edit.setSelection(start, start + length);
    } else if (step.verb == u"setText") {
        edit.setText(argument);
    } else if (step.verb == u"readOnly") {
        edit.setReadOnly(argument == u"1");
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + stepText));
    }
}

// A window with one widget in it, shown, active and with the focus, in
// the width of a narrow box.
template <class Edit>
struct Shown {
    Shown()
    {
        window.resize(220, 40);
        edit = new Edit(&window);
        // The box drags its selection; so may the line edit.
        if constexpr (std::is_same_v<Edit, QLineEdit>)
            edit->setDragEnabled(true);
        edit->setGeometry(10, 8, 200, edit->sizeHint().height());
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the window did not become active");
        edit->setFocus(Qt::OtherFocusReason);
    }
    QWidget window;
    Edit* edit = nullptr;
};

// The states after preparing and after each step, for one kind of widget.
template <class Edit>
std::vector<State> Run(const QString& text, const QStringList& steps)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("clip"));
    if (clipboard->supportsSelection())
        clipboard->setText(QStringLiteral("primary"), QClipboard::Selection);
    Shown<Edit> shown;
    shown.edit->setText(text);
    shown.edit->setCursorPosition(0);
    std::vector<State> states{Observe(*shown.edit)};
    for (const QString& step : steps) {
        Perform(*shown.edit, step);
        if (QTest::currentTestFailed())
            break;
        states.push_back(Observe(*shown.edit));
    }
    return states;
}

// Runs the steps on both widgets and fails at the first step after which
// they differ, naming it and what differs.
void Compare(const QString& text, const QStringList& steps)
{
    const std::vector<State> lineEdit = Run<QLineEdit>(text, steps);
    if (QTest::currentTestFailed())
        return;
    const std::vector<State> box = Run<LineBox>(text, steps);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(box.size(), lineEdit.size());
    for (std::size_t k = 0; k < box.size(); ++k) {
        State expected = lineEdit[k];
        expected.selectionFault = false;
        // IntendedDifferences[NoSelectionFromMinusOne]: the line edit also
        // offers its faulty selection to other programs.
        if (lineEdit[k].selectionFault)
            expected.primary = box[k].primary;
        if (box[k] == expected) {
            // IntendedDifferences[NoSelectionFromMinusOne]: past the line
            // edit's fault the two go their own ways.
            if (lineEdit[k].selectionFault)
                return;
            continue;
        }
        const QString where = k == 0 ? QStringLiteral("before the first step")
                                     : QStringLiteral("after step %1 (%2) of [%3]")
                                           .arg(k)
                                           .arg(Escaped(steps[qsizetype(k) - 1]),
                                                Escaped(steps.mid(0, qsizetype(k)).join(u", ")));
        QFAIL(qPrintable(where + QStringLiteral(": ") + Differences(expected, box[k])));
    }
}

struct Text {
    const char* name;
    QString text;
};

const std::vector<Text>& Texts()
{
    static const std::vector<Text> texts = {
        {"codes", QStringLiteral("AB12 CD34 EF56 GH78")},
        {"punctuation", QStringLiteral("well, it's (mostly) fine.")},
        {"surrogate pair", QString::fromUtf8("a\xF0\x9D\x84\x9E" "b \xF0\x9F\x98\x80" "cd")},
        {"combining marks", QString::fromUtf8("e\xCC\x81t\xCC\xA3\xCC\x81 cafe\xCC\x81 x")},
        {"Hebrew", QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D")},
        {"Arabic", QString::fromUtf8("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD9\x83\xD9\x85")},
        {"Latin with a Hebrew run",
         QString::fromUtf8("abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D def")},
        {"Hebrew with digits", QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 12345 \xD7\xA2\xD7\x95")},
    };
    return texts;
}

struct Scene {
    const char* name;
    QStringList steps;
};

const std::vector<Scene>& Scenes()
{
    static const std::vector<Scene> scenes = {
        {"typing, undo and redo", {"key:End", "type:xy", "key:Ctrl+Z", "key:Ctrl+Shift+Z"}},
        {"a burst of Backspaces is one step",
         {"key:End", "key:Backspace", "key:Backspace", "key:Backspace", "key:Backspace", "key:Ctrl+Z", "key:Ctrl+Z"}},
        {"a burst of Deletes is one step",
         {"key:Delete", "key:Delete", "key:Delete", "key:Ctrl+Z", "key:Ctrl+Shift+Z"}},
        {"a cursor move ends the step",
         {"key:End", "type:ab", "key:Left", "key:Right", "type:c", "key:Ctrl+Z", "key:Ctrl+Z"}},
        {"redo puts the cursor back",
         {"key:End", "type:ab", "key:Left", "type:c", "key:Ctrl+Z", "key:Ctrl+Z", "key:Ctrl+Shift+Z",
          "key:Ctrl+Shift+Z"}},
        {"typing then Backspace",
         {"key:End", "type:abc", "key:Backspace", "key:Backspace", "type:d", "key:Ctrl+Z", "key:Ctrl+Z"}},
        {"selecting by keys",
         {"key:Shift+Right", "key:Shift+Right", "key:Shift+Right", "key:Ctrl+Shift+Right", "key:Shift+End",
          "key:Shift+Home", "key:Ctrl+A"}},
        {"typing over a selection",
         {"key:Right", "key:Ctrl+Shift+Right", "type:ZY", "key:Ctrl+Z", "key:Ctrl+Shift+Z"}},
        {"a selection deleted, then Backspace",
         {"key:End", "key:Shift+Left", "key:Shift+Left", "key:Delete", "key:Backspace", "key:Ctrl+Z"}},
        {"cut, copy and paste",
         {"key:Ctrl+A", "key:Ctrl+C", "key:End", "key:Ctrl+V", "key:Home", "key:Shift+Right", "key:Shift+Right",
          "key:Ctrl+X", "key:Ctrl+Z", "key:Ctrl+Z"}},
        {"word moves and deletes",
         {"key:Ctrl+Right", "key:Ctrl+Right", "key:Ctrl+Right", "key:Ctrl+Left", "key:Ctrl+Backspace",
          "key:Ctrl+Delete", "key:Ctrl+Z", "key:Ctrl+Z"}},
        {"Ctrl+K", {"key:Right", "key:Right", "key:Ctrl+K", "key:Ctrl+Z", "key:End", "key:Ctrl+V"}},
        {"Ctrl+U", {"key:Right", "key:Ctrl+U", "key:Ctrl+Z", "key:Ctrl+V"}},
        {"Alt+Backspace", {"key:End", "key:Alt+Backspace", "key:Alt+Backspace", "key:Ctrl+Z"}},
        {"Ctrl+Shift+Insert", {"primary:pri", "key:End", "key:Ctrl+Shift+Insert"}},
        {"arrows with a selection",
         {"key:Shift+Right", "key:Shift+Right", "key:Right", "key:Shift+Left", "key:Left", "key:Ctrl+A", "key:Left",
          "key:Ctrl+A", "key:Right", "key:End", "key:Shift+Left", "key:Shift+Left", "key:Right"}},
        {"direction keys",
         {"key:DirectionR", "key:Right", "key:Right", "key:Shift+Right", "key:DirectionL", "key:Left", "key:Ctrl+Right"}},
        {"clicks", {"click:30", "click:70", "shiftclick:110", "dclick:40", "tclick:40", "click:190"}},
        {"drags", {"drag:15:90", "click:5", "drag:120:20", "click:195", "drag:60:60"}},
        {"middle click", {"primary:mid", "middle:50", "key:Ctrl+Z"}},
        {"calls from code",
         {"insert:XY", "insert:Z", "key:Ctrl+Z", "clear", "key:Ctrl+Z", "select:1:3", "insert:Q", "key:Ctrl+Z",
          "key:Ctrl+Shift+Z"}},
        {"setText forgets the history", {"type:ab", "setText:new", "key:Ctrl+Z"}},
        {"paste with line breaks and tabs",
         {"clipboard:a\nb\tc\r\nd", "key:End", "key:Ctrl+V", "key:Ctrl+Z", "key:Ctrl+Shift+Z"}},
        {"input method commits", {"key:Right", "commit:ka", "preedit:ki", "commit:ki", "key:Ctrl+Z"}},
        {"a preedit replaces the selection",
         {"key:Shift+Right", "key:Shift+Right", "preedit:ka", "commit:ka", "key:Ctrl+Z", "key:Ctrl+Z"}},
        {"a cursor move ends the composing", {"key:Right", "preedit:ka", "key:End", "type:x", "key:Ctrl+Z"}},
        {"a drag past the bottom edge", {"click:100", "dragout:100:150:40", "dragout:150:20:-40"}},
        {"read-only",
         {"readOnly:1", "key:Ctrl+A", "key:Ctrl+C", "key:Backspace", "key:Delete", "key:Ctrl+V", "key:Ctrl+X",
          "key:Ctrl+Z", "type:a", "middle:40", "readOnly:0", "type:b"}},
    };
    return scenes;
}

// The actions a random sequence draws from: keys, typing, calls and the
// clipboard. The mouse is left to the scripted scenes: a click soon after
// another near it makes a double or triple click on the clock, and each
// widget's run goes at its own pace.
QString RandomStep(QRandomGenerator& random, const QString& text)
{
    static const char* const keys[] = {
        "Left", "Right", "Shift+Left", "Shift+Right", "Ctrl+Left", "Ctrl+Right", "Ctrl+Shift+Left",
        "Ctrl+Shift+Right", "Home", "End", "Shift+Home", "Shift+End", "Backspace", "Delete", "Ctrl+Backspace",
        "Ctrl+Delete", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Y", "Ctrl+A", "Ctrl+C", "Ctrl+X", "Ctrl+V", "Ctrl+K"};
    const int kind = random.bounded(100);
    if (kind < 55)
        return QStringLiteral("key:") + QLatin1String(keys[random.bounded(int(std::size(keys)))]);
    if (kind < 85) {
        // A character of the scene's own text, or a space.
        const qsizetype k = random.bounded(int(text.size()) + 1);
        if (k == text.size() || text.at(k).isSurrogate() || text.at(k).isMark())
            return QStringLiteral("type: ");
        return QStringLiteral("type:") + text.at(k);
    }
    if (kind < 93)
        return QStringLiteral("insert:%1").arg(QChar(u'p' + random.bounded(4)));
    return QStringLiteral("clipboard:%1").arg(QChar(u'K' + random.bounded(4)));
}

int RandomSteps()
{
    bool ok = false;
    const int steps = qEnvironmentVariableIntValue("QUORREL_ORACLE_STEPS", &ok);
    return ok && steps > 0 ? steps : 3200;
}

}  // namespace

class LineBoxOracleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void scenes_data();
    void scenes();
    void randomSequences_data();
    void randomSequences();
    void primaryFollowsKeyboardSelection_data();
    void primaryFollowsKeyboardSelection();
    void oneLineOfUserText_data();
    void oneLineOfUserText();
};

void LineBoxOracleTest::initTestCase()
{
    LineBoxAccessible::Install();
}

void LineBoxOracleTest::scenes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("steps");
    for (const Scene& scene : Scenes())
        for (const Text& text : Texts())
            QTest::addRow("%s, %s", scene.name, text.name) << text.text << scene.steps;
}

void LineBoxOracleTest::scenes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    Compare(text, steps);
}

void LineBoxOracleTest::randomSequences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    const int seeds = 16;
    const int each = std::max(1, RandomSteps() / seeds);
    for (int seed = 1; seed <= seeds; ++seed) {
        const Text& text = Texts()[std::size_t(seed) % Texts().size()];
        QTest::addRow("seed %d, %s", seed, text.name) << text.text << quint32(seed) << each;
    }
}

// Long runs of random steps find what no one thought to script; a failure
// names the seed and the steps up to the difference.
void LineBoxOracleTest::randomSequences()
{
    QFETCH(QString, text);
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    QRandomGenerator random(seed);
    QStringList sequence;
    for (int k = 0; k < steps; ++k)
        sequence << RandomStep(random, text);
    Compare(text, sequence);
}

void LineBoxOracleTest::primaryFollowsKeyboardSelection_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("Shift+Right") << QStringList{"key:Shift+Right", "key:Shift+Right"};
    QTest::newRow("Ctrl+Shift+Right") << QStringList{"key:Ctrl+Shift+Right"};
    QTest::newRow("Shift+End") << QStringList{"key:Shift+End"};
    QTest::newRow("Shift+Home") << QStringList{"key:End", "key:Shift+Home"};
    QTest::newRow("Ctrl+A") << QStringList{"key:Ctrl+A"};
    QTest::newRow("a move without selection keeps it") << QStringList{"key:Shift+End", "key:Right", "key:Left"};
}

// Where there is a selection clipboard (X11), selecting by keys offers the
// selection to other programs, as selecting with the mouse does.
void LineBoxOracleTest::primaryFollowsKeyboardSelection()
{
    QFETCH(QStringList, steps);
    if (!QGuiApplication::clipboard()->supportsSelection())
        QSKIP("no selection clipboard here: run under Xvfb with -platform xcb");
    Compare(QStringLiteral("alpha beta gamma"), steps);
    Run<LineBox>(QStringLiteral("alpha beta"), {"key:Shift+End"});
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection), QStringLiteral("alpha beta"));
}

void LineBoxOracleTest::oneLineOfUserText_data()
{
    QTest::addColumn<QString>("brought");
    QTest::addColumn<QString>("kept");
    QTest::newRow("CR LF is one break") << QStringLiteral("a\r\nb") << QStringLiteral("a b");
    QTest::newRow("lone CR and LF") << QStringLiteral("a\rb\nc") << QStringLiteral("a b c");
    QTest::newRow("LF CR is two") << QStringLiteral("a\n\rb") << QStringLiteral("a  b");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a b");
    QTest::newRow("break at the end") << QStringLiteral("ab\r") << QStringLiteral("ab ");
}

// The one difference in what is inserted, as the box makes it (a paste).
void LineBoxOracleTest::oneLineOfUserText()
{
    // The list the comparison bends by is whole: each entry says what and why.
    for (const IntendedDifference& difference : IntendedDifferences)
        QVERIFY(difference.what && difference.why);
    QFETCH(QString, brought);
    QFETCH(QString, kept);
    QCOMPARE(AsOneLine(brought), kept);
    Shown<LineBox> shown;
    QGuiApplication::clipboard()->setText(brought);
    QTest::keySequence(shown.edit, QKeySequence::Paste);
    QCOMPARE(shown.edit->text(), kept);
}

QTEST_MAIN(LineBoxOracleTest)
#include "LineBoxOracleTest.moc"
