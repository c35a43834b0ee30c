#!/usr/bin/env bash
# Screenshots of calibration and the measurement list on real images of the shared
# test data, under Xvfb with openbox, driven by real keys from xdotool: the
# calibration dialog, the measurement list beside its image, and the unit
# pane with each source of the resolution. Run from a build tree's
# checkout: tests/manual/measure-screenshots.sh [OUTDIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-/tmp/mensora-measure-shots}
data=$(realpath "${MENSORA_TESTDATA_DIR:-../shared/testdata}")
mkdir -p "$out"
if [[ -z ${DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$out"
fi
openbox >/dev/null 2>&1 &
wm=$!
viewer=
trap 'kill $viewer $wm 2>/dev/null || true' EXIT

# A project of image $2 with the lines given as "id,mm,x1,y1,x2,y2", and
# optionally a calibration block.
project() {
    local file=$1 image=$2 calibration=$3
    shift 3
    {
        printf '/IMAGEPATH\n%s\n/RULERLIST\n/COMMENT\n/DISTANCEDATA\n' "$image"
        for line in "$@"; do
            printf '/DATA\n%s\n/OPTION\n0,255,0,0\n1,0,0,255\n' "$line"
        done
        printf '/END\n'
        if [[ -n $calibration ]]; then
            printf '/CALIBRATION\n%s\n/END\n' "$calibration"
        fi
    } >"$file"
}

# Starts the viewer on a project and waits for the image's window.
open_project() {
    build/app/mensora-viewer "$1" >>"$out/viewer.log" 2>&1 &
    viewer=$!
    image=$(xdotool search --sync --name "^$2" | head -1)
    xdotool windowmove --sync "$image" 0 0 windowsize --sync "$image" 760 600
    # The splash goes after its 750 ms; the window paints after it.
    sleep 2
}

close_viewer() {
    kill "$viewer" 2>/dev/null || true
    wait "$viewer" 2>/dev/null || true
    sleep 0.5
}

# ---- the calibration dialog and the list beside the image ------------------
flower=$data/mixed/flower.jpg
project "$out/flower.cld" "$flower" "" \
    "1,28.222222,40,300,240,300" "2,21.166667,400,40,400,190" "3,35.277778,100,60,350,60"
open_project "$out/flower.cld" 'flower.jpg'
xdotool windowactivate --sync "$image" key ctrl+l
list=$(xdotool search --sync --name '^計測一覧---' | head -1)
xdotool windowmove --sync "$list" 770 0
sleep 0.5
# A click on the list's first row selects the first line on the image.
xdotool windowactivate --sync "$list" mousemove --window "$list" 80 58 click 1
sleep 0.5
import -window root "$out/list-beside-image.png"
# The context menu: 設定 (the fourth popup), then its fifth item 長さで校正....
xdotool windowactivate --sync "$image" mousemove --window "$image" 300 250 click 3
sleep 0.5
xdotool key Down Down Down Down Right Down Down Down Return
dialog=$(xdotool search --sync --name '^長さで校正$' | head -1)
sleep 0.3
xdotool type --delay 100 '50'
sleep 0.5
import -window root "$out/calibration-dialog.png"
xdotool key Return
sleep 1
import -window root "$out/calibrated-list-and-status.png"
close_viewer

# ---- the unit pane per source of the resolution ------------------------------
for case in "tiff-tags:mixed/hopper_float_dpi_2.tif" "bmp:mixed/hopper.bmp" \
    "jfif:mixed/flower.jpg" "exif:mixed/exif-200dpcm.jpg" "none:jpeg/testorig.jpg" \
    "calibrated:mixed/flower.jpg:203.200000,203.200000"; do
    IFS=: read -r name file calibration <<<"$case"
    project "$out/$name.cld" "$data/$file" "$calibration" "1,10.0,20,20,60,20"
    open_project "$out/$name.cld" "$(basename "$file")"
    import -window root "$out/unit-pane-$name.png"
    close_viewer
done
echo "screenshots in $out"
