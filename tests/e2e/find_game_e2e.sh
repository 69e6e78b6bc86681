#!/usr/bin/env bash
# The first run, with no game folder stored, on a machine where Steam has the
# game: a fake Steam whose library list (steamapps/libraryfolders.vdf) names
# a second library, which holds the demo folder as steamapps/common/Star
# Wars Jedi Knight. The saver finds it, shows the demo character full
# screen, and stores the folder it found as JK_DIR. On Linux Steam is found
# under a home folder of the test's own (~/.local/share/Steam); under Wine
# through the registry: HKEY_CURRENT_USER's SteamPath, and then, with that
# taken away, HKEY_LOCAL_MACHINE's InstallPath in the registry's 32-bit view
# (a preview run, which shows nothing but stores the folder all the same).
# On Linux the library also holds the expansion, under a folder name the
# saver does not know: it is found by what it holds and stored as MOTS_DIR.
#
# usage: find_game_e2e.sh windows|posix PROGRAM DEMO_FOLDER [RUNNER...]
#   windows: PROGRAM is morvane.scr, run through RUNNER (the Wine runner);
#            the Steam values and the saver's JK_DIR are in the prefix's registry
#   posix:   PROGRAM is morvane, with HOME a folder of the test's own
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_args kind program demo@ -- "$@"
fail_details() { cat "$work/out.txt" 2>/dev/null; }

need_demo
make_work

# Steam's own folder, without the game (on Linux where Steam installs
# itself, in a home of the test's own), and a second library holding it.
if [ "$kind" = windows ]; then steam=$work/steam; else steam=$work/home/.local/share/Steam; fi
library=$work/library
mkdir -p "$steam/steamapps" "$library/steamapps/common"
ln -s "$demo" "$library/steamapps/common/Star Wars Jedi Knight"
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

if [ "$kind" = windows ]; then
  use_wine_display
  steam_user_key='HKCU\Software\Valve\Steam'
  # Steam's installer is a 32-bit program: its machine-wide key is in the
  # 32-bit view, which a 64-bit program such as reg sees under WOW6432Node.
  steam_machine_key='HKLM\Software\Wow6432Node\Valve\Steam'
  has_key() { reg query "$1" >/dev/null 2>&1; }
  # The prefix's registry is shared with the other tests: the saver's
  # JK_DIR goes back to what it was (the key goes when there was none), and
  # the Valve keys the test made go again.
  saver_key_there=0 previous_dir=''
  if has_key "$saver_key"; then saver_key_there=1; previous_dir=$(stored || true); fi
  made_keys=()
  for key in 'HKCU\Software\Valve' 'HKLM\Software\Wow6432Node\Valve'; do has_key "$key" || made_keys+=("$key"); done
  restore() {
    local key
    reg delete "$steam_user_key" /v SteamPath /f >/dev/null 2>&1 || true
    reg delete "$steam_machine_key" /v InstallPath /f >/dev/null 2>&1 || true
    for key in "${made_keys[@]}"; do reg delete "$key" /f >/dev/null 2>&1 || true; done
    if [ -n "$previous_dir" ]; then
      store "$previous_dir"
    elif [ "$saver_key_there" = 1 ]; then
      reg delete "$saver_key" /v JK_DIR /f >/dev/null 2>&1 || true
    else
      forget
    fi
  }
  at_exit restore
  forget_game_dir() { reg delete "$saver_key" /v JK_DIR /f >/dev/null 2>&1 || true; }
  start() { spawn "${runner[@]}" "$program" "$@" >"$work/out.txt" 2>&1; }

  # --- Steam's folder from HKEY_CURRENT_USER, spelled as Steam writes it ----------
  forget_game_dir
  [ -z "$(stored)" ] || fail "JK_DIR is still stored: '$(stored)'"
  steam_path=$(native "$steam")
  reg add "$steam_user_key" /v SteamPath /t REG_SZ /d "${steam_path//\\//}" /f >/dev/null
  start /s
  expect_character "Steam from SteamPath" root 60
  xdotool key a
  ended_within 30 "after a key" || fail "the saver exited with $?"
  [ "$(stored)" = "$found" ] || fail "the stored folder is '$(stored)', not '$found'"

  # --- Steam's folder from HKEY_LOCAL_MACHINE, in the 32-bit view -----------------
  reg delete "$steam_user_key" /v SteamPath /f >/dev/null
  forget_game_dir
  reg add "$steam_machine_key" /v InstallPath /t REG_SZ /d "$steam_path" /f >/dev/null
  start /p 1
  ended_within 30 "a preview" || fail "the preview exited with $?"
  [ "$(stored)" = "$found" ] || fail "from InstallPath the stored folder is '$(stored)', not '$found'"
else
  # The home with Steam in it and no settings yet, and a display of our own
  # for the full-screen saver.
  export HOME=$work/home
  unset XDG_CONFIG_HOME XSCREENSAVER_WINDOW
  settings=$HOME/.config/morvane/settings.ini
  [ ! -e "$settings" ] || fail "a settings file before the first run"
  expansion="$library/steamapps/common/Sith Expansion"
  mkdir -p "$expansion/Resource"
  cp "$demo/Resource/Res2.gob" "$expansion/Resource/JKMRES.GOO"
  use_own_display 640x480

  spawn "$program" >"$work/out.txt" 2>&1
  expect_character "Steam under the home folder"
  xdotool key a
  ended_within 5 "after a key" || fail "the saver exited with $?"
  stored_dir=$(sed -n 's/^JK_DIR=//p' "$settings" 2>/dev/null || true)
  [ "$stored_dir" = "$found" ] || fail "the stored folder is '$stored_dir', not '$found'"
  stored_expansion=$(sed -n 's/^MOTS_DIR=//p' "$settings" 2>/dev/null || true)
  [ "$stored_expansion" = "$expansion" ] || fail "the stored expansion is '$stored_expansion', not '$expansion'"
fi

echo "the game found on the first run, end to end: all passed"
