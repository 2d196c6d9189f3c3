#include "window/Window.h"

#include "window/WindowAccessibility.h"

#include "linebox/LineBoxAccessible.h"
#include "resultlists/ListAccessibility.h"
#include "resultlists/ListCopy.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>

#include <chrono>
#include <cstring>
#include <exception>
#include <new>
#include <utility>

namespace {

// The layout is drawn in twips, 15 to a pixel at 96 dots per inch; Qt scales
// these device-independent pixels on denser screens.
constexpr int TwipsPerPixel = 15;

struct Placement {
    QWidget* widget;
    const char* name;
    int left, top, width, height;  // twips, from the container's top-left corner
};

// A frame's caption sits on its top line, inside its rectangle, so that the
// first row of controls can start 16 pixels down. Fusion would put the caption
// above the line and push the line onto that row.
const char* const FrameStyle =
    "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; padding: 0 2px; }";

RepaintScheduler::Clock::duration FrameOf(const QScreen* screen)
{
    const qreal hertz = screen && screen->refreshRate() >= 1 ? screen->refreshRate() : 60;
    return std::chrono::duration_cast<RepaintScheduler::Clock::duration>(std::chrono::duration<double>(1 / hertz));
}

QLabel* NewLabel(const char* caption, QWidget* frame)
{
    auto* label = new QLabel(QString::fromLatin1(caption), frame);
    label->setTextFormat(Qt::PlainText);
    return label;
}

InputBox* NewInput(const char* text, QWidget* frame)
{
    return new InputBox(QString::fromLatin1(text), frame);
}

// The wait cursor over the application while it lives, however the scope ends.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A shortcut for the platform's standard key that closes `window`; `fallback`
// where the platform binds no key to it.
void AddClosingShortcut(QWidget* window, QKeySequence::StandardKey key, QKeyCombination fallback)
{
    auto* shortcut = new QShortcut(window);
    if (QKeySequence::keyBindings(key).isEmpty())
        shortcut->setKey(QKeySequence(fallback));
    else
        shortcut->setKeys(key);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
}

LineBox* NewOutput(QWidget* frame)
{
    auto* box = new LineBox(frame);
    // Selectable and copyable, not editable.
    box->setReadOnly(true);
    return box;
}

// The icon by its theme name, so that the desktop can match the window with
// the installed program; the images in the resources (laid out as a hicolor
// theme) stand in wherever the desktop has no theme or not this icon.
QIcon ProgramIcon()
{
    const QString name = QStringLiteral("quorrel");
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("hicolor"));
    QIcon images;
    for (const int size : {16, 32, 48, 64, 128, 256})
        images.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/quorrel.png").arg(size), QSize(size, size));
    return QIcon::fromTheme(name, images);
}

}  // namespace

