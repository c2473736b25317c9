#!/usr/bin/env bash
# Brevora installed as a Linux program and run away from its build tree, on a
# fresh home: `cmake --install` into a temporary prefix puts exactly the
# programs, the suite's libraries (also those loaded at run time), the desktop
# entries and their icons there, every RPATH relative ($ORIGIN). The installed
# brevora's first run (on a virtual X display) sets up the example and
# registers the installed plug-ins. Then the prefix is moved, so that every
# registration points at files that are gone: the next brevora (here without
# a display) registers the moved ones, and the installed hotsync synchronizes
# the example to an empty handheld (exit 0, the example's databases on it),
# loading nothing from the build tree or from the old prefix (LD_DEBUG), and
# then a new document with a picture, which loads the document conduit's
# picture component from the prefix (a HotSync without pictures loads none).
# The build tree is only read, so other tests may run beside this one.
# BREVORA_INSTALLED_SNAPSHOT=<file.png> keeps the picture of the window.
#   installed_test.sh <cmake> <build folder> <library folder, relative to the prefix>
set -euo pipefail
cmake=$1
build=$(cd "$2" && pwd -P)
libdir=$3
work=$(cd "$(mktemp -d)" && pwd -P)
xvfb=""
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "installed_test: $*" >&2
  for f in "$work"/*.out "$work"/*.err; do
    [ -s "$f" ] && { echo "== $f" >&2; tail -n 30 "$f" >&2; }
  done
  exit 1
}

"$cmake" --install "$build" --prefix "$work/first" >"$work/install.out" 2>"$work/install.err" ||
  fail "cmake --install failed"
[ -d "$work/first" ] || fail "cmake --install installed nothing"

# What is installed, and nothing else (no test program, benchmark or probe).
lib="$libdir/brevora"
expected=$(printf '%s\n' bin/brevora bin/hotsync bin/albumet bin/vantapc \
  "$lib"/libbrevora-platform.so "$lib"/libhotsync.so "$lib"/libbrevora-qt.so "$lib"/libtabrelc.so \
  "$lib"/libtabrelpc.so "$lib"/libtabrel_forms.so "$lib"/libslidr_dialog.so "$lib"/libbvsync.so \
  "$lib"/libtabrel.so "$lib"/libscriv.so "$lib"/libscriv_pictures.so \
  share/applications/brevora.desktop share/applications/albumet.desktop \
  share/applications/vantapc.desktop share/icons/hicolor/scalable/apps/brevora.svg \
  share/icons/hicolor/scalable/apps/albumet.svg share/icons/hicolor/scalable/apps/vantapc.svg | sort)
installed=$(cd "$work/first" && find . ! -type d | sed 's|^\./||' | sort)
[ "$installed" = "$expected" ] || fail "installed: $(diff <(echo "$expected") <(echo "$installed") || true)"

# Every search path of a program or library is relative to the file itself.
for file in "$work/first"/bin/* "$work/first/$lib"/*; do
  paths=$(readelf -d "$file" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
  [ -n "$paths" ] || fail "$file has no RPATH"
  IFS=: read -ra entries <<<"$paths"
  for entry in "${entries[@]}"; do
    case $entry in
      '$ORIGIN' | '$ORIGIN/'*) ;;
      *) fail "$file searches $entry" ;;
    esac
  done
done

# The desktop entries start installed programs and name installed icons.
for program in brevora albumet vantapc; do
  entry="$work/first/share/applications/$program.desktop"
  [ "$(head -n 1 "$entry")" = "[Desktop Entry]" ] || fail "$entry: no [Desktop Entry]"
  grep -qx "Type=Application" "$entry" || fail "$entry: no Type=Application"
  grep -q "^Name=." "$entry" || fail "$entry: no Name"
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$work/first/bin/$exec" ] || fail "$entry: Exec=$exec is no installed program"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$work/first/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$entry: no icon $icon"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" >"$work/validate.out" 2>&1 || fail "$entry: $(cat "$work/validate.out")"
  fi
done

# The first run of the installed brevora, on a virtual display: the example,
# the registrations and the window (its picture is taken, then it closes).
home="$work/home"
mkdir "$home" "$work/device"
# The X server picks a free display number itself and writes it when it is
# ready (-displayfd), so a run beside other X servers never races for one;
# it does not reset when brevora's display check disconnects (-noreset), which
# would refuse the window's own connection.
Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp -noreset 5>"$work/display" 2>"$work/xvfb.err" &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
[ -s "$work/display" ] || fail "no virtual display: $(cat "$work/xvfb.err")"
status=0
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$(head -n 1 "$work/display")" BREVORA_HOME="$home" \
  BREVORA_SNAPSHOT="$work/window.png" LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/ld-window" \
  "$work/first/bin/brevora" >"$work/first-run.out" 2>"$work/first-run.err" || status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null || true
xvfb=""
# (A run whose leak check at exit could not be made, in a sanitizer build, has
# the sanitizer's status, not the program's.)
if [ "$status" != 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$work/first-run.err"; then
  echo "installed_test: note: the leak check at exit could not run" >&2
  status=0
fi
[ "$status" = 0 ] || fail "the installed brevora exited with $status"
grep -q "first run" "$work/first-run.out" || fail "no first-run set-up"
[ -s "$work/window.png" ] || fail "no picture of the window"
[ -z "${BREVORA_INSTALLED_SNAPSHOT:-}" ] || cp "$work/window.png" "$BREVORA_INSTALLED_SNAPSHOT"
# What a process loaded, by the real paths of the files.
loaded() { sed -n 's/.*calling init: //p' "$@" | xargs -r -d '\n' realpath -m | sort -u; }
loaded=$(loaded "$work"/ld-window.*)
for library in libtabrelpc.so libtabrel_forms.so libslidr_dialog.so libbvsync.so; do
  grep -qx "$work/first/$lib/$library" <<<"$loaded" || fail "$library was not loaded from the prefix"
done
grep -F "$build" <<<"$loaded" && fail "the window loaded from the build tree"
registry=$(cat "$home"/registry/*.reg | tr '\\' '/')
for library in libtabrel.so libscriv.so libbvsync.so libtabrelpc.so; do
  grep -qF "$work/first/$lib/$library" <<<"$registry" || fail "$library is not registered from the prefix"
done
grep -qF "$build" <<<"$registry" && fail "a registration names the build tree"

# The prefix moved: every registration points at files that are gone.
mv "$work/first" "$work/second"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM BREVORA_HOME="$home" "$work/second/bin/brevora" \
  >"$work/second-run.out" 2>"$work/second-run.err" || status=$?
[ "$status" = 2 ] || fail "the moved brevora exited with $status, not 2 (no display)"
grep -qx "brevora: no display to show the window on." "$work/second-run.err" ||
  fail "the moved brevora did not end at the display"
grep -q -e "phone sync is not available" -e "HotSync can't" -e "can't reach Brevora's objects" \
  "$work/second-run.err" && fail "the moved brevora could not register everything"
registry=$(cat "$home"/registry/*.reg | tr '\\' '/')
grep -qF "$work/first/" <<<"$registry" && fail "a registration still names the old prefix"
for library in libtabrel.so libscriv.so libbvsync.so libtabrelpc.so; do
  grep -qF "$work/second/$lib/$library" <<<"$registry" || fail "$library is not registered again"
done

# The first HotSync, by the installed hotsync and the installed conduits.
status=0
LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/ld" BREVORA_HOME="$home" \
  "$work/second/bin/hotsync" sync --device "$work/device" --user Example \
  >"$work/hotsync.out" 2>"$work/hotsync.err" || status=$?
[ "$status" = 0 ] || fail "the installed hotsync exited with $status"
for name in "Welcome Workbook" "Budget" "Welcome Document" "Meeting Notes"; do
  [ -f "$work/device/$name.pdb" ] || fail "no handheld database \"$name\""
done
loaded=$(loaded "$work"/ld.*)
for library in libhotsync.so libbrevora-platform.so libtabrel.so libscriv.so; do
  grep -qx "$work/second/$lib/$library" <<<"$loaded" || fail "$library was not loaded from the prefix"
done
grep -F -e "$build" -e "$work/first" <<<"$loaded" && fail "loaded from outside the prefix"
grep -qF "libscriv_pictures.so" <<<"$loaded" && fail "a HotSync without pictures loaded the picture component"

# A document with a picture: the document conduit loads its picture component
# from beside itself, in the prefix.
notes=$(find "$home" -name "Meeting Notes.scv" | head -n 1)
[ -n "$notes" ] || fail "the example has no \"Meeting Notes\""
category=$(dirname "$notes")
mkdir -p "$(dirname "$category")/scriv_temp"
# A bitmap file of 2 x 2 blue pixels: its file header (70 bytes, the pixels at
# 54), its information header (24 bits a pixel) and two rows padded to 8 bytes.
{
  printf 'BM\x46\0\0\0\0\0\0\0\x36\0\0\0'
  printf '\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\x18\0\0\0\0\0\x10\0\0\0'
  printf '\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0'
  printf '\xff\0\0\xff\0\0\0\0\xff\0\0\xff\0\0\0\0'
} >"$(dirname "$category")/scriv_temp/dot.bmp"
{
  printf '1\r\n'
  sed -n '2,/^\r$/p' "$notes"
  printf '<p>A postcard</p><img src="dot.bmp">'
} >"$category/Postcard.scv"
status=0
LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/ld-pictures" BREVORA_HOME="$home" \
  "$work/second/bin/hotsync" sync --device "$work/device" --user Example \
  >"$work/pictures.out" 2>"$work/pictures.err" || status=$?
[ "$status" = 0 ] || fail "the HotSync of a picture exited with $status: $(cat "$work/pictures.err")"
log=$(find "$home" -name hotsync.log -path "*Example*" | head -n 1)
grep -q "Copy Postcard to Device." "$log" || fail "the postcard did not reach the handheld: $(cat "$log")"
grep -q "were left out" "$log" && fail "the postcard's picture was left out: $(cat "$log")"
loaded=$(loaded "$work"/ld-pictures.*)
grep -qx "$work/second/$lib/libscriv_pictures.so" <<<"$loaded" ||
  fail "the picture component was not loaded from the prefix"
grep -F -e "$build" -e "$work/first" <<<"$loaded" && fail "loaded from outside the prefix"
echo "installed_test: ok"
