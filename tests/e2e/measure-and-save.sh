#!/usr/bin/env bash
# The viewer end to end on a real X display (Xvfb under openbox), driven from
# outside with real key and mouse input through xdotool:
#   1. the viewer starts with a project on its command line and starts dockpad;
#   2. F8, two clicks on the image and Enter measure a distance;
#   3. dockpad's save button writes the project, whose new distance line is
#      checked against its end points;
#   4. a second instance ends at once and the first one keeps running;
#   5. dockpad's exit button and "はい" end the first one cleanly.
# Everything runs in a fresh temporary home. Every wait is on a condition
# with a limit; a failure says what was awaited and leaves a screenshot and
# the programs' output in the output folder.
#
# usage: measure-and-save.sh VIEWER DOCKPAD OUTPUT-FOLDER
set -Eeuo pipefail

viewer_built=$1 dockpad_built=$2 out=$3
limit=${MENSORA_E2E_LIMIT:-60}  # seconds for each wait

# The status with which the test gives up a display it cannot use.
display_unusable=75

# Under a display of its own, numbered from a random start so that tests of
# other checkouts on the machine seldom want the same number; a display that
# another server took after all is given up for the next try. The temporary
# home goes once the test has passed.
if [[ -z ${MENSORA_E2E_WORK:-} ]]; then
    work=$(mktemp -d /tmp/mensora-e2e-XXXXXX)
    for try in 1 2 3; do
        status=0
        MENSORA_E2E_WORK=$work xvfb-run -a -n $((100 + RANDOM % 800)) -f "$work/Xauthority" \
            -s "-screen 0 1280x1024x24" "$0" "$@" || status=$?
        ((status == display_unusable)) || break
        echo "e2e: try $try: the display could not be used" >&2
    done
    if ((status == 0)); then
        rm -rf "$work"
    else
        echo "e2e: the test's files are kept in $work" >&2
    fi
    exit "$status"
fi
work=$MENSORA_E2E_WORK
started=$SECONDS
xdpyinfo >/dev/null 2>&1 || exit "$display_unusable"
image=$work/plan.tif
project=$work/plan.cld

mkdir -p "$out" "$work/home" "$work/runtime" "$work/app"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
rm -f "$out"/e2e-*

pids=()
trap 'fail "line $LINENO failed: $BASH_COMMAND"' ERR
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT

fail() {
    trap - ERR
    echo "e2e: FAILED after $((SECONDS - started)) s: $*" >&2
    import -window root "$out/e2e-failure.png" 2>/dev/null || true
    echo "e2e: screenshot: $out/e2e-failure.png" >&2
    echo "e2e: windows:" >&2
    local w
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "  $w '$(xdotool getwindowname "$w")'" >&2
    done
    local log
    for log in "$work"/*.log; do
        [[ -f $log ]] || continue
        cp "$log" "$out/e2e-${log##*/}"
        echo "e2e: $log:" >&2
        sed 's/^/  /' "$log" >&2
    done
    if [[ -f $project ]]; then
        echo "e2e: the project file:" >&2
        sed 's/^/  /' "$project" >&2
    fi
    exit 1
}

step() {
    echo "e2e: $((SECONDS - started)) s: $*"
}

# wait_until DESCRIPTION COMMAND...: runs the command until it succeeds.
wait_until() {
    local what=$1
    shift
    local end=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < end)) || fail "waited ${limit} s for $what"
        xdotool sleep 0.1
    done
}

# The one visible window whose name is exactly NAME (a regular expression).
window() {
    local ids
    ids=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null) || return 1
    [[ $(wc -w <<<"$ids") -eq 1 ]] && echo "$ids"
}
has_window() { window "$1" >/dev/null; }
wait_for_window() {
    local id end=$((SECONDS + limit))
    until id=$(window "$1"); do
        ((SECONDS < end)) || fail "waited ${limit} s for one window named '$1'"
        xdotool sleep 0.1
    done
    echo "$id"
}

# Clicks the tool-bar's button at index (from 0) as res/DockPadResources.cpp
# lays them out: squares of 16 dialog units every 17 from x 4, at y 4, in a
# client area of 177 × 44 units.
click_toolbar_button() {
    local toolbar=$1 index=$2 WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$toolbar")"
    xdotool windowraise "$toolbar"
    xdotool mousemove --window "$toolbar" $((WIDTH * (4 + 17 * index + 8) / 177)) $((HEIGHT * 12 / 44)) \
        click 1
}

running() { kill -0 "$1" 2>/dev/null; }
ended() { ! running "$1"; }

# ---- the fixture: the programs, a picture of 1000 × 700 pixels at 100 dpi, and
# a project with one distance line of 200 pixels (50.8 mm)
cp "$viewer_built" "$dockpad_built" "$work/app/"
viewer=$work/app/$(basename "$viewer_built")
convert -size 1000x700 xc:white -fill none -stroke black -strokewidth 4 -draw "rectangle 100,100 900,600" \
    -type TrueColor -units PixelsPerInch -density 100 -compress None "$image"
