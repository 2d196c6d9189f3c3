// Running out of memory never ends the program. This test program replaces
// the global operator new so that, once armed, the Nth allocation that the
// program's own code makes on the main thread fails (once); N runs over
// every such allocation of a small window run, of a tooltip and of Copy all.
// Each failure must be reported, and the lists, boxes and views must stay
// consistent and usable afterwards.
//
// The program's own code is what is linked into this executable: the engine,
// the window library and the templates they instantiate. Allocations inside
// Qt's and the C++ library's shared libraries are left alone: Qt's widgets
// are not written to survive an exception inside them (a line edit whose
// paint fails halfway leaks its layout), and a real shortage strikes the
// large allocations, which are the program's.
//
// The program runs under Application, the window program's own application
// object, and checks that the window handled every failure itself: not one
// reaches Application's last line of defence.

#include "MessageAnswer.h"
#include "ViewReading.h"

#include "linebox/LineBox.h"
#include "resultlists/ListCopy.h"
#include "resultlists/ResultListModel.h"
#include "resultlists/ResultListView.h"
#include "window/Application.h"
#include "window/Look.h"
#include "window/Window.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <cstdlib>
#include <new>
#include <thread>

namespace {

// The allocation that fails: 0 for none, else the number of allocations on
// the main thread still to go, counting the failing one.
long failAt = 0;
long allocations = 0;  // on the main thread, while counting
bool counting = false;
std::thread::id mainThread;

}  // namespace

// Where the linker puts this executable's code.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the linker names it so
extern "C" const char __executable_start[];
extern "C" const char etext[];

