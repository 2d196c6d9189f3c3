/*
 * Builds the tooltips of the Data, KWL and Excep boxes and sets them on the boxes found by name in
 * a window. Each tip is a description, a blank line, then the key lines. Data and KWL put the
 * Enter line before the shared keys; Exceptions, which runs nothing, leaves it out. Data and
 * Exceptions also carry the end-mark note. The key names come from ActionKeys, so a changed
 * shortcut changes the tips with it.
 */
#include "actions/BoxTips.h"

#include "actions/ActionKeys.h"

#include <QObject>
#include <QWidget>

namespace {

QString EndMarkNote()
{
    return QObject::tr("The analysis appends the end mark \"!\" to data that does not already end in one; a "
                       "pattern may mask it like any other character.");
}

// One key line, such as "Shift+F10: this box's menu", with the key spelled as the platform writes
// it.
QString KeyLine(const QKeySequence& key, const QString& what)
{
    return QObject::tr("%1: %2").arg(ActionKeys::Name(key), what);
}

// The keys every box shares, one a line.
QString CommonKeys()
{
    return QStringList{KeyLine(ActionKeys::FocusData(), QObject::tr("go to Data")),
                       KeyLine(ActionKeys::FocusKeyLength(), QObject::tr("go to Key lenght:")),
                       KeyLine(ActionKeys::OpenData(), QObject::tr("open a file into Data")),
                       KeyLine(ActionKeys::SaveResults(), QObject::tr("save the results")),
                       KeyLine(ActionKeys::ContextMenu(), QObject::tr("this box's menu"))}
        .join(QLatin1Char('\n'));
}

QString RunKey()
{
    return QObject::tr("Enter: run the analysis");
}

}  // namespace

QString DataToolTip()
{
    return QObject::tr("The data: keyword codes of equal width; spaces are ignored.") + QLatin1Char('\n') +
           EndMarkNote() + QStringLiteral("\n\n") + RunKey() + QLatin1Char('\n') + CommonKeys();
}

QString KeyLengthToolTip()
{
    return QObject::tr("The width of one code. A key length of 0.5 or less cuts no code: the lists stay empty "
                       "and Exceptions shows the data.") +
           QStringLiteral("\n\n") + RunKey() + QLatin1Char('\n') + CommonKeys();
}

QString ExceptionsToolTip()
{
    return QObject::tr("The data without its spaces, with what the useful patterns cover masked by *.") +
           QLatin1Char('\n') + EndMarkNote() + QStringLiteral("\n\n") + CommonKeys();
}

// A name that matches no child is skipped, so a window that lacks one of the boxes still gives the
// others their tips.
void SetBoxToolTips(QWidget& window)
{
    const std::pair<const char*, QString> tips[] = {
        {"Data", DataToolTip()}, {"KWL", KeyLengthToolTip()}, {"Excep", ExceptionsToolTip()}};
    for (const auto& [name, tip] : tips)
        if (auto* box = window.findChild<QWidget*>(QString::fromLatin1(name)))
            box->setToolTip(tip);
}
