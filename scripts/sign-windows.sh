#!/usr/bin/env bash
# Signs Windows programs and libraries in place (Authenticode, SHA-256) with
# osslsigncode when a certificate is given in the environment, and does
# nothing otherwise, so that unsigned builds stay possible:
#   POLANICA_SIGN_PFX        the certificate and its private key (PKCS#12)
#   POLANICA_SIGN_PASSWORD   its password (may be empty, but must be set)
#   POLANICA_SIGN_TIMESTAMP  optional: the address of an RFC 3161 time-stamp
#                            server, so signatures outlast the certificate
# The password reaches osslsigncode through a private file, never its
# command line. Used by the installer's build for polanica.exe, data/app.dll,
# the uninstaller and the setup program.
#
# Usage: sign-windows.sh FILE...
set -euo pipefail

[ -n "${POLANICA_SIGN_PFX:-}" ] || exit 0
[ -f "$POLANICA_SIGN_PFX" ] || { echo "sign-windows: no certificate at $POLANICA_SIGN_PFX" >&2; exit 1; }
[ -n "${POLANICA_SIGN_PASSWORD+set}" ] || { echo "sign-windows: POLANICA_SIGN_PASSWORD is not set" >&2; exit 1; }
command -v osslsigncode >/dev/null || { echo "sign-windows: osslsigncode is missing (scripts/install-deps.sh)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
(umask 077 && printf '%s' "$POLANICA_SIGN_PASSWORD" >"$work/password")
for file in "$@"; do
  timestamp=()
  [ -z "${POLANICA_SIGN_TIMESTAMP:-}" ] || timestamp=(-ts "$POLANICA_SIGN_TIMESTAMP")
  osslsigncode sign -pkcs12 "$POLANICA_SIGN_PFX" -readpass "$work/password" -h sha256 \
    -n "ポラニカアプリ" "${timestamp[@]}" -in "$file" -out "$work/signed" >"$work/log" 2>&1 \
    || { cat "$work/log" >&2; echo "sign-windows: could not sign $file" >&2; exit 1; }
  # In place, keeping the file's own mode.
  cat "$work/signed" >"$file"
  rm -f "$work/signed"
  echo "sign-windows: signed $file"
done
