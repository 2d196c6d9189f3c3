// The one-line boxes with the largest texts a run admits: a keystroke in Data
// until it is painted, a repaint of each box, setting a box's text, and the
// CPU that the idle window takes while the cursor blinks in Data.
//
// The boxes are found by object name as plain QWidgets, their text set
// through the `text` property and keys sent as events, so that the same file
// builds against older versions of the window (scripts/box-bench does that).

#include "BenchData.h"
#include "WindowRun.h"

#include "window/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <ctime>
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
    return Bench::RunWindowBenchmarks(argc, argv);
}
