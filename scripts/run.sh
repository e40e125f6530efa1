#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
./scripts/fetch-assets.sh

cmake --preset dev >/dev/null
cmake --build --preset dev --target polanica
exec ./build/dev/bin/polanica "$@"
