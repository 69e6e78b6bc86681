#!/usr/bin/env bash
# The first run, with no game folder stored, on a machine where Steam has the
# game and the expansion: a fake Steam whose library list
# (steamapps/libraryfolders.vdf) names a second library, which holds the
# demo folder as steamapps/common/Star Wars Jedi Knight and the demo's
# expansion folder under a name the saver does not know, found by what it
# holds. The saver finds both, stores them as JK_DIR and MOTS_DIR, and its
# tour of the cast (TOUR), full screen, comes to the expansion's character,
# Fen, after the demo character. On Linux Steam is found under a home folder
# of the test's own (~/.local/share/Steam); under Wine through the registry:
# HKEY_CURRENT_USER's SteamPath, and then, with that taken away,
# HKEY_LOCAL_MACHINE's InstallPath in the registry's 32-bit view (a preview
# run, which shows nothing but stores both folders all the same). Last,
# MOTS_DIR naming a folder that is not there: the saver shows the game's
# cast, the demo character first, without an error, and leaves the stored
# folder as it was.
#
# usage: find_game_e2e.sh windows|posix PROGRAM DEMO_FOLDER DEMO_MOTS_FOLDER [RUNNER...]
#   windows: PROGRAM is morvane.scr, run through RUNNER (the Wine runner);
#            the Steam values and the saver's JK_DIR are in the prefix's registry
#   posix:   PROGRAM is morvane, with HOME a folder of the test's own
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_args kind program demo@ mots@ -- "$@"
fail_details() { cat "$work/out.txt" 2>/dev/null; }

need_demo
[ -f "$mots/Resource/JKMRES.GOO" ] || fail "no $mots/Resource/JKMRES.GOO: the build packs it (target morvane_demo)"
make_work

# Steam's own folder, without the game (on Linux where Steam installs
# itself, in a home of the test's own), and a second library holding it.
if [ "$kind" = windows ]; then steam=$work/steam; else steam=$work/home/.local/share/Steam; fi
library=$work/library
mkdir -p "$steam/steamapps" "$library/steamapps/common"
ln -s "$demo" "$library/steamapps/common/Star Wars Jedi Knight"
expansion="$library/steamapps/common/Lantern Annex"
ln -s "$mots" "$expansion"
# write_library_list PATH...: Steam's list in today's form, naming the
# libraries as the program under test spells them.
write_library_list() {
  local i=0 path
  {
    printf '"libraryfolders"\n{\n'
    for path in "$@"; do
      path=$(native "$path")
      printf '\t"%d"\n\t{\n\t\t"path"\t\t"%s"\n\t\t"label"\t\t""\n' "$i" "${path//\\/\\\\}"
      printf '\t\t"apps"\n\t\t{\n\t\t\t"32380"\t\t"612345678"\n\t\t}\n\t}\n'
      i=$((i + 1))
    done
    printf '}\n'
  } >"$steam/steamapps/libraryfolders.vdf"
}
write_library_list "$steam" "$library"
found=$(native "$library/steamapps/common/Star Wars Jedi Knight")
found_expansion=$(native "$expansion")
gone=$(native "$work/gone")

# With the expansion's folder gone the tour (still on) starts with the demo
# character as ever, and goes on with the game's cast: Ky first, and still a
# few seconds on, once the cast has been read without the expansion's
# archive, with no error said.
expect_without_expansion() {
  expect_first Ky
  sleep 3
  look
  [ "$seen" = Ky ] || fail "with the expansion gone, Ky gave way to $seen ($counts)"
  no_error || fail "an error with the expansion's folder gone"
}

