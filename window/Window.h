#pragma once

// The program's one window: its controls, their layout and look, and the
// adapters between the widgets and the engine.
//
// Data flow: the user types into Data and KWL and presses Enter in either.
// The boxes' KeyPress handler (InputBox) calls Run(), which hands the eight
// controls to Engine::AnalyzeReusing as Engine::Controls, with the window's
// Engine::Workspace: Data and KWL are read through EngineTextBox, the
// analysis works the whole run out, then fills and orders the four
// Engine::ResultLists that the window owns and writes Excep and RKeys. The
// window never analyses; it converts between widgets and engine types.
//
// A run: Enter -> Run() -> the analysis changes the lists; each model only
// notes what changed (a note never paints and never throws). The boxes'
// Refresh paints at once through RepaintScheduler::Request, outside every
// list notification. When the run ends, Run() calls
// RepaintScheduler::Finish(): the models tell their views, and the event
// loop paints; then runEnded() says how it ended.
//
// The libraries, each a folder and a static library. An arrow is a link line
// in CMake, and a library sees the headers of what its arrows reach and no
// others (each is included as "library/Header.h" from an include root that
// holds it alone), so the compiler refuses what the design does not draw
// (docs/design.md; scripts/check-design holds this list to the link lines):
//
//   app         --> actions, window, command
//   actions     --> window, report, datainput, engine
//   window      --> linebox, resultlists, engine
//   resultlists --> engine
//   linebox     --> Qt Widgets alone
//   command     --> datainput, report, engine
//   datainput   --> engine
//   report      --> engine
//   engine      --> the standard library alone
//
// Inside the window: the lists' views reach their entries only through their
// models, which follow their lists and the scheduler through handles, so the
// lists, the scheduler and the views may go in any order. OccurrenceNotes
// follows every run through analysis_ and gives the views' tooltips the facts
// the run left with Patterns. The actions (keys, files, saving, the boxes'
// tooltips, telling screen readers how a run ended) are attached from
// outside, by InstallWindowActions, through the object names, controls() and
// runEnded(); the window knows nothing of them.

#include "window/EngineTextBox.h"
#include "window/InputBox.h"
#include "window/OccurrenceNotes.h"

#include "engine/Engine.h"
#include "engine/ResultList.h"
#include "engine/WindowControls.h"
#include "linebox/LineBox.h"
#include "resultlists/RepaintScheduler.h"
#include "resultlists/ResultListView.h"

#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <functional>

// How a run ended, as Window::Run knows it.
enum class RunEnd {
    Finished,  // the lists and boxes hold its results
    Refused,   // the data was beyond a bound; nothing changed
    Stopped,   // it failed midway; the controls hold what it had written
};

class Window : public QWidget {
    Q_OBJECT

public:
    // What Enter runs. Without one (the program), Engine::AnalyzeReusing
    // with the window's own workspace, so that run after run reuses the
    // same working memory.
    using Analysis = std::function<void(const Engine::Controls&)>;

    explicit Window(Analysis analysis = {}, QWidget* parent = nullptr);

    // Runs one analysis on the controls and returns when it has ended, as
    // Enter in Data or KWL does. A failure that escapes it (running out of
    // memory at any step included) is reported in a message box; the
    // controls keep what the run had written and stay usable.
    void Run();

    // The eight controls as the analysis sees them; they live as long as the
    // window. Throws nothing.
    const Engine::Controls& controls() const { return controls_; }

signals:
    // At the end of every run, after the views have caught up: how it ended,
    // and why when it did not finish (a sentence). Emitted before a failure's
    // message box opens.
    void runEnded(RunEnd end, const QString& reason);

private:
    struct Lists {
        Engine::ResultList Patterns, RpPatterns, Use, KWDS;
    };

    // Declared in the order they are built. What the lists' tooltips say
    // about the patterns of the last run; it follows every run that
    // analysis_ makes.
    OccurrenceNotes notes_;
    Engine::Workspace workspace_;
    Analysis analysis_;
    Lists lists_;
    RepaintScheduler pacer_;

    // The controls under their names, top to bottom and left to right. The
    // window owns them; their object names are the same, which is how tests
    // and benchmarks find them (findChild).
    QGroupBox* const Frame2;
    QLabel* const Label1;
    InputBox* const Data;
    QLabel* const Label7;
    InputBox* const KWL;
    QGroupBox* const Frame1;
    QLabel* const Label2;
    ResultListView* const Patterns;
    QLabel* const Label3;
    ResultListView* const RpPatterns;
    QLabel* const Label5;
    ResultListView* const Use;
    QLabel* const Label8;
    ResultListView* const KWDS;
    QLabel* const Label4;
    LineBox* const Excep;
    QLabel* const Label6;
    LineBox* const RKeys;

private:
    EngineTextBox dataBox_, keyLengthBox_, exceptionsBox_, returnKeysBox_;
    const Engine::Controls controls_;

    // How ShowChanges ended.
    enum class Shown { Done, OutOfMemory, Failed };
    // Has the views catch up with the lists. Catches whatever is thrown on
    // the way; for Failed, shownFailure_ holds its reason. Never throws.
    Shown ShowChanges() noexcept;
    // The message for a ShowChanges that did not end Done. Throws only
    // std::bad_alloc.
    QString ShownFailure(Shown shown) const;
    // The reason of the last Failed, kept without allocating.
    char shownFailure_[256] = {};
};
