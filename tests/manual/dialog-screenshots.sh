#!/usr/bin/env bash
# Screenshots of the image window's dialogs and of the loupe on the sample
# project, under Xvfb with openbox, driven by real keys from xdotool. Run
# from a build tree's checkout: tests/manual/dialog-screenshots.sh [OUTDIR]
# (see dialogs-by-eye.md for what each picture must show).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-/tmp/mensora-dialog-shots}
mkdir -p "$out"
if [[ -z ${DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1280x900x24" "$0" "$out"
fi
openbox >/dev/null 2>&1 &
wm=$!
build/app/mensora-viewer build/sample/floorplan.cld >"$out/viewer.log" 2>&1 &
viewer=$!
trap 'kill $viewer $wm 2>/dev/null || true' EXIT
image=$(xdotool search --sync --name '^floorplan.tif$' | head -1)
xdotool windowmove --sync "$image" 0 0 windowsize --sync "$image" 900 700
sleep 1

# One dialog at a time: open it with its key, take the picture, close it with Esc.
shot() {
    local name=$1 keys=$2 caption=$3
    xdotool windowactivate --sync "$image"
    xdotool key "$keys"
    local dialog
    dialog=$(xdotool search --sync --name "^$caption" | head -1)
    xdotool windowmove --sync "$dialog" 380 200
    sleep 0.7
    import -window root "$out/$name.png"
    xdotool windowactivate --sync "$dialog" key Escape
    sleep 0.3
}
shot comment ctrl+F6 'コメント---'
shot grid ctrl+F2 'グリッド設定---'
shot ruler ctrl+F3 '定規設定---'
shot measure ctrl+F8 '計測の設定'

# The loupe: Shift held with the pointer over the plan.
xdotool windowactivate --sync "$image" mousemove --window "$image" 262 200
sleep 0.3
xdotool keydown shift
sleep 0.7
import -window root "$out/loupe.png"
xdotool keyup shift
sleep 0.3
import -window root "$out/loupe-gone.png"
echo "screenshots in $out"
