#!/usr/bin/env bash
# Signing with a throw-away certificate made here, as a builder's would be
# given (POLANICA_SIGN_PFX, POLANICA_SIGN_PASSWORD): the setup program, the
# program and its library inside it, and the uninstaller it installs carry a
# signature that osslsigncode verifies against that certificate. A wrong
# password fails the packaging instead of making an unsigned installer.
#
# Usage: signing_test.sh <Windows build folder>
set -euo pipefail

build=$(cd "$1" && pwd)
# Japanese names (the Start-menu shortcut) need a UTF-8 locale, whatever the caller's.
export LC_ALL=C.UTF-8
work=$(mktemp -d)
cleanup() {
  end_wine_prefix
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../support/script_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_support.sh"
step() { echo "-- $*"; }

step "a throw-away code-signing certificate"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Polanica test signing" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>"$work/openssl.log" \
  || fail "openssl req: $(cat "$work/openssl.log")"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/test.pfx" \
  -passout pass:'throw away ポラニカ' 2>>"$work/openssl.log" || fail "openssl pkcs12: $(cat "$work/openssl.log")"
export POLANICA_SIGN_PFX="$work/test.pfx"

step "a wrong password stops the packaging"
if POLANICA_SIGN_PASSWORD=wrong cpack --config "$build/CPackConfig.cmake" -B "$work/wrong" >"$work/wrong.log" 2>&1; then
  fail "cpack made an installer with a certificate it could not open"
fi

step "packaging, signed"
POLANICA_SIGN_PASSWORD='throw away ポラニカ' cpack --config "$build/CPackConfig.cmake" -B "$work/package" \
  >"$work/cpack.log" 2>&1 || fail "cpack: $(tail -n 30 "$work/cpack.log")"
setup=$(ls "$work/package"/polanica-*-setup.exe | head -n1)

verify() { # what, file
  osslsigncode verify -CAfile "$work/cert.pem" -in "$2" >"$work/verify.log" 2>&1 \
    || fail "$1 has no valid signature: $(tail -n 15 "$work/verify.log")"
  grep -q "Polanica test signing" "$work/verify.log" || fail "$1 is not signed by the test certificate"
  echo "ok: $1 signed and verified"
}
verify "the setup program" "$setup"
7z x -y -o"$work/unpacked" "$setup" polanica.exe data/app.dll >"$work/7z.log" 2>&1 \
  || fail "7z: $(tail -n 20 "$work/7z.log")"
verify "polanica.exe" "$work/unpacked/polanica.exe"
verify "data/app.dll" "$work/unpacked/data/app.dll"

step "the uninstaller the setup writes"
unset WINEPATH DISPLAY
fresh_wine_prefix
wine "$setup" /S >"$work/setup.log" 2>&1 || fail "the installer exited with $?"
wineserver -w
verify "uninstall.exe" "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Programs/Polanica/uninstall.exe"
verify "the installed polanica.exe" "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Programs/Polanica/polanica.exe"
