#pragma once

// The program's one window.
//
// Data flow: the user types into Data and KWL and presses Enter in either.
// The boxes' KeyPress handler (InputBox) calls Run(), which hands the eight
// controls to Engine::AnalyzeReusing as Engine::Controls, with the window's
// Engine::Workspace: Data and KWL are read through OneLineTextBox, the
// analysis works the whole run out, then fills and orders the four
// Engine::ResultLists that the window owns and writes Excep and RKeys. The
// window never analyses; it converts between widgets and engine types.
//
// Who uses whom (an arrow points at what a component uses; none points
// back, so no two components depend on each other):
//
//   Window --> ResultListView --> ResultListModel --> PaintPacer
//     |          ^          ^         |
//     |          |          |         +--> Engine::ResultList (a Subscription)
//     |      ListCopy   ListAccessibility
//     |
//     +--> InputBox --> OneLineBox --> LineEditing, TextInSight,
//     |                    ^           AccessibilityEvents
//     |                    |
//     |            OneLineBoxAccessible (installed by a factory)
//     |
//     +--> ListCopy, ListAccessibility (wired to each view), PatternNotes,
//     |    OneLineTextBox --> PaintPacer
//     |
//     +--> Habits: the keys, files, saving and screen-reader facts, attached
//          from outside through object names, shortcuts and factories
//
// A run: Enter -> Run() -> the analysis changes the lists; each model only
// notes what changed (a note never paints and never throws). The boxes'
// Refresh paints at once through PaintPacer::Request, outside every list
// notification. When the run ends, Run() calls PaintPacer::Finish(): the
// models tell their views, and the event loop paints; then screen readers
// are told what the run found (RunAnnouncement).
//
// The view reaches its entries only through its model, and the model follows
// its list and its pacer through handles, so the lists, the pacer and the
// views may go in any order. PatternNotes follows every run through
// analysis_ and gives the views' tooltips the facts the run left with
// Patterns.

#include "InputBox.h"
#include "OneLineBox.h"
#include "OneLineTextBox.h"
#include "PaintPacer.h"
#include "PatternNotes.h"
#include "ResultListView.h"

#include <Controls.h>
#include <Engine.h>
#include <ResultList.h>

#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <functional>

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

private:
    struct Lists {
        Engine::ResultList Patterns, RpPatterns, Use, KWDS;
    };

    // Declared in the order they are built. What the lists' tooltips say
    // about the patterns of the last run; it follows every run that
    // analysis_ makes.
    PatternNotes notes_;
    Engine::Workspace workspace_;
    Analysis analysis_;
    Lists lists_;
    PaintPacer pacer_;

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
    OneLineBox* const Excep;
    QLabel* const Label6;
    OneLineBox* const RKeys;

private:
    OneLineTextBox dataBox_, keyLengthBox_, exceptionsBox_, returnKeysBox_;
    const Engine::Controls controls_;

    // Has the views catch up with the lists; false when memory ran out first.
    bool ShowChanges() noexcept;
};
