#!/usr/bin/env bash
# The Windows installer under Wine, in a prefix of its own with nothing on
# its DLL path, as on a Windows without Qt or MinGW:
#  - cpack makes polanica-<version>-setup.exe, unsigned; unpacked (7-Zip
#    reads NSIS installers), it carries the licence text of every component
#    it ships, each the file it was taken from (check_licences.py);
#  - a silent install (/S) puts the program under %LOCALAPPDATA%\Programs,
#    its licences, Start-menu shortcuts to the program and to the licences,
#    and an entry among the installed programs with the installed size;
#  - the installed program shows its window "ポラニカアプリ", closes with exit
#    code 0, and exits with 1 without a window when its library is missing;
#  - a silent uninstall removes all of it but the user's data in %APPDATA%.
#
# Usage: installer_test.sh <Windows build folder> <Windows SDK> <source folder>
set -euo pipefail

build=$(cd "$1" && pwd)
# Japanese names (the Start-menu shortcut) need a UTF-8 locale, whatever the caller's.
export LC_ALL=C.UTF-8
sdk=$2
source_dir=$3
title='ポラニカアプリ'

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  end_wine_prefix
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=../support/script_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_support.sh"

step() { echo "-- $*"; }

# What the program was doing when it did not end: the windows on the screen,
# the stacks of its threads and what it printed.
report_program() {
  echo "-- visible windows:" >&2
  local window
  for window in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    echo "   $(xdotool getwindowname "$window" 2>/dev/null)" >&2
  done
  local wpid
  wpid=$(winedbg --command "info proc" 2>/dev/null | awk "/'polanica\\.exe'/ {print \$1; exit}")
  if [ -n "$wpid" ]; then
    echo "-- threads of polanica.exe ($wpid):" >&2
    printf 'attach 0x%s\nbt all\ndetach\n' "$wpid" >"$work/winedbg.commands"
    # "bt all" walks every process of the prefix; keep this one's threads.
    timeout 90 winedbg --file "$work/winedbg.commands" 2>&1 \
      | awk '/^Backtracing for thread/ { ours = /polanica\.exe/ } ours' | head -n 400 >&2 || true
  fi
  echo "-- its output:" >&2
  tail -n 40 "$work/app.log" >&2
}

step "packaging"
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
  || fail "cpack: $(tail -n 30 "$work/cpack.log")"
setup=$(ls "$work/package"/polanica-*-setup.exe 2>/dev/null | head -n1)
[ -n "$setup" ] || fail "no polanica-<version>-setup.exe: $(tail -n 30 "$work/cpack.log")"
echo "$(basename "$setup"): $(( $(stat -c %s "$setup") / 1024 / 1024 )) MB"

step "the licences inside the installer"
7z x -y -o"$work/unpacked" "$setup" >"$work/7z.log" 2>&1 || fail "7z could not open the installer: $(tail -n 20 "$work/7z.log")"
python3 "$(dirname "${BASH_SOURCE[0]}")/check_licences.py" "$work/unpacked" "$sdk" "$source_dir"
# Built without a certificate: nothing is signed.
if osslsigncode verify -in "$setup" >/dev/null 2>&1 || osslsigncode verify -in "$work/unpacked/polanica.exe" >/dev/null 2>&1; then
  fail "an unsigned build carries a signature"
fi

start_xvfb

unset WINEPATH
step "a fresh Wine prefix"
fresh_wine_prefix

user=$(id -un)
home="$WINEPREFIX/drive_c/users/$user"
installed="$home/AppData/Local/Programs/Polanica"
installed_windows="C:\\users\\$user\\AppData\\Local\\Programs\\Polanica"
shortcut="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$title.lnk"
licence_shortcut="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$title ライセンス.lnk"
data="$home/AppData/Roaming/Soramine/Polanica"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Soramine.Polanica'

step "silent install"
wine "$setup" /S >"$work/setup.log" 2>&1 || fail "the installer exited with $?"
wineserver -w
for f in polanica.exe uninstall.exe data/app.dll data/assets/fonts/NotoSansJP-Regular.ttf \
         Qt6Core.dll Qt6Widgets.dll platforms/qwindows.dll iconengines/qsvgicon.dll imageformats/qsvg.dll \
         libstdc++-6.dll libwinpthread-1.dll; do
  [ -f "$installed/$f" ] || fail "not installed: $f"
done
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
[ -f "$licence_shortcut" ] || fail "no Start-menu shortcut to the licences"
cmp -s "$installed/licenses/THIRD-PARTY-NOTICES.txt" "$work/unpacked/licenses/THIRD-PARTY-NOTICES.txt" \
  || fail "the licences are not installed"
grep -qa "licenses.THIRD-PARTY-NOTICES.txt" "$licence_shortcut" || fail "the licence shortcut does not lead to the licences"
wine reg query "$uninstall_key" /v UninstallString 2>/dev/null | grep -qi "uninstall.exe" || fail "no entry among the installed programs"
# The installed size, in KB, as the list of installed programs shows it.
size=$(wine reg query "$uninstall_key" /v EstimatedSize 2>/dev/null | tr -d '\r' | awk '/EstimatedSize/ {print $3}')
[ -n "$size" ] || fail "the entry among the installed programs has no size"
actual=$(du -sk "$installed" | cut -f1)
(( size > actual * 9 / 10 && size < actual * 11 / 10 )) || fail "EstimatedSize $((size)) KB, the folder holds $actual KB"
echo "installed size: $((size)) KB (the folder: $actual KB)"

visible_window() { xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1; }
exited() { ! kill -0 "$app_pid" 2>/dev/null; }
shown_or_exited() { [ -n "$(visible_window)" ] || exited; }

step "the installed program: its window, then closed"
wine "$installed_windows\\polanica.exe" >"$work/app.log" 2>&1 &
app_pid=$!
poll 60 shown_or_exited || fail "no window titled $title within 60 s"
exited && fail "polanica exited before showing its window: $(cat "$work/app.log")"
import -window root "$work/installed.png" 2>/dev/null || true
# As the close button does: WM_CLOSE to the window.
wine taskkill /im polanica.exe >/dev/null 2>&1 || fail "could not ask the window to close"
poll 30 exited || { report_program; fail "polanica still running 30 s after its window was asked to close"; }
code=0
wait "$app_pid" || code=$?
[ "$code" -eq 0 ] || fail "exit code $code after closing, expected 0: $(cat "$work/app.log")"
[ -d "$data" ] || fail "no data folder at %APPDATA%\\Soramine\\Polanica"

step "without its library: exit code 1, no window"
mv "$installed/data/app.dll" "$work/app.dll"
code=0
wine "$installed_windows\\polanica.exe" >"$work/app.log" 2>&1 || code=$?
[ "$code" -eq 1 ] || fail "exit code $code without data\\app.dll, expected 1"
mv "$work/app.dll" "$installed/data/app.dll"

step "silent uninstall"
echo kept >"$data/kept-by-the-uninstaller"
wine "$installed_windows\\uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller exited with $?"
# The uninstaller runs from a copy of itself in %TEMP%; wait for it.
wineserver -w
[ ! -e "$installed" ] || fail "left behind: $(cd "$installed" && find . | head -n 20)"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is left"
[ ! -e "$licence_shortcut" ] || fail "the Start-menu shortcut to the licences is left"
if wine reg query "$uninstall_key" >/dev/null 2>&1; then fail "the entry among the installed programs is left"; fi
[ -f "$data/kept-by-the-uninstaller" ] || fail "the uninstaller removed the user's data"
echo "ok: installed, started, closed with 0, 1 without its library, uninstalled; the user's data kept"
