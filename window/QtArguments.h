#pragma once

#include <QStringList>

// Whether a command line (without the program's name) asks for the window:
// true when it is empty or holds only the options that Qt itself takes from
// every program's command line, each with its value where it needs one:
// -style NAME (or -style=NAME), -stylesheet FILE (or -stylesheet=FILE),
// -platform, -platformpluginpath, -platformtheme, -plugin, -qwindowgeometry,
// -geometry, -qwindowtitle, -title, -qwindowicon, -icon, -display, -name,
// -visual, -session, -graphicssystem (each followed by its value),
// -qmljsdebugger=ARGS, and the flags -reverse, -widgetcount, -testability,
// -nograb, -dograb, -sync. Like Qt, "--style" is read as "-style". Anything
// else, or an option without its value, is the command's to read (and
// refuse). Throws nothing but std::bad_alloc.
bool ArgumentsStartWindow(const QStringList& arguments);
