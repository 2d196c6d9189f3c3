// The one-line box's slowest cases of old, timed through the window's Data
// box with QWidget events and properties alone, so that the same source
// builds against an older tree's window (scripts/box-rows-bench compiles it
// for this tree and a baseline and runs both). Each row: one action on
// 4,000,000 characters in Data, the cursor put first, until repainted; an
// edit is taken back with Ctrl+Z after the clock stops. Medians of 3.
//
// WINDOW_HEADER names the header of the tree's Window class.

#include WINDOW_HEADER
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cstdlib>
#include <functional>

namespace {

// One window for every row, never deleted: it must not outlive the
// application object, and the process ends with the benchmarks.
QWidget* data = nullptr;
Window* window = nullptr;
int kind = -1;

void Press(int key, Qt::KeyboardModifiers m, const QString& t = {})
{
    QKeyEvent p(QEvent::KeyPress, key, m, t);
    QApplication::sendEvent(data, &p);
    QKeyEvent r(QEvent::KeyRelease, key, m, t);
    QApplication::sendEvent(data, &r);
}
void Mouse(QEvent::Type type)
{
    const QPoint at = data->rect().center();
    QMouseEvent e(type, at, data->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(data, &e);
}
// 0: one word of letters a-h; 1: a letter and combining acutes; 2: zero-width
// spaces; 3: digits ending in a letter.
QString Text(int k)
{
    constexpr qsizetype N = 4'000'000;
    if (k == 0) {
        QString t(N, u'a');
        for (qsizetype i = 0; i < N; ++i)
            t[i] = QChar(char16_t(u'a' + (i * 7919 % 8)));
        return t;
    }
    if (k == 1)
        return QStringLiteral("a") + QString(N - 1, QChar(0x0301));
    if (k == 2)
        return QString(N, QChar(0x200b));
    return QString(N - 1, u'7') + QStringLiteral("a");
}
void Use(int k)
{
    if (!window) {
        window = new Window;
        window->show();
        window->activateWindow();
        data = window->findChild<QWidget*>(QStringLiteral("Data"));
        data->setFocus();
    }
    if (kind != k) {
        data->setProperty("text", Text(k));
        kind = k;
        QApplication::processEvents();
    }
}
void Row(benchmark::State& state, int k, qsizetype where, std::function<void()> before, std::function<void()> timed,
         bool edits)
{
    Use(k);
    for (auto _ : state) {
        data->setProperty("cursorPosition", where < 0 ? qsizetype(4'000'000) : where);
        if (before)
            before();
        QApplication::processEvents();
        QElapsedTimer c;
        c.start();
        timed();
        data->repaint();
        state.SetIterationTime(c.nsecsElapsed() * 1e-9);
        if (edits)
            Press(Qt::Key_Z, Qt::ControlModifier);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto reg = [](const char* name, int k, qsizetype where, std::function<void()> before, std::function<void()> timed,
                  bool edits) {
        benchmark::RegisterBenchmark(name, [=](benchmark::State& s) { Row(s, k, where, before, timed, edits); })
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    reg(
        "Word/CtrlRight/Start", 0, 0, {}, [] { Press(Qt::Key_Right, Qt::ControlModifier); }, false);
    reg(
        "Word/CtrlLeft/End", 0, -1, {}, [] { Press(Qt::Key_Left, Qt::ControlModifier); }, false);
    reg(
        "Word/CtrlBackspace/End", 0, -1, {}, [] { Press(Qt::Key_Backspace, Qt::ControlModifier); }, true);
    reg(
        "Word/DoubleClick/Middle", 0, 2'000'000,
        [] {
            Mouse(QEvent::MouseButtonPress);
            Mouse(QEvent::MouseButtonRelease);
        },
        [] {
            Mouse(QEvent::MouseButtonDblClick);
            Mouse(QEvent::MouseButtonRelease);
        },
        false);
    reg(
        "Marks/Type/End", 1, -1, {}, [] { Press(Qt::Key_B, Qt::NoModifier, QStringLiteral("b")); }, true);
    reg(
        "ZeroWidth/Type/End", 2, -1, {}, [] { Press(Qt::Key_B, Qt::NoModifier, QStringLiteral("b")); }, true);
    reg(
        "DigitsThenLetter/Type/Start", 3, 0, {}, [] { Press(Qt::Key_1, Qt::NoModifier, QStringLiteral("1")); }, true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::_Exit(0);
}
