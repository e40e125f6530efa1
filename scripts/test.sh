#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
./scripts/fetch-assets.sh

# The folders of app/ include one another one way only.
python3 scripts/check-include-directions.py

# The optimised build first, then the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer with the fuzz targets run for a bounded time,
# then the Windows program, its tests under Wine and its installer.
# POLANICA_PRESETS names a subset, e.g. POLANICA_PRESETS="ci windows".
for preset in ${POLANICA_PRESETS:-ci asan windows}; do
  echo "== $preset"
  if [ "$preset" = windows ]; then
    # The Windows SDK (Qt and the C libraries built for MinGW-w64), from the
    # cache, ../shared/windows or source; it installs MinGW, Wine and NSIS.
    POLANICA_WINDOWS_SDK="$(./scripts/windows-sdk.sh | tail -n 1)"
    export POLANICA_WINDOWS_SDK
  fi
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
