#!/usr/bin/env bash
# The Windows installer in the project's Wine prefix (64-bit Wine), silent
# both ways, as an administrator would script it: `morvane-setup.exe /S`
# puts the 64-bit saver into the 64-bit System32 and the 32-bit one into
# SysWOW64, lists itself in Add/Remove Programs in the 64-bit registry view
# and makes Morvane the user's screen saver; the uninstaller, run as its
# QuietUninstallString says, takes all of that away again, gives back the
# screen saver chosen before the install (or keeps the one chosen since),
# and leaves the saver's own settings as they were.
#
# usage: installer_e2e.sh INSTALLER SCR64 SCR32 RUNNER...
#   INSTALLER  morvane-setup.exe, built by scripts/installer.sh
#   SCR64      the 64-bit saver it should install (this build's)
#   SCR32      the 32-bit saver it should install (the win32 build's)
#   RUNNER     the Wine runner
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_args installer scr64 scr32 -- "$@"
fail_details() { cat "$work/out.txt" 2>/dev/null; }

[ -f "$installer" ] ||
  fail "no installer at $installer: bash scripts/installer.sh builds it from both Windows builds (scripts/test.sh runs it)"
# NSIS installers are 32-bit programs, started by Wine's 32-bit loader.
/usr/lib/wine/wine --version >/dev/null 2>&1 || fail "this machine cannot run 32-bit programs, and the installer is one"
make_work
use_wine_display  # as every Wine program, though nothing is shown

# The runner's prefix, seen from here.
: "${WINEPREFIX:=$(cd "$(dirname "$0")/../.." && pwd)/build/wineprefix}"
export WINEPREFIX
drive_c=$WINEPREFIX/drive_c
sys64=$drive_c/windows/system32/morvane.scr
sys32=$drive_c/windows/syswow64/morvane.scr
folder="$drive_c/Program Files/Morvane Screen Saver"
win_folder='C:\Program Files\Morvane Screen Saver'
chosen='C:\windows\system32\morvane.scr'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane'
desktop_key='HKCU\Control Panel\Desktop'
session_key='HKLM\System\CurrentControlSet\Control\Session Manager'
absent='(absent)'
# The version the savers carry in their resources.
version=$(sed -n 's/^#define MORVANE_VERSION_TEXT "\(.*\)"$/\1/p' "$(dirname "$0")/../../src/saver/morvane.rc")

# The installer is 32-bit; wine_tool (lib.sh) starts Wine's own programs in
# the 64-bit loader, which sees the 64-bit registry view.
run32() { if [[ "${runner[0]}" == */wine-run.sh ]]; then "${runner[0]}" 32 "$@"; else "${runner[@]}" "$@"; fi; }

# query KEY: the key's values, one "name<TAB>data" a line (empty when the key
# is not there); value NAME < that: the data, or $absent.
query() { { reg query "$1" 2>/dev/null || true; } | tr -d '\r' | awk -F'    ' 'NF >= 4 { print $2 "\t" $4 }'; }
value() { awk -F'\t' -v n="$1" -v a="$absent" 'tolower($1) == tolower(n) { v = $2; f = 1 } END { print f ? v : a }'; }

# set_desktop SAVER ACTIVE: SCRNSAVE.EXE and ScreenSaveActive, each
# removed when $absent; one Wine start through a .reg file.
set_desktop() {
  local name data
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n'
    for name in SCRNSAVE.EXE ScreenSaveActive; do
      data=$1
      shift
      if [ "$data" = "$absent" ]; then printf '"%s"=-\r\n' "$name"; else printf '"%s"="%s"\r\n' "$name" "${data//\\/\\\\}"; fi
    done
  } >"$work/desktop.reg"
  run_past_loader_crash reg import "$(native "$work/desktop.reg")" >/dev/null 2>&1
}

