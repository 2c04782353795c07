#!/bin/sh
# Writes the programs' screenshots into OUTPUT, headless: the capture program and the picture editor
# through their window walks (simulated devices, a generated sample picture), a cut-out of a single shot
# on the simulated studio, the image-tools host
# started as a user starts it, once for each filter, on a virtual screen.
# Usage: take_screenshots.sh BUILD_DIR OUTPUT
set -eu
build=$(cd "$1" && pwd)
mkdir -p "$2"
output=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The window walks write one picture a window; each runs in a home of its own.
for walk in mainwindow_tests editor_look_tests; do
    mkdir -p "$work/$walk"
    HOME="$work/$walk" QT_QPA_PLATFORM=offscreen KAVENDA_SCREENSHOTS="$output" \
        "$build/tests/$walk" --gtest_filter='LookTour.*' >"$work/$walk.log" 2>&1 ||
        { cat "$work/$walk.log"; echo "the $walk window walk found faults (above)" >&2; }
done

# The simulated studio: a single shot cut out by the second background-removal tool.
mkdir -p "$work/studio"
HOME="$work/studio" QT_QPA_PLATFORM=offscreen KAVENDA_SCREENSHOTS="$output" \
    "$build/tests/mainwindow_road_tests" --gtest_filter='StudioRoad.ASingleShotWithTheSecondToolIsPreviewedCutOut' \
    >"$work/studio.log" 2>&1 || { cat "$work/studio.log"; echo "the studio walk found faults (above)" >&2; }

# The host, on a generated picture, with each filter opened at start.
convert -size 900x600 gradient:'#fafafa-#d6d6da' -fill '#c0601c' -draw 'roundrectangle 330,120 570,500 30,30' \
    -fill '#00000030' -draw 'ellipse 450,520 180,24 0,360' "$work/sample.jpg"
for filter in levels hueSat colorize beautify maskShadowEditor; do
    mkdir -p "$work/home-$filter"
    # The screen holds the host's default window of 1395 x 810.
    # The mask editor is offered for a picture that has a mask folder with its parameter file.
    if [ "$filter" = maskShadowEditor ]; then
        mkdir -p "$work/sample.jpg.mask" && : >"$work/sample.jpg.mask/sample.PAR"
    fi
    HOME="$work/home-$filter" xvfb-run -a -s '-screen 0 1440x900x24' sh -c '
        "$1/bin/Filtrano" - en "$2/Filtrano.json" "$2/sample.jpg" "$3" >"$2/filtrano-$3.log" 2>&1 &
        host=$!
        sleep 6
        import -window root "$4/filtrano-$3.png"
        kill "$host" 2>/dev/null || true
        wait "$host" 2>/dev/null || true
    ' screenshot "$build" "$work" "$filter" "$output"
done
ls "$output"
