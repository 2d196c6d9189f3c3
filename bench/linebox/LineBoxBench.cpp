// The one-line boxes with the largest texts a run admits: a keystroke in Data
// until it is painted, a repaint of each box, setting a box's text, and the
// CPU that the idle window takes while the cursor blinks in Data; then every
// editing action on six kinds of text at the start, middle and end of Data,
// the first keystroke after a run has read Data, and a paste of the largest
// text.
//
// The boxes are found by object name as plain QWidgets, their text set
// through the `text` property and keys sent as events, so that the first
// cases build against older versions of the window (scripts/box-bench does
// that); the later ones need this tree's window.

#include "BenchData.h"
#include "WindowRun.h"

#include "linebox/LineBox.h"
#include "resultlists/RepaintScheduler.h"
#include "window/EngineTextBox.h"
#include "window/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

// Characters in Data and Excep (the bound of one run) and in RKeys.
constexpr std::size_t Largest = 4'000'000;

QString Letters(std::size_t count, std::uint32_t seed)
{
    const std::u16string text = Bench::RandomLetters(count, 8, seed);
    return QString::fromStdU16String(text);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) : widget_(widget) { widget_.installEventFilter(this); }
    ~PaintCounter() override { widget_.removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    int Paints() const { return paints_; }

    // Processes events until the widget has been painted once more than
    // `before`; false after a second without.
    bool WaitPast(int before) const
    {
        QElapsedTimer waited;
        waited.start();
        while (paints_ <= before) {
            if (waited.elapsed() > 1000)
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &widget_ && event->type() == QEvent::Paint)
            ++paints_;
        return false;
    }

private:
    QWidget& widget_;
    int paints_ = 0;
};

// The window shown and active, with the largest texts in Data, Excep and
// RKeys, the focus in Data and its cursor at the end.
class Filled {
public:
    Filled()
    {
        window.show();
        window.activateWindow();
        data = Box("Data");
        if (!data)
            return;
        data->setProperty("text", Letters(Largest, 1));
        Box("Excep")->setProperty("text", Letters(Largest, 2));
        Box("RKeys")->setProperty("text", Letters(Largest, 3));
        data->setFocus(Qt::OtherFocusReason);
        Key(*data, Qt::Key_End, QString());
        QApplication::processEvents();
    }

    QWidget* Box(const char* name) const { return window.findChild<QWidget*>(QString::fromLatin1(name)); }

    static void Key(QWidget& box, int key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&box, &release);
    }

    Window window;
    QWidget* data = nullptr;
};

// One letter typed at the end of Data, until the box has painted it.
void BM_Box_Keystroke(benchmark::State& state)
{
    Filled filled;
    if (!filled.data) {
        state.SkipWithError("no Data box");
        return;
    }
    PaintCounter painted(*filled.data);
    for (auto _ : state) {
        const int before = painted.Paints();
        Filled::Key(*filled.data, Qt::Key_A, QStringLiteral("a"));
        if (!painted.WaitPast(before)) {
            state.SkipWithError("the keystroke was never painted");
            return;
        }
    }
    state.counters["characters"] = static_cast<double>(filled.data->property("text").toString().size());
}

// The named box painted whole, at once.
void BM_Box_Repaint(benchmark::State& state, const char* name)
{
    Filled filled;
    QWidget* box = filled.Box(name);
    if (!box) {
        state.SkipWithError("no such box");
        return;
    }
    for (auto _ : state)
        box->repaint();
    state.counters["characters"] = static_cast<double>(box->property("text").toString().size());
}

// The named box given a new text of the largest size (two texts in turn),
// until it is painted.
void BM_Box_SetText(benchmark::State& state, const char* name)
{
    Filled filled;
    QWidget* box = filled.Box(name);
    if (!box) {
        state.SkipWithError("no such box");
        return;
    }
    const QString texts[] = {Letters(Largest, 4), Letters(Largest, 5)};
    PaintCounter painted(*box);
    int turn = 0;
    for (auto _ : state) {
        const int before = painted.Paints();
        box->setProperty("text", texts[turn]);
        turn = 1 - turn;
        if (!painted.WaitPast(before)) {
            state.SkipWithError("the new text was never painted");
            return;
        }
    }
}

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The process's CPU time over three seconds of the event loop with the
// window idle and the cursor blinking in Data, as a share of those seconds.
void BM_Box_IdleCpu(benchmark::State& state)
{
    Filled filled;
    if (!filled.data) {
        state.SkipWithError("no Data box");
        return;
    }
    PaintCounter painted(*filled.data);
    double share = 0;
    for (auto _ : state) {
        QEventLoop idle;
        QTimer::singleShot(3000, &idle, &QEventLoop::quit);
        const double before = ProcessCpuSeconds();
        idle.exec();
        share = (ProcessCpuSeconds() - before) / 3.0;
    }
    state.counters["cpu_percent"] = 100 * share;
    // The blink must have been painted for the figure to mean anything.
    state.counters["paints"] = painted.Paints();
}


// The kinds of text the actions are timed on, each of `Largest` characters.
enum class Kind { Codes, Word, Arabic, LatinHebrew, Marks, ZeroWidth };