# pe_machine FILE: the machine field of a PE header, 8664 for x86-64, 014c for i386.
pe_machine() {
  local header
  header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  [ "$(od -An -c -j"$header" -N2 "$1" | tr -d ' ')" = PE ] || { echo "not a PE file"; return; }
  od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' '
}

# What an interrupted run would leave, taken away without the uninstaller.
remove_installed() {
  rm -f "$sys64" "$sys32"
  rm -rf "$folder"
  reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
  # where an installer that forgot the 64-bit view would have put it
  reg delete 'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Morvane' /f >/dev/null 2>&1 || true
}
uninstalled() { [ ! -e "$folder" ]; }
installed_any() { [ -e "$sys64" ] || [ -e "$sys32" ] || [ -e "$folder" ]; }
installed_any && remove_installed

# The prefix is shared with the other tests; everything goes back as it was
# found. The saver's own settings: the game folder as it was (the key goes
# when there was none), CHARACTER, which no other test leaves set, away.
previous_dir=$(stored || true)
desktop_before=$(query "$desktop_key")
pending_before=$(query "$session_key" | value PendingFileRenameOperations)
temps_before=$(ls -d "$drive_c"/users/*/Temp/~nsu*.tmp 2>/dev/null || true)
restore() {
  installed_any && remove_installed
  set_desktop "$(value SCRNSAVE.EXE <<<"$desktop_before")" "$(value ScreenSaveActive <<<"$desktop_before")" ||
    echo "installer_e2e: could not put SCRNSAVE.EXE and ScreenSaveActive back" >&2
  if [ -n "$previous_dir" ]; then
    reg delete "$saver_key" /v CHARACTER /f >/dev/null 2>&1 || true
    store "$previous_dir"
  else
    forget
  fi
  # The uninstaller runs from a copy of itself in the temporary folder, which
  # Windows deletes at the next start (PendingFileRenameOperations): here, now.
  local temp
  for temp in "$drive_c"/users/*/Temp/~nsu*.tmp; do
    [ -e "$temp" ] && ! grep -qxF "$temp" <<<"$temps_before" && rm -rf "$temp"
  done
  if [ "$pending_before" = "$absent" ]; then
    reg delete "$session_key" /v PendingFileRenameOperations /f >/dev/null 2>&1 || true
  fi
}
at_exit restore

# The saver's settings, which the uninstaller must not touch.
game='D:\Games\Jedi Knight'
character='3do\pim.3do'
store "$game"
reg add "$saver_key" /v CHARACTER /t REG_SZ /d "$character" /f >/dev/null

