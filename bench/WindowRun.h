#pragma once

// One run as a user sees it, shared by the window benchmarks: the program's
// window, shown on Qt's offscreen platform; each iteration presses Enter in
// Data and waits until the results are painted. Uses only the window's
// object names and the boxes' `text` property, so the same code builds
// against older versions of the window.

#include "window/Look.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QString>
#include <QStringView>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace Bench {

// The rows of the list view called `name`, or -1 when the window has none.
inline int Rows(const QWidget& window, const char* name)
{
    const auto* view = window.findChild<QAbstractItemView*>(QString::fromLatin1(name));
    return view && view->model() ? view->model()->rowCount() : -1;
}

// The process's peak resident set so far, in bytes (Linux reports KiB).
inline double PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// A refused run ends in a modal message box, which would wait for a click
// forever; this closes any that opens while it lives and keeps its text.
class MessageBoxCloser {
public:
    MessageBoxCloser()
    {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            text_ = box->text();
            box->done(QMessageBox::Ok);
        });
        timer_.start();
    }

    // The text of the last box closed; empty when none opened.
    const QString& Text() const { return text_; }

private:
    QTimer timer_;
    QString text_;
};

// Types `data` and `keyLength` into the window's boxes, then times Enter in
// Data until the results are painted, once per iteration. Counters: `codes`
// (as given), `candidates` and `repeats` (rows of Patterns and RpPatterns
// afterwards), `per_candidate`, `peak_rss` (the whole process's peak so far),
// and `refused` = 1 when the run was refused with a message instead.
inline void PressEnter(QWidget& window, std::u16string_view data, std::u16string_view keyLength, std::size_t codes,
                       benchmark::State& state)
{
    window.show();
    auto* dataBox = window.findChild<QWidget*>(QStringLiteral("Data"));
    auto* keyLengthBox = window.findChild<QWidget*>(QStringLiteral("KWL"));
    if (!dataBox || !keyLengthBox) {
        state.SkipWithError("the window has no Data or KWL box");
        return;
    }
    dataBox->setProperty("text", QStringView(data).toString());
    keyLengthBox->setProperty("text", QStringView(keyLength).toString());
    QApplication::processEvents();

    MessageBoxCloser closer;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(dataBox, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(dataBox, &release);
        // The run leaves its last paints to the event loop; then one full
        // repaint makes sure the final lists are on screen.
        QApplication::processEvents();
        window.repaint();
    }

    const int candidates = Rows(window, "Patterns");
    if (candidates < 0) {
        state.SkipWithError("the window has no Patterns view");
        return;
    }
    state.counters["codes"] = static_cast<double>(codes);
    state.counters["candidates"] = candidates;
    state.counters["repeats"] = Rows(window, "RpPatterns");
    state.counters["per_candidate"] =
        benchmark::Counter(candidates, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_rss"] =
        benchmark::Counter(PeakResidentBytes(), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    if (!closer.Text().isEmpty()) {
        state.counters["refused"] = 1;
        state.SetLabel(closer.Text().simplified().toStdString());
    }
}

// The main function of a window benchmark: Qt's offscreen platform unless the
// caller names another, the program's look, then the benchmarks.
inline int RunWindowBenchmarks(int argc, char* argv[])
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplyWindowLook();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace Bench