QString TextOf(Kind kind)
{
    constexpr qsizetype Size = Largest;
    switch (kind) {
    case Kind::Codes: {
        QString text = QString::fromStdU16String(Bench::RandomCodes(Largest / 6, 7));
        text.truncate(Size);
        return text;
    }
    case Kind::Word:
        return Letters(Largest, 8);
    case Kind::Arabic: {
        QString text = Letters(Largest, 9);
        for (QChar& c : text)
            c = QChar(0x0628 + (c.unicode() - u'a'));  // Arabic letters from beh on
        return text;
    }
    case Kind::LatinHebrew: {
        // Latin words, and every tenth a run of 120 Hebrew letters.
        QString text;
        text.reserve(Size + 200);
        const QString latin = QStringLiteral("latin ");
        QString hebrew;
        for (int k = 0; k < 120; ++k)
            hebrew += QChar(0x05d0 + k % 27);
        hebrew += u' ';
        for (int word = 0; text.size() < Size; ++word)
            text += word % 10 == 9 ? hebrew : latin;
        text.truncate(Size);
        return text;
    }
    case Kind::Marks:
        return QStringLiteral("a") + QString(Size - 1, QChar(0x0301));
    case Kind::ZeroWidth:
        return QString(Size, QChar(0x200b));
    }
    return {};
}

const char* NameOf(Kind kind)
{
    switch (kind) {
    case Kind::Codes:
        return "Codes";
    case Kind::Word:
        return "Word";
    case Kind::Arabic:
        return "Arabic";
    case Kind::LatinHebrew:
        return "LatinHebrew";
    case Kind::Marks:
        return "Marks";
    case Kind::ZeroWidth:
        return "ZeroWidth";
    }
    return "";
}

// One window for all the action cases, with the text of the kind last asked
// for in Data; a new text only when the kind changes, since setting four
// million characters costs more than the actions.
class ActionWindow {
public:
    static ActionWindow& With(Kind kind)
    {
        // Never deleted: it must not outlive the application object, and
        // the process ends with the benchmarks.
        static ActionWindow* shared = nullptr;
        if (!shared)
            shared = new ActionWindow;
        if (shared->kind_ != kind) {
            shared->data->setText(TextOf(kind));
            shared->kind_ = kind;
            QApplication::processEvents();
        }
        return *shared;
    }

    ActionWindow()
    {
        window.show();
        window.activateWindow();
        data = window.findChild<LineBox*>(QStringLiteral("Data"));
        data->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    // After a case that set its own text: the next asks for its kind anew.
    void Forget() { kind_.reset(); }

    Window window;
    LineBox* data = nullptr;

private:
    std::optional<Kind> kind_;
};

void Press(QWidget& box, int key, Qt::KeyboardModifiers modifiers, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&box, &release);
}

void Mouse(QWidget& box, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, at, box.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &event);
}

enum class Where { Start, Middle, End };

// An action: what is done before the clock starts, what is timed, and
// whether it edits (then Ctrl+Z takes it back after the clock stops, which
// keeps the box's buffer its own, as a user's edits leave it).
struct Action {
    const char* name;
    std::function<void(LineBox&)> before;
    std::function<void(LineBox&)> timed;
};

QPoint Middle(const LineBox& box)
{
    return box.rect().center();
}

