#!/usr/bin/env bash
# What a screen reader receives from the window, over AT-SPI in a virtual X
# server with its own session and accessibility buses (heard.py says what is
# checked). Exits 77, which ctest reports as skipped, when the X server or
# the accessibility bus cannot start here; 0 when every check holds.
#
#   heard.sh PROGRAM
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "skipped: $*"; exit 77; }

if [ -z "${HEARD_INNER:-}" ]; then
    for tool in xvfb-run dbus-run-session xdotool /usr/libexec/at-spi-bus-launcher; do
        command -v "$tool" >/dev/null || skip "$tool is missing"
    done
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is missing"
    HEARD_INNER=1 exec xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp" dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
started=()
finish() {
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
started+=($!)
for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.1
done
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 ||
    skip "the accessibility bus did not start"

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$program" 2>"$work/stderr" >/dev/null &
started+=($!)
HEARD_STDERR=$work/stderr /usr/bin/python3 "$here/heard.py"
