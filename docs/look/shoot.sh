#!/bin/sh
# Takes the look views offscreen at 1280 x 720 into the folder given (default: before).
# Run from the repository root after building: docs/look/shoot.sh docs/screens/look/after [0|1]
# The second argument is the stored "shadows" and "bloom" settings (default 1: on, even where
# the device counts as weak); MAPS the stored "shadowMaps" (0..4, default 0: the device's).
# VIEWS picks views (default: the five; "figure nursery ghost-close ghost-chase-side
# ghost-chase-front ghost-face" are six more; the first two are played without the ghosts so
# nothing cuts the walk short).
set -e
out=${1:-docs/screens/look/before}
bin=${HH_BIN:-build/dev/app/hollowhouse}
shadows=${2:-1}
views=${VIEWS:-hall living corridor ghost-3m ghost-8m-flashlight}
case ${MAPS:-0} in [0-4]) ;; *) echo "MAPS must be 0..4" >&2; exit 2 ;; esac
mkdir -p "$out"
for v in $views; do
    cfg=$(mktemp -d)
    printf '{"shadows": %s, "bloom": %s, "shadowMaps": %s}\n' "$shadows" "$shadows" "${MAPS:-0}" > "$cfg/settings.json"
    extra=""
    case $v in figure|nursery) extra=--no-ghosts ;; esac
    "$bin" --offscreen --resolution 1280x720 --scene InGame --fixed-dt 0.02 --seed 1 $extra \
        --config-dir "$cfg" --autopilot "docs/look/$v.route.json" --screenshot "$out/$v.png" --log-level warning
    rm -rf "$cfg"
done