const Action Actions[] = {
    {"Type", {}, [](LineBox& b) { Press(b, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")); }},
    {"Backspace", {}, [](LineBox& b) { Press(b, Qt::Key_Backspace, Qt::NoModifier); }},
    {"Delete", {}, [](LineBox& b) { Press(b, Qt::Key_Delete, Qt::NoModifier); }},
    {"Left", {}, [](LineBox& b) { Press(b, Qt::Key_Left, Qt::NoModifier); }},
    {"Right", {}, [](LineBox& b) { Press(b, Qt::Key_Right, Qt::NoModifier); }},
    {"CtrlLeft", {}, [](LineBox& b) { Press(b, Qt::Key_Left, Qt::ControlModifier); }},
    {"CtrlRight", {}, [](LineBox& b) { Press(b, Qt::Key_Right, Qt::ControlModifier); }},
    {"CtrlBackspace", {}, [](LineBox& b) { Press(b, Qt::Key_Backspace, Qt::ControlModifier); }},
    {"CtrlDelete", {}, [](LineBox& b) { Press(b, Qt::Key_Delete, Qt::ControlModifier); }},
    {"ShiftEnd", {}, [](LineBox& b) { Press(b, Qt::Key_End, Qt::ShiftModifier); }},
    {"Home", {}, [](LineBox& b) { Press(b, Qt::Key_Home, Qt::NoModifier); }},
    {"DoubleClick",
     [](LineBox& b) {
         Mouse(b, QEvent::MouseButtonPress, Middle(b));
         Mouse(b, QEvent::MouseButtonRelease, Middle(b));
     },
     [](LineBox& b) {
         Mouse(b, QEvent::MouseButtonDblClick, Middle(b));
         Mouse(b, QEvent::MouseButtonRelease, Middle(b));
     }},
    {"TripleClick",
     [](LineBox& b) {
         Mouse(b, QEvent::MouseButtonPress, Middle(b));
         Mouse(b, QEvent::MouseButtonRelease, Middle(b));
         Mouse(b, QEvent::MouseButtonDblClick, Middle(b));
         Mouse(b, QEvent::MouseButtonRelease, Middle(b));
     },
     [](LineBox& b) {
         Mouse(b, QEvent::MouseButtonPress, Middle(b));
         Mouse(b, QEvent::MouseButtonRelease, Middle(b));
     }},
};

// One action in Data holding a text of `kind`, the cursor put at `where`
// first, timed with the box's repaint that shows it. Undone afterwards when
// it edited.
void BM_Box_Action(benchmark::State& state, Kind kind, const Action& action, Where where)
{
    ActionWindow& shown = ActionWindow::With(kind);
    LineBox& box = *shown.data;
    for (auto _ : state) {
        const qsizetype size = box.textView().size();
        box.setCursorPosition(where == Where::Start ? 0 : where == Where::Middle ? size / 2 : size);
        if (action.before)
            action.before(box);
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        action.timed(box);
        box.repaint();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        if (box.isUndoAvailable())
            Press(box, Qt::Key_Z, Qt::ControlModifier);
        if (box.textView().size() != size) {
            state.SkipWithError("the action was not undone");
            return;
        }
    }
}

// A keystroke at the end of Data right after a run has read Data's text (the
// engine's view of the box), as the first keystroke after every run is.
void BM_Box_KeystrokeAfterRun(benchmark::State& state)
{
    ActionWindow& shown = ActionWindow::With(Kind::Word);
    LineBox& box = *shown.data;
    RepaintScheduler pacer(std::chrono::milliseconds(16));
    EngineTextBox engineSide(box, pacer);
    std::size_t read = 0;
    for (auto _ : state) {
        box.setCursorPosition(box.textView().size());
        read += engineSide.View()->size();
        QElapsedTimer clock;
        clock.start();
        Press(box, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        box.repaint();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        Press(box, Qt::Key_Z, Qt::ControlModifier);
    }
    benchmark::DoNotOptimize(read);
}

// A digit typed at the start of four million digits that end in a letter:
// the text's direction comes from that letter, and the keystroke must not
// look for it again.
void BM_Box_KeystrokeBeforeDigits(benchmark::State& state)
{
    ActionWindow& shown = ActionWindow::With(Kind::Word);
    LineBox& box = *shown.data;
    box.setText(QString(Largest - 1, u'7') + QStringLiteral("a"));
    shown.Forget();
    for (auto _ : state) {
        box.setCursorPosition(0);
        QElapsedTimer clock;
        clock.start();
        Press(box, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        box.repaint();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        Press(box, Qt::Key_Z, Qt::ControlModifier);
    }
}

// The largest text pasted into an empty Data, until it is painted.
void BM_Box_Paste(benchmark::State& state)
{
    ActionWindow& shown = ActionWindow::With(Kind::Word);
    LineBox& box = *shown.data;
    QGuiApplication::clipboard()->setText(Letters(Largest, 10));
    for (auto _ : state) {
        box.selectAll();
        Press(box, Qt::Key_Delete, Qt::NoModifier);
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        Press(box, Qt::Key_V, Qt::ControlModifier);
        box.repaint();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        if (box.textView().size() != Largest) {
            state.SkipWithError("nothing was pasted");
            return;
        }
        Press(box, Qt::Key_Z, Qt::ControlModifier);
        Press(box, Qt::Key_Z, Qt::ControlModifier);
    }
}

void RegisterActionBenchmarks()
{
    const Kind kinds[] = {Kind::Codes, Kind::Word, Kind::Arabic, Kind::LatinHebrew, Kind::Marks, Kind::ZeroWidth};
    const std::pair<Where, const char*> places[] = {
        {Where::Start, "Start"}, {Where::Middle, "Middle"}, {Where::End, "End"}};
    for (const Kind kind : kinds)
        for (const Action& action : Actions)
            for (const auto& [where, place] : places) {
                const std::string name =
                    std::string("BM_Box_Action/") + NameOf(kind) + "/" + action.name + "/" + place;
                const Where at = where;
                benchmark::RegisterBenchmark(name.c_str(), [kind, &action, at](benchmark::State& state) {
                    BM_Box_Action(state, kind, action, at);
                })->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
            }
    benchmark::RegisterBenchmark("BM_Box_KeystrokeAfterRun", BM_Box_KeystrokeAfterRun)
        ->Iterations(7)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Box_KeystrokeBeforeDigits", BM_Box_KeystrokeBeforeDigits)
        ->Iterations(7)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Box_Paste", BM_Box_Paste)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Box_Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Box_Repaint, Data, "Data")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Box_Repaint, KWL, "KWL")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Box_Repaint, Excep, "Excep")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Box_Repaint, RKeys, "RKeys")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Box_SetText, Data, "Data")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Box_SetText, Excep, "Excep")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Box_IdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char* argv[])
{
    RegisterActionBenchmarks();
    return Bench::RunWindowBenchmarks(argc, argv);
}
