#include "actions/RunNotice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface* NoticeFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("RunNotice") || !object || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
}

void InstallNoticeAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(NoticeFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace

RunNotice::RunNotice(QWidget& window) : QWidget(&window)
{
    InstallNoticeAccessibility();
    setObjectName(QStringLiteral("runNotice"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No pixels: it exists for screen readers alone, shown with the window.
    setGeometry(0, 0, 0, 0);
}

void RunNotice::Tell(const QString& text)
{
    setAccessibleName(text);
    // What a notification popping up sends (the bridge turns it into the
    // "showing" state); sent here rather than by hiding and showing the
    // widget, so that it goes out once, whatever the platform does on show.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
