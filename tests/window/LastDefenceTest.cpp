// The window's last lines of defence: an exception of any kind from an event
// handler is stopped by Application::notify, told in a message, and the
// window goes on; a failure while the views catch up after a run is told as
// the run's end; and the wrapper that follows a run's pattern facts asks
// whether Data is empty without copying its text.
#include "MessageAnswer.h"

#include "engine/Engine.h"
#include "engine/PlainControls.h"
#include "engine/repeats/PatternFacts.h"
#include "engine/repeats/CandidateGrid.h"
#include "window/Application.h"
#include "window/OccurrenceNotes.h"
#include "window/Window.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QMessageBox>
#include <QTest>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace {

enum class Throw { Runtime, Logic, NotStandard, OutOfMemory };

// An object whose every event throws what it was told to.
class Thrower : public QObject {
public:
    explicit Thrower(Throw kind) : kind_(kind) {}

protected:
    bool event(QEvent*) override
    {
        switch (kind_) {
        case Throw::Runtime: throw std::runtime_error("the disk went away");
        case Throw::Logic: throw std::logic_error("a handler's own fault");
        case Throw::NotStandard: throw 7;
        case Throw::OutOfMemory: throw std::bad_alloc();
        }
        return true;
    }

private:
    Throw kind_;
};

Application& App()
{
    return *static_cast<Application*>(QCoreApplication::instance());
}

// A Data box that counts the copies of its text, with or without a view.
class CountingBox : public Engine::TextBox {
public:
    CountingBox(std::u16string text, bool view) : text_(std::move(text)), view_(view) {}
    std::u16string Text() const override
    {
        ++copies;
        return text_;
    }
    std::optional<std::u16string_view> View() const override
    {
        return view_ ? std::optional<std::u16string_view>(text_) : std::nullopt;
    }
    void SetText(std::u16string_view text) override { text_ = text; }
    void Refresh() override {}
    mutable int copies = 0;

private:
    std::u16string text_;
    bool view_;
};

}  // namespace

Q_DECLARE_METATYPE(Throw)

class LastDefenceTest : public QObject {
    Q_OBJECT

private slots:
    void anyExceptionFromAnEventIsStopped_data();
    void anyExceptionFromAnEventIsStopped();
    void failureWhileTheViewsCatchUpEndsTheRun();
    void emptinessOfDataTakesNoCopy_data();
    void emptinessOfDataTakesNoCopy();
};

void LastDefenceTest::anyExceptionFromAnEventIsStopped_data()
{
    QTest::addColumn<Throw>("kind");
    QTest::addColumn<QString>("says");  // empty: no message box, standard error only
    QTest::newRow("runtime_error") << Throw::Runtime << "failed and was stopped: the disk went away.";
    QTest::newRow("logic_error") << Throw::Logic << "failed and was stopped: a handler's own fault.";
    QTest::newRow("not a std::exception") << Throw::NotStandard << "failed and was stopped: a failure of an unknown kind.";
    QTest::newRow("out of memory") << Throw::OutOfMemory << QString();
}

void LastDefenceTest::anyExceptionFromAnEventIsStopped()
{
    QFETCH(Throw, kind);
    QFETCH(QString, says);
    Window window([](const Engine::Controls& controls) { Engine::Analyze(controls); });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    const int failed = App().EventsFailed(), outOfMemory = App().EventsOutOfMemory();
    Thrower thrower(kind);
    QEvent event(QEvent::User);
    QVERIFY(!QCoreApplication::sendEvent(&thrower, &event));
    const bool standard = kind != Throw::OutOfMemory;
    QCOMPARE(App().EventsFailed(), failed + (standard ? 1 : 0));
    QCOMPARE(App().EventsOutOfMemory(), outOfMemory + (standard ? 0 : 1));

    QCoreApplication::processEvents();
    auto* box = window.findChild<QMessageBox*>(QStringLiteral("eventFailure"));
    if (says.isEmpty()) {
        QVERIFY(!box);
    } else {
        QVERIFY(box);
        QVERIFY2(box->text().contains(says), qPrintable(box->text()));
        box->accept();
        QTRY_VERIFY(!window.findChild<QMessageBox*>(QStringLiteral("eventFailure")));
    }
    // The window goes on: a run fills its lists.
    auto* data = window.findChild<QWidget*>(QStringLiteral("Data"));
    data->setProperty("text", QStringLiteral("ab ab"));
    window.findChild<QWidget*>(QStringLiteral("KWL"))->setProperty("text", QStringLiteral("2"));
    data->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(data, Qt::Key_Return);
    QCOMPARE(window.findChild<QAbstractItemView*>(QStringLiteral("RpPatterns"))->model()->rowCount(), 1);
}

