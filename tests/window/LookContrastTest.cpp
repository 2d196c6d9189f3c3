// The window's colours come from the desktop's palette, light or dark: every
// text state of its lists, boxes and captions, measured on the pixels of a
// screenshot, is at least as legible as the same state of a QListView,
// QLineEdit or QLabel under the desktop's palette, and never below 3:1.

#include "engine/ResultList.h"
#include "linebox/LineBox.h"
#include "resultlists/ListAccessibility.h"
#include "resultlists/RepaintScheduler.h"
#include "resultlists/ResultListView.h"
#include "window/Look.h"
#include "window/PaletteShades.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <chrono>
#include <memory>

namespace {

// A dark desktop as GTK's dark themes paint it.
QPalette DarkDesktop()
{
    QPalette dark(QColor(0xee, 0xee, 0xec), QColor(0x35, 0x35, 0x35), QColor(0x4a, 0x4a, 0x4a),
                  QColor(0x1c, 0x1c, 0x1c), QColor(0x28, 0x28, 0x28), QColor(0xff, 0xff, 0xff),
                  QColor(0xff, 0xff, 0xff), QColor(0x2d, 0x2d, 0x2d), QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    dark.setColor(QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
    return dark;
}

QPalette LightDesktop()
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

// The contrast of the text in `area` of `image`: the commonest colour there
// is the background; the text is its pixel that differs most from it.
double MeasuredContrast(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto at = counts.cbegin(); at != counts.cend(); ++at)
        if (at.value() > most) {
            most = at.value();
            background = at.key();
        }
    double best = 1;
    for (auto at = counts.cbegin(); at != counts.cend(); ++at)
        best = std::max(best, ContrastRatio(QColor(at.key()), QColor(background)));
    return best;
}

QImage Grab(QWidget& widget)
{
    QCoreApplication::processEvents();
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The window's widgets (under the window's look) beside Qt's own (under the
// desktop's palette), in one active window, with a button to take the focus.
struct Scene {
    explicit Scene(const QPalette& desktop)
    {
        for (const char16_t* entry : {u"Bold__", u"Link__", u"Italic"})
            list.AddItem(entry);
        pacer.Finish();
        ours = new ResultListView(list, pacer, &window);
        theirs = new QListView(&window);
        theirs->setPalette(desktop);
        theirs->setModel(&model);
        theirs->setSelectionMode(QAbstractItemView::SingleSelection);
        box = new LineBox(&window);
        edit = new QLineEdit(&window);
        edit->setPalette(desktop);
        label = new QLabel(QStringLiteral("Repeating patterns:"), &window);
        theirLabel = new QLabel(QStringLiteral("Repeating patterns:"), &window);
        theirLabel->setPalette(desktop);
        elsewhere = new QPushButton(QStringLiteral("x"), &window);
        const QRect places[] = {{0, 0, 121, 82},  {130, 0, 121, 82},  {0, 90, 121, 19},
                                {130, 90, 121, 19}, {0, 115, 121, 17}, {130, 115, 121, 17}, {0, 140, 30, 20}};
        QWidget* const widgets[] = {ours, theirs, box, edit, label, theirLabel, elsewhere};
        for (std::size_t k = 0; k < std::size(places); ++k)
            widgets[k]->setGeometry(places[k]);
        box->setText(QStringLiteral("Bold__ Link__"));
        edit->setText(QStringLiteral("Bold__ Link__"));
        window.resize(260, 170);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the window did not become active");
    }

    QRect Row(QAbstractItemView& view, int row) const
    {
        return view.visualRect(view.model()->index(row, 0)).translated(view.viewport()->pos());
    }

    QStringListModel model{QStringList{QStringLiteral("Bold__"), QStringLiteral("Link__"), QStringLiteral("Italic")}};
    RepaintScheduler pacer{std::chrono::hours(1)};
    Engine::ResultList list;
    QWidget window;
    ResultListView* ours;
    QListView* theirs;
    LineBox* box;
    QLineEdit* edit;
    QLabel* label;
    QLabel* theirLabel;
    QPushButton* elsewhere;
};

}  // namespace

class LookContrastTest : public QObject {
    Q_OBJECT

private slots:
    // What the platform gives before the window's look is applied: Fusion's
    // own offscreen, the desktop's under a platform theme (run with
    // QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark for a dark one).
    void initTestCase()
    {
        platform = QApplication::palette();
        InstallListAccessibility();  // as the window does
    }
    void everyTextStateIsLegible_data();
    void everyTextStateIsLegible();
    void selectionWithoutFocusIsDerived_data();
    void selectionWithoutFocusIsDerived();
    void faintSelectionTextIsMadeLegible_data();
    void faintSelectionTextIsMadeLegible();

private:
    QPalette platform;
};

void LookContrastTest::everyTextStateIsLegible_data()
{
    QTest::addColumn<QPalette>("desktop");
    QTest::addColumn<QString>("state");
    for (const auto& [name, desktop] :
         {std::pair{"light", LightDesktop()}, std::pair{"dark", DarkDesktop()}, std::pair{"platform", platform}})
        for (const char* state : {"list row", "list selection with focus", "list selection without focus",
                                  "box text", "box selection with focus", "caption"})
            QTest::addRow("%s: %s", name, state) << desktop << QString::fromLatin1(state);
}

void LookContrastTest::everyTextStateIsLegible()
{
    QFETCH(QPalette, desktop);
    QFETCH(QString, state);
    QApplication::setPalette(desktop);
    ApplyWindowLook();
    // The desktop's colours reach the window, not Fusion's own.
    QCOMPARE(QApplication::palette().color(QPalette::Active, QPalette::Base), desktop.color(QPalette::Active, QPalette::Base));

    Scene scene(desktop);
    QWidget* ourWidget = nullptr;
    QWidget* theirWidget = nullptr;
    QRect ourArea, theirArea;
    const bool list = state.startsWith(QLatin1String("list"));
    if (list) {
        const int row = state == QLatin1String("list row") ? 0 : 1;
        scene.ours->setCurrentIndex(scene.ours->model()->index(1, 0));
        scene.theirs->setCurrentIndex(scene.theirs->model()->index(1, 0));
        ourArea = scene.Row(*scene.ours, row).adjusted(1, 0, -1, 0);
        theirArea = scene.Row(*scene.theirs, row).adjusted(1, 0, -1, 0);
        ourWidget = scene.ours;
        theirWidget = scene.theirs;
    } else if (state.startsWith(QLatin1String("box"))) {
        ourArea = scene.box->rect().adjusted(3, 3, -3, -3);
        theirArea = scene.edit->rect().adjusted(3, 3, -3, -3);
        ourWidget = scene.box;
        theirWidget = scene.edit;
    } else {
        ourArea = scene.label->rect();
        theirArea = scene.theirLabel->rect();
        ourWidget = scene.label;
        theirWidget = scene.theirLabel;
    }
    const bool focused = state.contains(QLatin1String("with focus"));
    const bool boxSelection = state == QLatin1String("box selection with focus");
    // A line edit drops its selection when it loses the focus: each box is
    // selected once it has it, the whole box's width, so that the selection
    // is its commonest colour.
    const auto measure = [&](QWidget* widget, const QRect& area) {
        (focused ? widget : scene.elsewhere)->setFocus();
        QCoreApplication::processEvents();
        if (boxSelection) {
            widget->setProperty("text", QStringLiteral("Bold__ Link__ Italic Link__ Italic Link__"));
            if (auto* box = qobject_cast<LineBox*>(widget))
                box->selectAll();
            else
                static_cast<QLineEdit*>(widget)->selectAll();
        }
        return MeasuredContrast(Grab(*widget), area);
    };
    const double mine = measure(ourWidget, ourArea);
    const double reference = measure(theirWidget, theirArea);
    qInfo("%s: ours %.2f:1, Qt's %.2f:1", qPrintable(state), mine, reference);
    QVERIFY2(mine >= LeastTextContrast, qPrintable(QString::number(mine)));
    // The same colours measure a little apart where the glyphs fall on the
    // pixels differently (anti-aliasing): 2% is that, no more.
    QVERIFY2(mine >= reference * 0.98, qPrintable(QStringLiteral("ours %1, Qt's %2").arg(mine).arg(reference)));
}

void LookContrastTest::selectionWithoutFocusIsDerived_data()
{
    QTest::addColumn<QPalette>("desktop");
    QTest::newRow("light") << LightDesktop();
    QTest::newRow("dark") << DarkDesktop();
    QTest::newRow("platform") << platform;
    // A highlight so pale that no tint keeps the text legible: the bare base.
    QPalette washed = LightDesktop();
    washed.setColor(QPalette::Highlight, QColor(0xf4, 0xf4, 0xf4));
    washed.setColor(QPalette::HighlightedText, QColor(0, 0, 0));
    QTest::newRow("washed-out highlight") << washed;
}

// The paler selection is a tint of the base towards the highlight, nearer the
// base, with the normal text on it: on a dark desktop a dark fill under light
// text, on a light one a light fill under dark text.
void LookContrastTest::selectionWithoutFocusIsDerived()
{
    QFETCH(QPalette, desktop);
    const QPalette window = WindowPalette(desktop);
    const QColor base = desktop.color(QPalette::Active, QPalette::Base);
    const QColor highlight = desktop.color(QPalette::Active, QPalette::Highlight);
    const QColor shade = window.color(QPalette::Inactive, QPalette::Highlight);
    const QColor text = window.color(QPalette::Inactive, QPalette::HighlightedText);
    QCOMPARE(text, desktop.color(QPalette::Active, QPalette::Text));
    QVERIFY(ContrastRatio(text, shade) >= LeastTextContrast);
    QVERIFY(ContrastRatio(text, shade) >=
            std::min(ContrastRatio(desktop.color(QPalette::Active, QPalette::HighlightedText), highlight),
                     ContrastRatio(text, base)));
    // Between the base and the highlight, nearer the base.
    QVERIFY(ContrastRatio(shade, base) <= ContrastRatio(highlight, base));
    QVERIFY(ContrastRatio(shade, base) <= ContrastRatio(shade, highlight) || shade == base);
    // Everything else is the desktop's.
    for (const auto role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text, QPalette::Button})
        QCOMPARE(window.color(QPalette::Active, role), desktop.color(QPalette::Active, role));
    QCOMPARE(window.color(QPalette::Active, QPalette::Highlight), highlight);
}

void LookContrastTest::faintSelectionTextIsMadeLegible_data()
{
    QTest::addColumn<int>("grey");  // the highlight, under white text
    QTest::addColumn<bool>("kept");
    // White on grey 148 is 3.03:1, on grey 149 2.995:1.
    QTest::newRow("just above 3:1") << 148 << true;
    QTest::newRow("just below 3:1") << 149 << false;
    QTest::newRow("white on white") << 255 << false;
}

void LookContrastTest::faintSelectionTextIsMadeLegible()
{
    QFETCH(int, grey);
    QFETCH(bool, kept);
    QPalette desktop = LightDesktop();
    desktop.setColor(QPalette::Highlight, QColor(grey, grey, grey));
    desktop.setColor(QPalette::HighlightedText, QColor(Qt::white));
    const QPalette window = WindowPalette(desktop);
    const QColor text = window.color(QPalette::Active, QPalette::HighlightedText);
    QCOMPARE(text, kept ? QColor(Qt::white) : QColor(Qt::black));
    QVERIFY(ContrastRatio(text, window.color(QPalette::Active, QPalette::Highlight)) >= LeastTextContrast);
}

QTEST_MAIN(LookContrastTest)
#include "LookContrastTest.moc"
