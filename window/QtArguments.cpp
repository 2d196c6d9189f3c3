/*
 * Walks the arguments, skipping Qt's flags, each value-taking option with the argument after it,
 * and each joined "-name=value". The first argument fitting none of these ends the walk with
 * false.
 */
#include "window/QtArguments.h"

#include <QString>

#include <algorithm>
#include <iterator>

namespace {

// Qt's options that take the next argument as their value.
constexpr QLatin1StringView WithValue[] = {
    QLatin1StringView("-style"),          QLatin1StringView("-stylesheet"),     QLatin1StringView("-platform"),
    QLatin1StringView("-platformpluginpath"), QLatin1StringView("-platformtheme"), QLatin1StringView("-plugin"),
    QLatin1StringView("-qwindowgeometry"), QLatin1StringView("-geometry"),      QLatin1StringView("-qwindowtitle"),
    QLatin1StringView("-title"),          QLatin1StringView("-qwindowicon"),    QLatin1StringView("-icon"),
    QLatin1StringView("-display"),        QLatin1StringView("-name"),           QLatin1StringView("-visual"),
    QLatin1StringView("-session"),        QLatin1StringView("-graphicssystem"),
};

// Qt's options that stand alone.
constexpr QLatin1StringView Flags[] = {
    QLatin1StringView("-reverse"), QLatin1StringView("-widgetcount"), QLatin1StringView("-testability"),
    QLatin1StringView("-nograb"),  QLatin1StringView("-dograb"),      QLatin1StringView("-sync"),
};

// Qt's options that carry their value after "=" in the same argument.
constexpr QLatin1StringView Joined[] = {
    QLatin1StringView("-style="), QLatin1StringView("-stylesheet="), QLatin1StringView("-qmljsdebugger="),
};

// Only whole-argument matches count: "-styles" is not "-style".
bool Among(const QString& option, const auto& names)
{
    return std::any_of(std::begin(names), std::end(names), [&](QLatin1StringView name) { return option == name; });
}

}  // namespace

bool ArgumentsStartWindow(const QStringList& arguments)
{
    for (qsizetype k = 0; k < arguments.size(); ++k) {
        QString option = arguments[k];
        // Qt reads "--platform" as "-platform"; "-" and "--" alone are not options.
        if (option.startsWith(QLatin1String("--")) && option.size() > 2)
            option.remove(0, 1);
        if (Among(option, Flags))
            continue;
        // A value-taking option given last has no value: "-style" alone falls through, is no
        // joined prefix, and returns false.
        if (Among(option, WithValue) && k + 1 < arguments.size()) {
            ++k;
            continue;
        }
        const bool joined = std::any_of(std::begin(Joined), std::end(Joined), [&](QLatin1StringView prefix) {
            // The size check refuses a joined option with an empty value, such as "-style=".
            return option.startsWith(prefix) && option.size() > prefix.size();
        });
        if (!joined)
            return false;
    }
    return true;
}
