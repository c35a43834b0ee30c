#!/usr/bin/env bash
# check-install-tree.sh BUILD_DIR PROGRAM...
# Installs the build tree into a fresh prefix and checks that exactly the
# expected files land where a Linux desktop finds them: the programs in bin/,
# the desktop entry (valid), the MIME type of .cld files (the MIME database
# takes it) and the application icon in the hicolor sizes.
set -euo pipefail
build=$1
shift
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
    echo "install tree: $*" >&2
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
    cat "$prefix.log" >&2
    rm -f "$prefix.log"
    exit 1
}
rm -f "$prefix.log"

expected=()
for program in "$@"; do
    expected+=("bin/$program")
    [[ -x $prefix/bin/$program ]] || fail "bin/$program is missing or not executable"
done
# The viewer starts the tool-bar program as the file dockpad in its own folder.
if [[ -x $prefix/bin/mensora-viewer && ! -x $prefix/bin/dockpad ]]; then
    fail "bin/dockpad is not beside bin/mensora-viewer"
fi
entry=share/applications/mensora-viewer.desktop
mime=share/mime/packages/mensora-viewer.xml
expected+=("$entry" "$mime" share/icons/hicolor/scalable/apps/mensora-viewer.svg)

png_size() {
    local bytes
    read -r -a bytes < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]))x$(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]))"
}
for size in 16 22 24 32 48 64 128 256; do
    icon=share/icons/hicolor/${size}x${size}/apps/mensora-viewer.png
    expected+=("$icon")
    if [[ ! -f $prefix/$icon ]]; then
        fail "$icon is missing"
    elif [[ $(head -c 8 "$prefix/$icon" | od -An -tx1 | tr -d ' \n') != 89504e470d0a1a0a ]]; then
        fail "$icon is not a PNG"
    elif [[ $(png_size "$prefix/$icon") != "${size}x${size}" ]]; then
        fail "$icon is $(png_size "$prefix/$icon"), not ${size}x${size}"
    fi
done

# Exactly these files, nothing more.
actual=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [[ $actual != "$wanted" ]]; then
    fail "installed files differ from the expected ones:"
    diff <(echo "$wanted") <(echo "$actual") >&2 || true
fi

if [[ -f $prefix/$entry ]]; then
    desktop-file-validate "$prefix/$entry" || fail "$entry does not validate"
    grep -qx 'Exec=mensora-viewer --open %F' "$prefix/$entry" || fail "$entry does not start mensora-viewer with --open %F"
    grep -qx 'MimeType=application/x-mensora-project;image/tiff;image/bmp;image/jpeg;' "$prefix/$entry" ||
        fail "$entry does not list the project type and the image types"
fi
if [[ -f $prefix/$mime ]]; then
    update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "update-mime-database refuses $mime"
    grep -q ':application/x-mensora-project:\*\.cld' "$prefix/share/mime/globs2" ||
        fail "the MIME database does not map *.cld to application/x-mensora-project"
fi

if ((failures > 0)); then
    exit 1
fi
echo "install tree: ${#expected[@]} files where they belong"