namespace {

bool OwnCode(const void* caller)
{
    const auto* at = static_cast<const char*>(caller);
    return at >= __executable_start && at < etext;
}

void* Allocate(std::size_t size, const void* caller)
{
    if (std::this_thread::get_id() == mainThread && OwnCode(caller)) {
        if (counting)
            ++allocations;
        if (failAt > 0 && --failAt == 0)
            throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// Fails the `n`th allocation from here on (n >= 1), or counts them (n == 0).
struct Injection {
    explicit Injection(long n)
    {
        allocations = 0;
        counting = true;
        failAt = n;
    }
    ~Injection()
    {
        counting = false;
        failAt = 0;
    }
    Injection(const Injection&) = delete;
    Injection& operator=(const Injection&) = delete;
    // Whether the failure happened.
    bool Fired() const { return failAt == 0; }
};

}  // namespace

// Never inlined, so that the return address is the caller's.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    return Allocate(size, __builtin_return_address(0));
}
__attribute__((noinline)) void* operator new[](std::size_t size)
{
    return Allocate(size, __builtin_return_address(0));
}
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
__attribute__((noinline)) void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace {

const QString SmallData = QStringLiteral("ab cd ab cd ef ab");
const QString SmallKeyLength = QStringLiteral("2");

// The window on screen; `failAtStep` arms the injection for the analysis
// only, so that N counts the steps of the run itself.
struct Opened {
    Opened()
        : window([this](const Engine::Controls& controls) {
              const Injection injection(failAtStep);
              try {
                  Engine::Analyze(controls);
              } catch (...) {
                  fired = injection.Fired();
                  throw;
              }
              stepsOfLastRun = allocations;
              fired = injection.Fired();
          })
    {
        for (const char* name : {"Patterns", "RpPatterns", "Use", "KWDS"})
            views << window.findChild<ResultListView*>(QString::fromLatin1(name));
        Data = window.findChild<LineBox*>(QStringLiteral("Data"));
        KWL = window.findChild<LineBox*>(QStringLiteral("KWL"));
        Excep = window.findChild<LineBox*>(QStringLiteral("Excep"));
        RKeys = window.findChild<LineBox*>(QStringLiteral("RKeys"));
        Data->setText(SmallData);
        KWL->setText(SmallKeyLength);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the window was not shown");
    }

    // Runs with the `n`th allocation of the analysis failing (none for 0),
    // answering the message box if one comes; returns its text.
    QString RunFailingAt(long n)
    {
        failAtStep = n;
        fired = false;
        MessageAnswer answer;
        answer.Arm();
        window.Run();
        failAtStep = 0;
        QCoreApplication::processEvents();
        return answer.text;
    }

    // Every view shows exactly its list, with at most its row selected, and paints.
    void CheckConsistent() const
    {
        for (ResultListView* view : views) {
            const Engine::ResultList* list = view->Model().List();
            QVERIFY(list);
            QCOMPARE(view->model()->rowCount(), static_cast<int>(list->ListCount()));
            QCOMPARE(view->rowsShown(), view->model()->rowCount());
            const QStringList shown = Entries(*view);
            for (int row = 0; row < shown.size(); ++row)
                QCOMPARE(shown[row], ToQString(list->List(static_cast<std::size_t>(row))));
            for (int row : SelectedRows(*view))
                QVERIFY(row < view->model()->rowCount());
        }
        QCOMPARE(Data->text(), SmallData);
        QCOMPARE(KWL->text(), SmallKeyLength);
    }

    QStringList Results() const
    {
        QStringList results;
        for (ResultListView* view : views)
            results << Entries(*view).join(u'|') << QString::number(view->currentIndex().row());
        return results << Excep->text() << RKeys->text();
    }

    long failAtStep = 0;
    long stepsOfLastRun = 0;
    bool fired = false;
    Window window;
    QList<ResultListView*> views;
    LineBox *Data, *KWL, *Excep, *RKeys;
};

// The tooltip the view shows over `row`, with the `n`th allocation of the
// tooltip event failing (none for 0); `fired` tells whether it did.
QString ToolTipAt(ResultListView& view, int row, long n = 0, bool* fired = nullptr)
{
    QToolTip::hideText();
    const QPoint at = view.visualRect(view.model()->index(row, 0)).center();
    QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    try {
        const Injection injection(n);
        QCoreApplication::sendEvent(view.viewport(), &help);
        if (fired)
            *fired = injection.Fired();
    } catch (const std::bad_alloc&) {
        qWarning("a tooltip let std::bad_alloc escape at allocation %ld", n);
        return QStringLiteral("(escaped)");
    }
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

int EventsOutOfMemory()
{
    return static_cast<Application*>(QCoreApplication::instance())->EventsOutOfMemory();
}

// An object whose every event runs out of memory.
class Hungry : public QObject {
protected:
    bool event(QEvent*) override { throw std::bad_alloc(); }
};

}  // namespace

class OutOfMemoryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void runFailsAtEveryStep();
    void toolTipAllocatesNothingOfItsOwn();
    void menuFailsAtEveryStep();
    void copyAllSaysWhenMemoryRunsOut();
    void applicationDropsAnEventThatRunsOutOfMemory();
};

void OutOfMemoryTest::initTestCase()
{
    ApplyWindowLook();
}

// Whichever allocation of the run fails, the run either ends as usual (a
// view caught the failure in painting) or reports it; the views then show
// their lists exactly, and the next run gives the usual results.
void OutOfMemoryTest::runFailsAtEveryStep()
{
    Opened opened;
    QCOMPARE(opened.RunFailingAt(0), QString());
    const QStringList expected = opened.Results();
    const long steps = opened.stepsOfLastRun;
    QVERIFY2(steps > 50, qPrintable(QString::number(steps)));
    int reported = 0;
    long n = 1;
    // A run may allocate less than the first did (room kept from before).
    for (;; ++n) {
        const QString message = opened.RunFailingAt(n);
        if (!opened.fired) {
            QCOMPARE(message, QString());
            QCOMPARE(opened.Results(), expected);
            break;
        }
        if (!message.isEmpty()) {
            QVERIFY2(message.contains(QStringLiteral("not enough memory")), qPrintable(message));
            ++reported;
        } else {
            QCOMPARE(opened.Results(), expected);
        }
        opened.CheckConsistent();
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("after failing allocation %1 of %2").arg(n).arg(steps)));
        opened.window.repaint();
        QCOMPARE(opened.RunFailingAt(0), QString());
        QCOMPARE(opened.Results(), expected);
    }
    qInfo("the run's allocations failed in turn: %ld of %ld, %d of them reported", n - 1, steps, reported);
    QVERIFY2(n > steps / 2, qPrintable(QStringLiteral("%1 of %2").arg(n).arg(steps)));
    QVERIFY(reported > n / 2);
    QCOMPARE(EventsOutOfMemory(), 0);
}

