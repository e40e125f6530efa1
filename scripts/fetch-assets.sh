#!/usr/bin/env bash
# Installs the pinned third-party asset packages (fonts, icons) listed in
# third_party/package-lock.json, and the fonts' licence text (below); the
# build copies what it needs from them.
set -euo pipefail
cd "$(dirname "$0")/../third_party"

stamp=node_modules/.polanica-lock
if ! { [ -f "$stamp" ] && cmp -s package-lock.json "$stamp"; }; then
  npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
  cp package-lock.json "$stamp"
fi

# The SIL Open Font License of the fonts as a Debian font package of the Noto
# family carries it (the npm package above carries only its packager's
# licence): that package's copyright file, from the package downloaded by
# name and never installed.
ofl=debian/fonts-noto-mono.copyright
if [ ! -s "$ofl" ]; then
  mkdir -p debian
  tmp="$(mktemp -d)"
  download() { (cd "$tmp" && apt-get download -q fonts-noto-mono >/dev/null 2>&1); }
  if ! download; then
    # The package lists may be missing or stale on a fresh machine.
    if [ "$(id -u)" -eq 0 ]; then apt-get update -qq; else sudo apt-get update -qq; fi
    download || { echo "fetch-assets: could not download fonts-noto-mono" >&2; exit 1; }
  fi
  dpkg-deb --fsys-tarfile "$tmp"/fonts-noto-mono_*.deb | tar -xO ./usr/share/doc/fonts-noto-mono/copyright >"$ofl.part"
  rm -rf "$tmp"
  mv "$ofl.part" "$ofl"
fi
