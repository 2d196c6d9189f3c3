#!/usr/bin/env bash
# Runs a Qt program on Wayland, under a headless weston of its own, and
# exits with its status; 77 (skipped for ctest) when weston or Qt's Wayland
# platform plugin is missing or the compositor does not start.
#
#   under-weston.sh PROGRAM [ARGS...]
set -u
command -v weston >/dev/null || { echo "skipped: weston is missing"; exit 77; }
plugins=$(qtpaths6 --plugin-dir 2>/dev/null || qtpaths --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
ls "$plugins"/platforms/libqwayland-* >/dev/null 2>&1 || { echo "skipped: Qt's Wayland plugin is missing"; exit 77; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
socket=wayland-quorrel-test
weston --backend=headless-backend.so --socket=$socket --width=1280 --height=900 --idle-time=0 \
    >"$runtime/weston.log" 2>&1 &
weston=$!
trap 'kill $weston 2>/dev/null; wait $weston 2>/dev/null; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    sleep 0.05
done
[ -S "$runtime/$socket" ] || { echo "skipped: weston did not start"; cat "$runtime/weston.log"; exit 77; }

unset DISPLAY
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@"