if [ "$kind" = windows ]; then
  use_wine_display
  steam_user_key='HKCU\Software\Valve\Steam'
  # Steam's installer is a 32-bit program: its machine-wide key is in the
  # 32-bit view, which a 64-bit program such as reg sees under WOW6432Node.
  steam_machine_key='HKLM\Software\Wow6432Node\Valve\Steam'
  has_key() { reg query "$1" >/dev/null 2>&1; }
  # The prefix's registry is shared with the other tests: the saver's
  # JK_DIR, MOTS_DIR and TOUR go back to what they were (the key goes when
  # there was none), and the Valve keys the test made go again.
  saver_key_there=0 previous_dir='' previous_expansion='' previous_tour=''
  if has_key "$saver_key"; then
    saver_key_there=1
    previous_dir=$(stored || true) previous_expansion=$(stored MOTS_DIR || true) previous_tour=$(stored TOUR || true)
  fi
  # put_back NAME VALUE: VALUE stored as NAME again, or NAME gone when VALUE is empty.
  put_back() {
    if [ -n "$2" ]; then
      reg add "$saver_key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null
    else
      reg delete "$saver_key" /v "$1" /f >/dev/null 2>&1 || true
    fi
  }
  made_keys=()
  for key in 'HKCU\Software\Valve' 'HKLM\Software\Wow6432Node\Valve'; do has_key "$key" || made_keys+=("$key"); done
  restore() {
    local key
    reg delete "$steam_user_key" /v SteamPath /f >/dev/null 2>&1 || true
    reg delete "$steam_machine_key" /v InstallPath /f >/dev/null 2>&1 || true
    for key in "${made_keys[@]}"; do reg delete "$key" /f >/dev/null 2>&1 || true; done
    if [ "$saver_key_there" = 1 ]; then
      put_back JK_DIR "$previous_dir"
      put_back MOTS_DIR "$previous_expansion"
      put_back TOUR "$previous_tour"
    else
      forget
    fi
  }
  at_exit restore
  forget_folders() {
    reg delete "$saver_key" /v JK_DIR /f >/dev/null 2>&1 || true
    reg delete "$saver_key" /v MOTS_DIR /f >/dev/null 2>&1 || true
  }
  start() { spawn "${runner[@]}" "$program" "$@" >"$work/out.txt" 2>&1; }
  # The error box is a window of the application's title; the saver's own is "Screen".
  no_error() { ! xdotool search --name '^Morvane Screen Saver$' >/dev/null 2>&1; }
  expect_stored() {
    [ "$(stored)" = "$found" ] || fail "$1: the stored folder is '$(stored)', not '$found'"
    [ "$(stored MOTS_DIR)" = "$found_expansion" ] ||
      fail "$1: the stored expansion is '$(stored MOTS_DIR)', not '$found_expansion'"
  }

  # --- Steam's folder from HKEY_CURRENT_USER, spelled as Steam writes it ----------
  # The tour on, no folder stored: the first run's search finds both, and the
  # tour comes from the demo character to the expansion's.
  forget_folders
  if [ -n "$(stored)" ] || [ -n "$(stored MOTS_DIR)" ]; then
    fail "a folder is still stored: '$(stored)' '$(stored MOTS_DIR)'"
  fi
  reg add "$saver_key" /v TOUR /t REG_SZ /d 1 /f >/dev/null
  steam_path=$(native "$steam")
  reg add "$steam_user_key" /v SteamPath /t REG_SZ /d "${steam_path//\\//}" /f >/dev/null
  start /s
  expect_character "Steam from SteamPath" root 120  # the first start of a fresh prefix, emulated, is slow
  expect_shown 150 Fen
  xdotool key a
  ended_within 30 "after a key" || fail "the saver exited with $?"
  expect_stored "from SteamPath"

  # --- Steam's folder from HKEY_LOCAL_MACHINE, in the 32-bit view -----------------
  reg delete "$steam_user_key" /v SteamPath /f >/dev/null
  forget_folders
  reg add "$steam_machine_key" /v InstallPath /t REG_SZ /d "$steam_path" /f >/dev/null
  start /p 1
  ended_within 30 "a preview" || fail "the preview exited with $?"
  expect_stored "from InstallPath"

  # --- the stored expansion gone ----------------------------------------------------
  reg add "$saver_key" /v MOTS_DIR /t REG_SZ /d "$gone" /f >/dev/null
  start /s
  expect_without_expansion
  xdotool key a
  ended_within 30 "after a key" || fail "the saver exited with $?"
  [ "$(stored MOTS_DIR)" = "$gone" ] || fail "the stored expansion '$gone' became '$(stored MOTS_DIR)'"
else
  # The home with Steam in it and no settings yet, and a display of our own
  # for the full-screen saver.
  export HOME=$work/home
  unset XDG_CONFIG_HOME XSCREENSAVER_WINDOW
  settings=$HOME/.config/morvane/settings.ini
  [ ! -e "$settings" ] || fail "a settings file before the first run"
  use_own_display 640x480
  value() { sed -n "s/^$1=//p" "$settings" 2>/dev/null || true; }
  # The Linux saver's error box is its message on standard error.
  no_error() { ! grep -q '^Morvane Screen Saver:' "$work/out.txt"; }

  spawn "$program" --tour /s >"$work/out.txt" 2>&1
  expect_character "Steam under the home folder"
  expect_shown 150 Fen
  xdotool key a
  ended_within 5 "after a key" || fail "the saver exited with $?"
  [ "$(value JK_DIR)" = "$found" ] || fail "the stored folder is '$(value JK_DIR)', not '$found'"
  [ "$(value MOTS_DIR)" = "$found_expansion" ] ||
    fail "the stored expansion is '$(value MOTS_DIR)', not '$found_expansion'"

  # The stored expansion gone.
  sed -i "s|^MOTS_DIR=.*|MOTS_DIR=$gone|" "$settings"
  spawn "$program" /s >"$work/out.txt" 2>&1
  expect_without_expansion
  xdotool key a
  ended_within 5 "after a key" || fail "the saver exited with $?"
  [ "$(value MOTS_DIR)" = "$gone" ] || fail "the stored expansion '$gone' became '$(value MOTS_DIR)'"
fi

echo "the game found on the first run, end to end: all passed"