// A tooltip reads the facts that the run left with its lists: it allocates
// nothing of the project's own in the event, so no failure of ours can
// happen there (Qt's strings allocate with malloc, which is not counted).
void OutOfMemoryTest::toolTipAllocatesNothingOfItsOwn()
{
    Opened opened;
    opened.RunFailingAt(0);
    ResultListView& list = *opened.views[1];  // RpPatterns, which has notes
    QVERIFY(list.model()->rowCount() > 0);
    const QString full = ToolTipAt(list, 0);
    QVERIFY2(full.contains(QStringLiteral("Occurs")), qPrintable(full));
    bool fired = true;
    QCOMPARE(ToolTipAt(list, 0, 1, &fired), full);
    QVERIFY(!fired);
    QCOMPARE(EventsOutOfMemory(), 0);
}

// The context menu that cannot be made says so, and opens the next time.
void OutOfMemoryTest::menuFailsAtEveryStep()
{
    Opened opened;
    opened.RunFailingAt(0);
    ResultListView& list = *opened.views[0];  // Patterns
    const auto menus = [&list] { return list.findChildren<QMenu*>().size(); };
    int said = 0;
    for (long n = 1;; ++n) {
        QToolTip::hideText();
        const qsizetype before = menus();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), list.mapToGlobal(QPoint()));
        bool fired = false;
        try {
            const Injection injection(n);
            QCoreApplication::sendEvent(&list, &event);
            fired = injection.Fired();
        } catch (const std::bad_alloc&) {
            QFAIL(qPrintable(QStringLiteral("the menu let std::bad_alloc escape at allocation %1").arg(n)));
        }
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!fired) {
            QVERIFY(menu);
            menu->close();
            break;
        }
        if (menu) {
            menu->close();
        } else {
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), CopyOutOfMemoryMessage());
            ++said;
        }
        QCoreApplication::processEvents();
        QVERIFY(menus() <= before + 1);
    }
    QVERIFY(said > 0);
    QCOMPARE(EventsOutOfMemory(), 0);
}

// The text of every entry is built in Qt's strings, and handed to the
// clipboard; either running out of memory leaves the clipboard with a whole
// text, says so, and the next Copy all copies.
void OutOfMemoryTest::copyAllSaysWhenMemoryRunsOut()
{
    Opened opened;
    opened.RunFailingAt(0);
    ResultListView& list = *opened.views[0];  // Patterns
    const QString all = JoinedEntries(*list.Model().List(), static_cast<std::size_t>(list.rowsShown()));
    const QString before = QStringLiteral("(before)");
    QGuiApplication::clipboard()->setText(before);
    QToolTip::hideText();
    std::unique_ptr<QMenu> menu(NewListMenu(list));
    QAction* copyAll = menu->findChild<QAction*>(QStringLiteral("copyAll"));
    QVERIFY(copyAll && copyAll->isEnabled());
    {
        const QMetaObject::Connection hungry =
            connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [] { throw std::bad_alloc(); });
        copyAll->trigger();
        disconnect(hungry);
    }
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), CopyOutOfMemoryMessage());
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY(copied == all || copied == before);
    QCOMPARE(CopyAllEntries(list), Copied::Done);
    QCOMPARE(QGuiApplication::clipboard()->text(), all);
    QCOMPARE(EventsOutOfMemory(), 0);
}

void OutOfMemoryTest::applicationDropsAnEventThatRunsOutOfMemory()
{
    const int before = EventsOutOfMemory();
    Hungry hungry;
    QEvent event(QEvent::User);
    QVERIFY(!QCoreApplication::sendEvent(&hungry, &event));
    QCOMPARE(EventsOutOfMemory(), before + 1);
    QObject calm;
    QVERIFY(QCoreApplication::sendEvent(&calm, &event));
    QCOMPARE(EventsOutOfMemory(), before + 1);
}

int main(int argc, char* argv[])
{
    mainThread = std::this_thread::get_id();
    Application app(argc, argv);
    OutOfMemoryTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "OutOfMemoryTest.moc"
