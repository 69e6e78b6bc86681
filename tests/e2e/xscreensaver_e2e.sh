#!/usr/bin/env bash
# The installed saver run by XScreenSaver itself: the build is installed
# into a temporary prefix (cmake --install), laid out as XScreenSaver's own
# hacks are (libexec/xscreensaver/, share/xscreensaver/config/); the real
# xscreensaver daemon, on a display of its own, is set to run only that hack
# (its full installed path, with --root) on a copy of the demo game folder. Activated, it shows the demo
# character; deactivated, the hack ends quietly (no X error, however the
# window goes away under it) with its settings written back.
#
# XScreenSaver launches no hack as root, so the daemon and the commands that
# drive it run as the unprivileged user nobody (setpriv, no account made),
# with a home folder of their own here.
#
# usage: xscreensaver_e2e.sh BUILD_DIR DEMO_DIR
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_args build@ demo@ -- "$@"
fail_details() {
  [ -n "${work:-}" ] || return 0
  [ -s "$work/xscreensaver.err" ] && { echo "--- the daemon's and the hack's standard error"; cat "$work/xscreensaver.err"; }
  return 0
}

need_demo
command -v xscreensaver >/dev/null || fail "xscreensaver is not installed (scripts/setup.sh installs it)"

make_work
# The user the daemon runs as must reach everything below: the installed
# tree and the demo folder are read, its home is written.
chmod 755 "$work"
user=65534

# --- the installation -------------------------------------------------------------
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
hack="$prefix/libexec/xscreensaver/morvane"
# Exactly what a user runs and what describes it: no test, benchmark or demo file.
installed=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
expected="./bin/morvane-inspect ./libexec/xscreensaver/morvane ./share/doc/morvane/changelog.Debian.gz "
expected+="./share/doc/morvane/copyright ./share/lintian/overrides/morvane ./share/man/man1/morvane-inspect.1.gz "
expected+="./share/man/man6/morvane.6.gz ./share/xscreensaver/config/morvane.xml "
[ "$installed" = "$expected" ] || fail "installed: $installed; expected: $expected"
[ -x "$hack" ] && [ -x "$prefix/bin/morvane-inspect" ] || fail "the installed programs are not executable"
# XScreenSaver runs a hack by the name its settings file gives, with the
# arguments of its <command>, in the window it names.
xml="$prefix/share/xscreensaver/config/morvane.xml"
grep -q '<screensaver name="morvane"' "$xml" && grep -q '<command arg="--root"/>' "$xml" ||
  fail "morvane.xml does not run morvane --root"

cp -r "$demo" "$work/demo"
home="$work/home"
export XDG_CONFIG_HOME="$home/.config"
settings="$XDG_CONFIG_HOME/morvane/settings.ini"
mkdir -p "$XDG_CONFIG_HOME/morvane"
printf 'JK_DIR=%s\n' "$work/demo" >"$settings"
# Only this hack, by its full path (the temporary prefix is not where
# XScreenSaver looks for hacks); GL: asks for an OpenGL visual. No fade, no
# lock, no splash: the screen goes straight to the hack and back.
cat >"$home/.xscreensaver" <<EOF
mode:		one
selected:	0
lock:		False
fade:		False
unfade:		False
splash:		False
timeout:	1:00:00
cycle:		0:00:00
programs:	GL: $hack --root \\n
EOF
chown -R "$user:$user" "$home"

use_own_display 640x480
# Started in its home, a folder the user can enter (XScreenSaver starts its
# hacks in its own folder).
as_user() {
  setpriv --reuid="$user" --regid="$user" --clear-groups \
    env -C "$home" HOME="$home" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" DISPLAY="$DISPLAY" "$@"
}
as_user xdpyinfo >/dev/null 2>&1 || fail "user $user cannot open the display $DISPLAY"

# The hack's process: the one running the installed program (one find over
# /proc, quick even on a loaded machine).
hack_running() {
  [ -n "$(find /proc -mindepth 2 -maxdepth 2 -path '/proc/[0-9]*/exe' -lname "$hack" 2>/dev/null)" ]
}
hack_gone() { ! hack_running; }

# --- the daemon -------------------------------------------------------------------
spawn as_user xscreensaver --no-splash --verbose >"$work/xscreensaver.out" 2>"$work/xscreensaver.err"
daemon=$pid
daemon_answers() {
  running || fail "the daemon ended"
  as_user xscreensaver-command --version >/dev/null 2>&1
}
wait_until 10 "the daemon to answer" daemon_answers
lit_pixels_now() { screenshot "$work/before.png" && lit_pixels "$work/before.png"; }
[ "$(lit_pixels_now)" = 0 ] || fail "the screen is not black before the saver starts"

as_user xscreensaver-command --activate >/dev/null || fail "xscreensaver-command --activate failed"
wait_until 10 "XScreenSaver to start the hack" hack_running
inode=$(stat -c %i "$settings")

# The demo character on the screen: many lit pixels, and the several colours
# of his textures near the middle (as linux_saver_e2e.sh decides it).
# XScreenSaver runs its hacks at nice 10, so on a busy machine the first
# frame may take several times as long as the saver alone needs.
lit=0
poll 30 drawn 1500 || fail "only $lit lit pixels 30 s after activation"
colours=$(convert "$work/drawn.png" -gravity center -crop 50%x50%+0+0 +repage -format '%k' info:)
[ "$colours" -ge 8 ] || fail "only $colours colours near the middle: no textured character"
hack_running || fail "the hack ended while it was to be shown"

as_user xscreensaver-command --deactivate >/dev/null || fail "xscreensaver-command --deactivate failed"
wait_until 10 "the hack to end after --deactivate" hack_gone
# Its standard error is the daemon's: neither our reports nor Xlib's own.
if grep -E 'Morvane Screen Saver|X Error of failed request' "$work/xscreensaver.err" >&2; then
  fail "the hack was not quiet as it ended"
fi
# A normal end writes the settings back (a new file, renamed over the old one).
[ "$(stat -c %i "$settings")" != "$inode" ] || fail "the hack ended without writing its settings back"
[ "$(sed -n 's/^JK_DIR=//p' "$settings")" = "$work/demo" ] || fail "the stored folder became '$(cat "$settings")'"

as_user xscreensaver-command --exit >/dev/null || fail "xscreensaver-command --exit failed"
pid=$daemon
rc=0
ended_within 10 "the daemon after --exit" || rc=$?
[ "$rc" = 0 ] || fail "the daemon exited with $rc"
echo "xscreensaver end to end: all passed"
