#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
./scripts/fetch-assets.sh

# The optimised build first, then the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, with the fuzz targets run for a bounded time.
# POLANICA_PRESETS="ci" runs only the first.
for preset in ${POLANICA_PRESETS:-ci asan}; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
