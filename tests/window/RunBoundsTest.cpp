// The window at the bound on what a run writes: the largest run of stars
// that the budget accepts is shown in full, one star more is refused with a
// message that names the return keys, and the lists and boxes keep the
// previous results.

#include "BoundCases.h"
#include "MessageAnswer.h"
#include "linebox/LineBox.h"
#include "window/Window.h"

#include <QtTest>

class RunBoundsTest : public QObject {
    Q_OBJECT

private slots:
    void writtenBound_data();
    void writtenBound();
};

namespace {

// The first case of `cases` that tries what a run writes.
Testing::BoundCase WrittenCase(const std::vector<Testing::BoundCase>& cases)
{
    for (const Testing::BoundCase& c : cases)
        if (c.bound == Testing::Bound::Written)
            return c;
    return {};
}

}  // namespace

void RunBoundsTest::writtenBound_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("keyLength");
    QTest::addColumn<qulonglong>("returnKeys");  // 0: refused
    for (const auto& [name, c, accepted] : {std::tuple{"just inside", WrittenCase(Testing::JustInside()), true},
                                            std::tuple{"just beyond", WrittenCase(Testing::JustBeyond()), false}})
        QTest::newRow(name) << QString::fromStdU16String(c.data) << QString::fromStdU16String(c.keyLength)
                            << qulonglong(accepted ? c.size.returnKeys : 0);
}

void RunBoundsTest::writtenBound()
{
    QFETCH(QString, data);
    QFETCH(QString, keyLength);
    QFETCH(qulonglong, returnKeys);

    Window window;
    auto* dataBox = window.findChild<LineBox*>(QStringLiteral("Data"));
    auto* keyLengthBox = window.findChild<LineBox*>(QStringLiteral("KWL"));
    auto* returnKeysBox = window.findChild<LineBox*>(QStringLiteral("RKeys"));
    QVERIFY(dataBox && keyLengthBox && returnKeysBox);
    window.Run();  // the starting texts
    const QString before = returnKeysBox->text();
    QVERIFY(!before.isEmpty());

    // A refusal ends in a modal message box: close it and keep its text.
    MessageAnswer answer;
    answer.Arm();
    dataBox->setText(data);
    keyLengthBox->setText(keyLength);
    window.Run();
    const QString& message = answer.text;

    if (returnKeys > 0) {
        QVERIFY2(message.isEmpty(), qPrintable(message));
        QCOMPARE(qulonglong(returnKeysBox->text().size()), returnKeys);
        QVERIFY(returnKeysBox->text().count(QLatin1Char('*')) == returnKeysBox->text().size());
    } else {
        QVERIFY(message.contains(QStringLiteral("return keys")));
        QVERIFY(message.contains(QStringLiteral("keep the previous results")));
        QCOMPARE(returnKeysBox->text(), before);
    }
}

QTEST_MAIN(RunBoundsTest)
#include "RunBoundsTest.moc"
