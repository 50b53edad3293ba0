#!/bin/sh
# Takes the five look views offscreen at 1280 x 720 into the folder given (default: before).
# Run from the repository root after building: docs/look/shoot.sh docs/screens/look/after [0|1]
# The second argument is the stored "shadows" and "bloom" settings (default 1: on, even where
# the device counts as weak).
set -e
out=${1:-docs/screens/look/before}
bin=${HH_BIN:-build/dev/app/hollowhouse}
shadows=${2:-1}
mkdir -p "$out"
for v in hall living corridor ghost-3m ghost-8m-flashlight; do
    cfg=$(mktemp -d)
    printf '{"shadows": %s, "bloom": %s}\n' "$shadows" "$shadows" > "$cfg/settings.json"
    "$bin" --offscreen --resolution 1280x720 --scene InGame --fixed-dt 0.02 --seed 1 \
        --config-dir "$cfg" --autopilot "docs/look/$v.route.json" --screenshot "$out/$v.png" --log-level warning
done