Window::Window(Analysis analysis, QWidget* parent)
    : QWidget(parent),
      analysis_(OccurrenceNotes::Following(
          notes_, analysis ? std::move(analysis)
                           : Analysis([this](const Engine::Controls& c) { Engine::AnalyzeReusing(c, workspace_); }))),
      pacer_(FrameOf(screen())),
      Frame2(new QGroupBox(QStringLiteral("Input"), this)),
      Label1(NewLabel("Data:", Frame2)),
      Data(NewInput("Bold__ Link__ Italic Link__ Italic Link__ Italic Underl Bold__", Frame2)),
      Label7(NewLabel("Key lenght:", Frame2)),
      KWL(NewInput("6", Frame2)),
      Frame1(new QGroupBox(QStringLiteral("Output"), this)),
      Label2(NewLabel("Patterns:", Frame1)),
      Patterns(new ResultListView(lists_.Patterns, pacer_, Frame1)),
      Label3(NewLabel("Repeating patterns:", Frame1)),
      RpPatterns(new ResultListView(lists_.RpPatterns, pacer_, Frame1)),
      Label5(NewLabel("Usefull patterns:", Frame1)),
      Use(new ResultListView(lists_.Use, pacer_, Frame1)),
      Label8(NewLabel("Correct keyword list -->", Frame1)),
      KWDS(new ResultListView(lists_.KWDS, pacer_, Frame1)),
      Label4(NewLabel("Exceptions:", Frame1)),
      Excep(NewOutput(Frame1)),
      Label6(NewLabel("Return keys:", Frame1)),
      RKeys(NewOutput(Frame1)),
      dataBox_(*Data, pacer_),
      keyLengthBox_(*KWL, pacer_),
      exceptionsBox_(*Excep, pacer_),
      returnKeysBox_(*RKeys, pacer_),
      controls_{dataBox_, keyLengthBox_, lists_.Patterns, lists_.RpPatterns, lists_.Use, lists_.KWDS,
                exceptionsBox_, returnKeysBox_}
{
    InstallListAccessibility();
    LineBoxAccessible::Install();
    InstallWindowAccessibility();
    setObjectName(QStringLiteral("Window"));
    setWindowTitle(QStringLiteral("Quorrel v2.0"));
    setWindowIcon(ProgramIcon());
    setFixedSize(6210 / TwipsPerPixel, 4095 / TwipsPerPixel);
    // A window of fixed size offers no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    const Placement layout[] = {
        {Frame2, "Frame2", 0, 0, 6135, 855},
        {Label1, "Label1", 120, 240, 2415, 255},
        {Data, "Data", 120, 480, 4575, 285},
        {Label7, "Label7", 4800, 480, 855, 255},
        {KWL, "KWL", 5640, 480, 375, 285},
        {Frame1, "Frame1", 0, 960, 6135, 3135},
        {Label2, "Label2", 120, 240, 615, 255},
        {Patterns, "Patterns", 120, 480, 1815, 1230},
        {Label3, "Label3", 2040, 240, 2055, 255},
        {RpPatterns, "RpPatterns", 2040, 480, 2055, 1230},
        {Label5, "Label5", 4200, 240, 1575, 255},
        {Use, "Use", 4200, 480, 1815, 1230},
        {Label8, "Label8", 1320, 1800, 1815, 255},
        {KWDS, "KWDS", 3240, 1800, 2775, 1260},
        {Label4, "Label4", 120, 1920, 975, 255},
        {Excep, "Excep", 120, 2160, 3015, 285},
        {Label6, "Label6", 120, 2520, 2775, 255},
        {RKeys, "RKeys", 120, 2760, 3015, 285},
    };
    for (const Placement& p : layout) {
        p.widget->setObjectName(QString::fromLatin1(p.name));
        p.widget->setGeometry(p.left / TwipsPerPixel, p.top / TwipsPerPixel, p.width / TwipsPerPixel,
                              p.height / TwipsPerPixel);
    }

    Frame1->setStyleSheet(QString::fromLatin1(FrameStyle));
    Frame2->setStyleSheet(QString::fromLatin1(FrameStyle));

    // A label reaches one pixel into the control it names; the control stays
    // on top there.
    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8})
        label->lower();

    // Each caption names the control it stands by, for screen readers (a list
    // takes its accessible name from its buddy label) and the label's
    // mnemonic; the boxes' accessible names are their captions without the
    // colon.
    const std::pair<QLabel*, QWidget*> buddies[] = {
        {Label1, Data}, {Label7, KWL}, {Label2, Patterns}, {Label3, RpPatterns},
        {Label5, Use},  {Label8, KWDS}, {Label4, Excep},   {Label6, RKeys},
    };
    for (const auto& [label, control] : buddies) {
        label->setBuddy(control);
        if (qobject_cast<LineBox*>(control))
            control->setAccessibleName(NameFromCaption(label->text()));
    }

    AddClosingShortcut(this, QKeySequence::Quit, Qt::CTRL | Qt::Key_Q);
    AddClosingShortcut(this, QKeySequence::Close, Qt::CTRL | Qt::Key_W);

    QWidget* const tabOrder[] = {Patterns, RpPatterns, Excep, Use, Data, RKeys, KWL, KWDS};
    for (std::size_t k = 0; k + 1 < std::size(tabOrder); ++k)
        setTabOrder(tabOrder[k], tabOrder[k + 1]);
    setTabOrder(KWDS, Patterns);
    Patterns->setFocus();

    // Candidates are listed by start, which lets type-ahead skip whole starts.
    Patterns->setEntryOrder(EntryOrder::GroupedByStart);
    for (ResultListView* list : {Patterns, RpPatterns, Use, KWDS})
        AttachListCopying(*list);
    for (ResultListView* list : {RpPatterns, Use})
        list->setRowNote([this](std::u16string_view pattern) { return notes_.Note(pattern); });

    connect(Data, &InputBox::enterPressed, this, &Window::Run);
    connect(KWL, &InputBox::enterPressed, this, &Window::Run);
}

void Window::Run()
{
    pacer_.SetFrame(FrameOf(screen()));
    QString failure;
    bool refused = false;
    try {
        const BusyCursor busy;
        analysis_(controls_);
    } catch (const Engine::TooLarge& e) {
        // Refused before it changed anything: nothing stopped midway.
        failure = QString::fromUtf8(e.what());
        refused = true;
    } catch (const std::bad_alloc&) {
        failure = tr("There was not enough memory to finish it.");
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = tr("It failed for an unknown reason.");
    }
    // What the run wrote reaches the views, however it ended.
    if (const Shown shown = ShowChanges(); shown != Shown::Done && failure.isEmpty())
        failure = ShownFailure(shown);
    emit runEnded(refused ? RunEnd::Refused : failure.isEmpty() ? RunEnd::Finished : RunEnd::Stopped, failure);
    if (failure.isEmpty())
        return;
    try {
        const QString message =
            refused ? tr("%1\n\nThe lists and boxes keep the previous results.").arg(failure)
                    : tr("The analysis stopped before its end. %1\n\nThe lists and boxes show what it had written so far.")
                          .arg(failure);
        QMessageBox::critical(this, windowTitle(), message);
    } catch (...) {
        // Too little memory even for the message, or a failure of the box
        // itself; the lists still catch up below.
    }
    ShowChanges();
}

Window::Shown Window::ShowChanges() noexcept
{
    try {
        pacer_.Finish();
        return Shown::Done;
    } catch (const std::bad_alloc&) {
        return Shown::OutOfMemory;
    } catch (const std::exception& e) {
        std::strncpy(shownFailure_, e.what(), sizeof shownFailure_ - 1);
    } catch (...) {
        std::strncpy(shownFailure_, "an unknown failure", sizeof shownFailure_ - 1);
    }
    shownFailure_[sizeof shownFailure_ - 1] = '\0';
    return Shown::Failed;
}

QString Window::ShownFailure(Shown shown) const
{
    if (shown == Shown::OutOfMemory)
        return tr("There was not enough memory to finish it.");
    return tr("The lists could not show all of it: %1.").arg(QString::fromUtf8(shownFailure_));
}
