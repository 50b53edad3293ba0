#!/bin/sh
# Takes the five look views offscreen at 1280 x 720 into the folder given (default: before).
# Run from the repository root after building: docs/look/shoot.sh docs/screens/look/after
set -e
out=${1:-docs/screens/look/before}
bin=${HH_BIN:-build/dev/app/hollowhouse}
mkdir -p "$out"
for v in hall living corridor ghost-3m ghost-8m-flashlight; do
    "$bin" --offscreen --resolution 1280x720 --scene InGame --fixed-dt 0.02 --seed 1 \
        --config-dir "$(mktemp -d)" --autopilot "docs/look/$v.route.json" --screenshot "$out/$v.png" --log-level warning
done