void LastDefenceTest::failureWhileTheViewsCatchUpEndsTheRun()
{
    // A run that asks for no repaint: its entry reaches the view only when
    // the views catch up after it.
    Window window([](const Engine::Controls& controls) {
        controls.Patterns.Clear();
        controls.Patterns.AddItem(u"xy");
    });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The views learn of the run's entries when they catch up; a handler
    // there that throws, once.
    auto* patterns = window.findChild<QAbstractItemView*>(QStringLiteral("Patterns"));
    bool thrown = false;
    QObject context;
    const auto giveUp = [&thrown] {
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("a view gave up");
        }
    };
    connect(patterns->model(), &QAbstractItemModel::rowsInserted, &context, giveUp);
    connect(patterns->model(), &QAbstractItemModel::modelReset, &context, giveUp);
    QString endedWith;
    connect(&window, &Window::runEnded, &context,
            [&endedWith](RunEnd, const QString& failure) { endedWith = failure; });
    MessageAnswer answer;
    answer.Arm();
    auto* data = window.findChild<QWidget*>(QStringLiteral("Data"));
    data->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(data, Qt::Key_Return);
    QVERIFY(thrown);
    QCOMPARE(endedWith, QStringLiteral("The lists could not show all of it: a view gave up."));
    QVERIFY(answer.shown);
    QVERIFY2(answer.text.contains(endedWith), qPrintable(answer.text));
    // And the window goes on.
    QTest::keyClick(data, Qt::Key_Return);
    QCOMPARE(endedWith, QString());
    QCOMPARE(patterns->model()->rowCount(), 1);
}

void LastDefenceTest::emptinessOfDataTakesNoCopy_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("view");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("follows");
    QTest::newRow("data, read through its view") << "ab ab" << true << 0 << true;
    QTest::newRow("no data, read through its view") << "" << true << 0 << false;
    QTest::newRow("data, a box without a view") << "ab ab" << false << 1 << true;
    QTest::newRow("no data, a box without a view") << "" << false << 1 << false;
}

void LastDefenceTest::emptinessOfDataTakesNoCopy()
{
    QFETCH(QString, data);
    QFETCH(bool, view);
    QFETCH(int, copies);
    QFETCH(bool, follows);
    CountingBox dataBox(data.toStdU16String(), view);
    Engine::PlainTextBox kwl(u"2"), excep, rkeys;
    Engine::ResultList patterns, rp, use, kwds;
    const Engine::Controls controls{dataBox, kwl, patterns, rp, use, kwds, excep, rkeys};
    // An analysis that lists the candidates of "ab ab" and reads nothing.
    const auto analysis = [](const Engine::Controls& c) {
        const auto prepared = std::make_shared<const std::u16string>(u"abab!");
        auto grid = std::make_shared<const Engine::CandidateGrid>(Engine::MakeCandidateGrid(prepared->size(), 2));
        c.Patterns.SetCandidates(prepared, grid, std::make_shared<const Engine::PatternFacts>(u"ab ab", 2.0));
    };
    OccurrenceNotes notes;
    OccurrenceNotes::Following(notes, analysis)(controls);
    QCOMPARE(dataBox.copies, copies);
    QCOMPARE(notes.Follows(), follows);
}

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    LastDefenceTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "LastDefenceTest.moc"
