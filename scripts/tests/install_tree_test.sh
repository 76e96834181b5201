#!/usr/bin/env bash
# The installed tree on its own: installs every deliverable into a temporary
# prefix, moves the prefix elsewhere, and from there runs the programs' help,
# a host program built against the installed headers and libraries, and the
# demo tour (its demolayout and demotour from the installed tree).
#   install_tree_test.sh <build dir> <source dir> <c++ compiler> <library folder below the prefix>
set -euo pipefail
BUILD="$1" SOURCE="$2" CXX="$3" L="$4"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/tamo-install-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$WORK/first" > "$WORK/install.log" || { cat "$WORK/install.log"; fail "install"; }
mv "$WORK/first" "$WORK/moved"
P="$WORK/moved"

# Nothing installed points into the build folder; the programs find their
# libraries relative to themselves.
for f in "$P"/bin/* "$P/$L"/*.so "$P/$L"/tamocad/*.so "$P"/libexec/tamocad/*; do
  if readelf -d "$f" 2>/dev/null | grep -E 'R(UN)?PATH' | grep -qF "$BUILD"; then
    fail "$f keeps a path into the build folder: $(readelf -d "$f" | grep -E 'R(UN)?PATH')"
  fi
  # An empty entry is the current folder.
  if readelf -d "$f" 2>/dev/null | grep -E 'R(UN)?PATH' | grep -qE '\[:|::|:\]'; then
    fail "$f has an empty entry in its run path: $(readelf -d "$f" | grep -E 'R(UN)?PATH')"
  fi
done
readelf -d "$P/bin/tamocad" | grep -qF 'RUNPATH' || fail "tamocad has no RUNPATH"
readelf -d "$P/bin/tamocad" | grep 'RUNPATH' | grep -qF "\$ORIGIN/../$L" || fail "tamocad has no RUNPATH \$ORIGIN/../$L"
if ldd "$P/bin/tamocad" | grep -E 'libtamocore|libox_c2|libtamo_platform' | grep -vqF "$P/"; then
  fail "tamocad takes a library from outside the installed tree: $(ldd "$P/bin/tamocad")"
fi

# The library folder holds the libraries delivered for hosts, each showing
# only its header's interface (their builds' export tests), with the release
# in its name; the program's own libraries lie in tamocad/ below it, where no
# host is meant to link them.
want="libLXIAPI.so libLXIAPI.so.4 libLXIAPI.so.4.3 libox_c2.so libox_c2.so.4 libox_c2.so.4.3 liboxuc.so liboxuc.so.4 liboxuc.so.4.3 "
[ "$(cd "$P/$L" && LC_ALL=C ls -p | grep -v /$ | tr '\n' ' ')" = "$want" ] ||
  fail "$L/ holds other than the delivered libraries: $(ls "$P/$L")"
for l in libLXIAPI libox_c2 liboxuc; do
  [ "$(readlink "$P/$L/$l.so")" = "$l.so.4" ] && [ "$(readlink "$P/$L/$l.so.4")" = "$l.so.4.3" ] ||
    fail "$l: the links to the versioned file are wrong: $(ls -l "$P/$L/$l".so*)"
  readelf -d "$P/$L/$l.so.4.3" | grep -qF "Library soname: [$l.so.4]" || fail "$l has no soname $l.so.4"
done
[ "$(cd "$P/$L/tamocad" && LC_ALL=C ls | tr '\n' ' ')" = "libtamo_platform_core.so libtamo_platform_qt.so libtamocore.so " ] ||
  fail "$L/tamocad/ holds: $(ls "$P/$L/tamocad")"
for l in libox_c2.so liboxuc.so; do
  [ "$(nm -D --defined-only "$P/$L/$l" | wc -l)" -le 16 ] || fail "$l shows more than its C functions"
done
# A manual page per program, made from its help; the package's documents.
for t in tamocad cadsim dbfdump LuxomaVLT; do
  zcat "$P/share/man/man1/$t.1.gz" | grep -q '^\.SH NAME' || fail "no manual page for $t"
done
zcat "$P/share/man/man1/tamocad.1.gz" | grep -qF "usage: tamocad" || fail "the manual page of tamocad lacks its help"
for d in copyright changelog.gz; do [ -f "$P/share/doc/tamocad/$d" ] || fail "no share/doc/tamocad/$d"; done

# The help says how the main-window commands are reached, names each with
# what it opens, and the services.
export QT_QPA_PLATFORM=offscreen
# An installation set up for the German edition: the German menu's texts.
mkdir -p "$WORK/exchange"
printf '[LOCALIZATION]\r\nMVLTVER=DE\r\n' > "$WORK/exchange/MVLT_STARTUP.INI"
help="$(TEMP="$WORK/exchange" "$P/bin/tamocad" --help)" || fail "tamocad --help"
for want in "^usage: tamocad" "^  OXLVEVENT +LV-Navigator$" "^  LVGAEBOUTEVENT " "cadsim command <name>" \
            "^  RVNAVEVENT " "^  ZVEVENT " "^  LVEXCELIMPORTEVENT " "^  PROJEKTWAHLEVENT +Projekt-Navigator$" \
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
for h in lxiapi.h ox_c2.h oxuc.h; do [ -f "$P/include/tamocad/$h" ] || fail "no include/tamocad/$h"; done
"$CXX" -std=c++20 -Wall -Werror -I "$P/include/tamocad" "$SOURCE/tests/install/host.cpp" -o "$WORK/host" \
  -L "$P/$L" -lLXIAPI -lox_c2 -Wl,-rpath,"$P/$L" || fail "the host program does not build"
readelf -d "$WORK/host" | grep -qF "Shared library: [libox_c2.so.4]" || fail "the host program does not need libox_c2.so.4"
"$WORK/host" || fail "the host program"

# The demo tour, laid out and driven by the installed tools on the installed
# program, on a German desktop (decimal comma): its files keep their points.
locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' || fail "no de_DE.UTF-8 locale (scripts/setup makes it)"
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 "$P/libexec/tamocad/demotour" "$WORK/demo" DE > "$WORK/tour.log" 2>&1 || { tail -n 40 "$WORK/tour.log"; fail "demo tour"; }
cmp -s "$P/bin/tamocad" "$WORK/demo/program/tamocad" || fail "the demo does not run the installed program"
grep -q "Service 790 ended it" "$WORK/tour.log" || fail "the tour did not end the program"
# The installed demo-install lays the demo out from the installed tree (no
# source tree) and does its round trip.
(cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS TAMO_DEMO_DIR="$WORK/demo2" \
  "$P/libexec/tamocad/demo-install") > "$WORK/demo-install.log" 2>&1 || { tail -n 30 "$WORK/demo-install.log"; fail "demo-install"; }
grep -q "tamocad ended with 0" "$WORK/demo-install.log" || fail "demo-install: $(tail -n 5 "$WORK/demo-install.log")"
cmp -s "$P/bin/tamocad" "$WORK/demo2/program/tamocad" || fail "demo-install does not lay out the installed program"
echo "install tree: $(find "$P" -type f | wc -l) files; help, host program and demo tour from $P"
