#!/usr/bin/env bash
# Installs the pinned third-party asset packages (fonts, icons) listed in
# third_party/package-lock.json; the build copies what it needs from them.
set -euo pipefail
cd "$(dirname "$0")/../third_party"

stamp=node_modules/.polanica-lock
if [ -f "$stamp" ] && cmp -s package-lock.json "$stamp"; then
  exit 0
fi
npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
cp package-lock.json "$stamp"
