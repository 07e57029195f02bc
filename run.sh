#!/usr/bin/env bash
# Builds Vicinoscope and starts it in a window. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target vicinoscope -j"$(nproc)"
exec build/vicinoscope "$@"
