#pragma once

#include <QProxyStyle>

// The window's style (Fusion, see Look.h) with one change: a menu's
// unavailable entries are reached by the arrow keys like the others, so that
// a screen reader reads one such as "Copy all (not possible: ...)" and its
// reason; they still do nothing when chosen.
class WindowStyle : public QProxyStyle {
public:
    explicit WindowStyle(const QString& baseStyle);

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
