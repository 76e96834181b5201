#!/usr/bin/env bash
# The installed tree on its own: installs every deliverable into a temporary
# prefix, moves the prefix elsewhere, and from there runs the programs' help,
# a host program built against the installed headers and libraries, and the
# demo tour (its demolayout and demotour from the installed tree).
#   install_tree_test.sh <build dir> <source dir> <c++ compiler>
set -euo pipefail
BUILD="$1" SOURCE="$2" CXX="$3"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/tamo-install-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$WORK/first" > "$WORK/install.log" || { cat "$WORK/install.log"; fail "install"; }
mv "$WORK/first" "$WORK/moved"
P="$WORK/moved"

# Nothing installed points into the build folder; the programs find their
# libraries relative to themselves.
for f in "$P"/bin/* "$P"/lib/*.so "$P"/lib/tamocad/*.so "$P"/libexec/tamocad/*; do
  if readelf -d "$f" 2>/dev/null | grep -E 'R(UN)?PATH' | grep -qF "$BUILD"; then
    fail "$f keeps a path into the build folder: $(readelf -d "$f" | grep -E 'R(UN)?PATH')"
  fi
done
readelf -d "$P/bin/tamocad" | grep -q 'RUNPATH.*\$ORIGIN/../lib' || fail "tamocad has no RUNPATH \$ORIGIN/../lib"
if ldd "$P/bin/tamocad" | grep -E 'libtamocore|libox_c2|libtamo_platform' | grep -vqF "$P/"; then
  fail "tamocad takes a library from outside the installed tree: $(ldd "$P/bin/tamocad")"
fi

# lib/ holds the libraries delivered for hosts, each showing only its
# header's interface (their builds' export tests); the program's own
# libraries lie in lib/tamocad/, where no host is meant to link them.
[ "$(cd "$P/lib" && LC_ALL=C ls -p | grep -v /$ | tr '\n' ' ')" = "libLXIAPI.so libox_c2.so liboxuc.so " ] ||
  fail "lib/ holds more than the delivered libraries: $(ls "$P/lib")"
[ "$(cd "$P/lib/tamocad" && LC_ALL=C ls | tr '\n' ' ')" = "libtamo_platform_core.so libtamo_platform_qt.so libtamocore.so " ] ||
  fail "lib/tamocad/ holds: $(ls "$P/lib/tamocad")"
for l in libox_c2.so liboxuc.so; do
  [ "$(nm -D --defined-only "$P/lib/$l" | wc -l)" -le 16 ] || fail "$l shows more than its C functions"
done

# The help names the main-window commands with their menu text and the services.
export QT_QPA_PLATFORM=offscreen
help="$("$P/bin/tamocad" --help)" || fail "tamocad --help"
for want in "^usage: tamocad" "^  OXLVEVENT +tamoCAD RV > Leistungsverzeichnis > LV-Navigator$" "^  LVGAEBOUTEVENT " \
            "^  RVNAVEVENT " "^  ZVEVENT " "^  LVEXCELIMPORTEVENT " "^  PROJEKTWAHLEVENT +Projekt > Projekt-Navigator$" \
            "^  787 +dialog DWGXMANDIALOG \(TRUE\)$"; do
  grep -qE -- "$want" <<<"$help" || fail "tamocad --help lacks \"$want\":
$help"
done
services="$("$P/bin/tamocad" --list-services)" || fail "tamocad --list-services"
grep -qE '^  785   dialog OXMDIALOG \(TRUE\)' <<<"$services" || fail "no 785 in --list-services:
$services"
"$P/bin/cadsim" --help | grep -qF "tamocad --list-services" || fail "cadsim --help does not point to the service list"
"$P/bin/LuxomaVLT" --help | grep -qF "usage: LuxomaVLT <request.lxi>" || fail "LuxomaVLT --help"
"$P/bin/dbfdump" --help > /dev/null 2>&1 || [ $? -le 2 ] || fail "dbfdump does not start"

# A host program of the interchange and support libraries, built against the
# installed headers and libraries only.
for h in lxiapi.h ox_c2.h oxuc.h; do [ -f "$P/include/$h" ] || fail "no include/$h"; done
"$CXX" -std=c++20 -Wall -Werror -I "$P/include" "$SOURCE/tests/install/host.cpp" -o "$WORK/host" \
  -L "$P/lib" -lLXIAPI -lox_c2 -Wl,-rpath,"$P/lib" || fail "the host program does not build"
"$WORK/host" || fail "the host program"

# The demo tour, laid out and driven by the installed tools on the installed program.
"$P/libexec/tamocad/demotour" "$WORK/demo" DE > "$WORK/tour.log" 2>&1 || { tail -n 40 "$WORK/tour.log"; fail "demo tour"; }
cmp -s "$P/bin/tamocad" "$WORK/demo/program/tamocad" || fail "the demo does not run the installed program"
grep -q "Service 790 ended it" "$WORK/tour.log" || fail "the tour did not end the program"
# scripts/demo-install lays the demo out from the installed tree and does its round trip.
env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS TAMO_DEMO_DIR="$WORK/demo2" \
  "$SOURCE/scripts/demo-install" --prefix "$P" > "$WORK/demo-install.log" 2>&1 || { tail -n 30 "$WORK/demo-install.log"; fail "demo-install --prefix"; }
grep -q "tamocad ended with 0" "$WORK/demo-install.log" || fail "demo-install: $(tail -n 5 "$WORK/demo-install.log")"
cmp -s "$P/bin/tamocad" "$WORK/demo2/program/tamocad" || fail "demo-install does not lay out the installed program"
echo "install tree: $(find "$P" -type f | wc -l) files; help, host program and demo tour from $P"