old_line="1,50.800000,100.000000,100.000000,300.000000,100.000000"
printf '%s\n' /IMAGEPATH "$image" /RULERLIST /COMMENT "" /DISTANCEDATA /DATA "$old_line" /OPTION \
    0,255,0,0 1,0,255,255 /END >"$project"

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
window_manager() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }
wait_until "the window manager" window_manager

# ---- 1. start
step "starting the viewer with $project"
"$viewer" "$project" >"$work/viewer.log" 2>&1 &
viewer_pid=$!
pids+=("$viewer_pid")
panel=$(wait_for_window "Mensora Viewer")
picture=$(wait_for_window "plan\.tif")
toolbar=$(wait_for_window "ツールバー")
toolbar_pid=$(xdotool getwindowpid "$toolbar") || fail "the tool-bar's window names no process"
pids+=("$toolbar_pid")
step "panel $panel, image window $picture, tool-bar $toolbar"

# ---- 2. measure: F8, a click at 30 % and one at 70 % of the image window's
# width, both at 45 % of its height (over the fitted image), and Enter
timeout "$limit" xdotool windowactivate --sync "$picture" || fail "the image window could not be activated"
eval "$(xdotool getwindowgeometry --shell "$picture")"
xdotool key F8
xdotool mousemove --window "$picture" $((WIDTH * 30 / 100)) $((HEIGHT * 45 / 100)) click 1
xdotool mousemove --window "$picture" $((WIDTH * 70 / 100)) $((HEIGHT * 45 / 100)) click 1
xdotool key Return
step "measured between x = $((WIDTH * 30 / 100)) and $((WIDTH * 70 / 100)) of $WIDTH"

# ---- 3. save with the tool-bar's button (the fourth), then read the file.
# The click reaches the viewer from dockpad through a socket and the
# measurement through the X server, so the save may come before the Enter
# that commits the line and find nothing to save: the button is clicked
# again, every few seconds, until the file holds the new line.
new_line() { grep '^2,' "$project"; }
end=$((SECONDS + limit)) next_click=0
until new_line >/dev/null; do
    ((SECONDS < end)) || fail "waited ${limit} s for the saved project's new distance line (id 2)"
    if ((SECONDS >= next_click)); then
        click_toolbar_button "$toolbar" 3
        next_click=$((SECONDS + 5))
    fi
    xdotool sleep 0.1
done
line=$(new_line)
step "saved: $line"
grep -qxF "$old_line" "$project" || fail "the project's first distance line changed"
# The length is the end points' distance at 100 dpi, and the line is about
# as long as 40 % of the fitted image's width.
awk -F, -v line="$line" 'BEGIN {
    split(line, f, ",")
    dx = f[5] - f[3]; dy = f[6] - f[4]; pixels = sqrt(dx * dx + dy * dy)
    ok = f[2] > 0 && (f[2] - pixels * 0.254) ^ 2 < 1e-4 && dy ^ 2 < 4 && dx > 200 && dx < 600
    exit ok ? 0 : 1
}' || fail "implausible distance line: $line"

# ---- 4. a second instance ends at once; the first keeps running
step "starting a second instance"
second_started=$SECONDS
second_status=0
timeout "$limit" "$viewer" "$project" >"$work/second.log" 2>&1 || second_status=$?
((second_status == 0)) || fail "the second instance ended with status $second_status"
step "the second instance ended with status 0 after $((SECONDS - second_started)) s"
running "$viewer_pid" || fail "the first instance ended with the second"
has_window "Mensora Viewer" || fail "the first instance's panel is gone"
has_window "plan\.tif" || fail "the second instance opened its project a second time, or the first lost it"

# ---- 5. the tool-bar's exit button (the last), then "はい" in the exit question
click_toolbar_button "$toolbar" 9
question() {
    local id
    for id in $(xdotool search --onlyvisible --name "^Mensora Viewer\$" 2>/dev/null); do
        [[ $id != "$panel" ]] && echo "$id" && return 0
    done
    return 1
}
wait_until "the exit question" question
timeout "$limit" xdotool windowactivate --sync "$(question)" || fail "the exit question could not be activated"
xdotool key Return
wait_until "the first instance's end" ended "$viewer_pid"
viewer_status=0
wait "$viewer_pid" || viewer_status=$?
((viewer_status == 0)) || fail "the viewer ended with status $viewer_status"
no_toolbar() { ! has_window "ツールバー"; }
wait_until "the tool-bar's end" no_toolbar
[[ -f "$work/app/Mensora Viewer.ini" ]] || fail "the viewer wrote no settings file as it ended"
step "the viewer and its tool-bar ended cleanly"

echo "e2e: passed in $((SECONDS - started)) s"