# One install and uninstall a row: SCRNSAVE.EXE and ScreenSaveActive before
# the install; the screen saver the user chooses after it ("-": none); the
# two values after the uninstall.
cases=(
  "$absent|$absent|-|$absent|$absent"
  'C:\windows\system32\other.scr|0|-|C:\windows\system32\other.scr|0'
  "$absent|$absent|C:\\windows\\system32\\later.scr|C:\\windows\\system32\\later.scr|1"
)
passed=0
for row in "${cases[@]}"; do
  IFS='|' read -r saver_before active_before chosen_later saver_after active_after <<<"$row"
  what="with SCRNSAVE.EXE $saver_before and ScreenSaveActive $active_before before, $chosen_later chosen later"
  set_desktop "$saver_before" "$active_before" || fail "$what: could not set the desktop's values"

  # Wine's loader now and then dies after the program has ended; the
  # installer is made to be run twice (a second install keeps the choice
  # the first one recorded).
  run_past_loader_crash run32 "$installer" /S >"$work/out.txt" 2>&1 || fail "$what: the installer exited with $?"

  # Each width where Windows' settings of that width look for it.
  for pair in "$sys64|8664|$scr64" "$sys32|014c|$scr32"; do
    IFS='|' read -r file machine built <<<"$pair"
    [ -f "$file" ] || fail "$what: no $file"
    [ "$(pe_machine "$file")" = "$machine" ] || fail "$what: $file is machine $(pe_machine "$file"), not $machine"
    cmp -s "$file" "$built" ||
      fail "$what: $file is not $built (an installer older than the build? bash scripts/installer.sh)"
  done
  [ -f "$folder/uninstall.exe" ] || fail "$what: no uninstaller in $folder"

  # Add/Remove Programs' entry, in the 64-bit view (the 64-bit reg sees
  # only that one; the 32-bit view's would be under Wow6432Node).
  entry=$(query "$uninstall_key")
  size_kb=$(( ($(stat -c %s "$sys64") + $(stat -c %s "$sys32") + $(stat -c %s "$folder/uninstall.exe") + 1023) / 1024 ))
  expected=(
    "DisplayName|Morvane Screen Saver"
    "DisplayVersion|$version"
    "Publisher|The Morvane team"
    "InstallLocation|$win_folder"
    "UninstallString|\"$win_folder\\uninstall.exe\""
    "QuietUninstallString|\"$win_folder\\uninstall.exe\" /S"
    "NoModify|0x1"
    "NoRepair|0x1"
  )
  for pair in "${expected[@]}"; do
    IFS='|' read -r name data <<<"$pair"
    [ "$(value "$name" <<<"$entry")" = "$data" ] ||
      fail "$what: $name in $uninstall_key is '$(value "$name" <<<"$entry")', not '$data'"
  done
  estimated=$(value EstimatedSize <<<"$entry")
  [ "$estimated" = "$(printf 0x%x "$size_kb")" ] ||
    fail "$what: EstimatedSize is $estimated, what it installed takes $size_kb KB"

  # Morvane chosen, by the path Windows' settings of either width open.
  desktop=$(query "$desktop_key")
  saver=$(value SCRNSAVE.EXE <<<"$desktop")
  [ "${saver,,}" = "${chosen,,}" ] || fail "$what: SCRNSAVE.EXE is '$saver' after the install"
  [ "$(value ScreenSaveActive <<<"$desktop")" = 1 ] ||
    fail "$what: ScreenSaveActive is '$(value ScreenSaveActive <<<"$desktop")' after the install"

  [ "$chosen_later" = - ] || set_desktop "$chosen_later" 1 || fail "$what: could not choose $chosen_later"

  # As Add/Remove Programs runs it: the uninstaller hands over to a copy of
  # itself in the temporary folder and returns at once; the copy removes the
  # install folder last.
  # Wine's loader dying on its way out (see run_past_loader_crash) is not
  # the uninstaller's failure; it is not run again, its copy being at work.
  run32 "$folder/uninstall.exe" /S >"$work/out.txt" 2>&1 || {
    status=$?
    [ "$status" -eq 127 ] && grep -q "Inconsistency detected by ld.so" "$work/out.txt" ||
      fail "$what: the uninstaller exited with $status"
  }
  poll 60 uninstalled || fail "$what: $folder still there 60 s after the uninstaller started"
  for file in "$sys64" "$sys32"; do [ ! -e "$file" ] || fail "$what: $file left after the uninstall"; done
  ! reg query "$uninstall_key" >/dev/null 2>&1 || fail "$what: $uninstall_key left after the uninstall"

  desktop=$(query "$desktop_key")
  [ "$(value SCRNSAVE.EXE <<<"$desktop")" = "$saver_after" ] ||
    fail "$what: SCRNSAVE.EXE is '$(value SCRNSAVE.EXE <<<"$desktop")' after the uninstall, not '$saver_after'"
  [ "$(value ScreenSaveActive <<<"$desktop")" = "$active_after" ] ||
    fail "$what: ScreenSaveActive is '$(value ScreenSaveActive <<<"$desktop")' after the uninstall, not '$active_after'"

  settings=$(query "$saver_key")
  [ "$(value JK_DIR <<<"$settings")" = "$game" ] && [ "$(value CHARACTER <<<"$settings")" = "$character" ] ||
    fail "$what: the saver's settings changed: $settings"
  passed=$((passed + 1))
done
echo "installer end to end: $passed passed, 0 failed"
