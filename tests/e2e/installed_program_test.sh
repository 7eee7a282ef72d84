#!/bin/sh
# Installs the build into a throw-away prefix and reads a card as a user of the installed program
# would: no --home, a fresh home folder. The program folder must be ~/Vizor (the installed bin folder
# is no portable copy), seeded with the installed definition files, and the record must be read.
# Also validates the menu entry, the metainfo and the manual page that the package carries.
# usage: installed_program_test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/usr" >/dev/null
[ -x "$work/usr/bin/vizor" ] || fail "vizor not installed in bin/"
share="$work/usr/share/vizor"
[ -s "$share/Config/BarkodluKimlikTanim.cfg" ] || fail "no default zone definitions in share/vizor"
[ -s "$share/Forms/RegCard.svg" ] || fail "no card template in share/vizor"

mkdir -p "$work/home"
out=$(cd "$work" && env -u DISPLAY -u VIZOR_HOME HOME="$work/home" \
    "$work/usr/bin/vizor" --read "$source/tests/fixtures/images/card_front.png" --json) ||
    fail "the installed vizor --read ended with $?"
echo "$out" | grep -q '"TCNO":"12345678950"' || fail "record not read: $out"
echo "$out" | grep -q '"ADI":"AYŞE"' || fail "name not read: $out"

folder="$work/home/Vizor"
[ -f "$folder/Vizor.Ini" ] || fail "no program folder under HOME"
[ -f "$folder/db/ZARODODADIVA.sqlite" ] || fail "no record database in the program folder"
[ ! -e "$work/usr/bin/Vizor.Ini" ] || fail "settings written beside the installed executable"
cmp -s "$share/Forms/RegCard.svg" "$folder/Forms/RegCard.svg" || fail "card template not copied"
grep -q '^\[' "$folder/Config/BarkodluKimlikTanim.cfg" || fail "zone definitions not copied"
[ -w "$folder/Forms/RegCard.svg" ] || fail "copied template not writable"
for copied in "$folder/Forms/RegCard.svg" "$folder/Config/BarkodluKimlikTanim.cfg"; do
    [ "$(stat -c %a "$copied")" = 600 ] || fail "copied default $copied is $(stat -c %a "$copied"), not 600"
done

# The card as PDF, in a clean environment: only the system's own PATH, nothing of the build's.
env -i HOME="$work/home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    "$work/usr/bin/vizor" --read "$source/tests/fixtures/images/card_front.png" --json \
    --pdf "$work/kart.pdf" >/dev/null || fail "the card's PDF could not be written ($?)"
pdftotext "$work/kart.pdf" - | grep -q 'AYŞE' || fail "the card's PDF holds no selectable name"
# Every program the card needs is a dependency of the package.
rsvg=$(command -v rsvg-convert) || fail "rsvg-convert missing on the build machine"
provider=$(dpkg -S "$(readlink -f "$rsvg")" 2>/dev/null | cut -d: -f1 | head -n 1)
[ -n "$provider" ] || provider=$(dpkg -S "$rsvg" | cut -d: -f1 | head -n 1)
grep 'CPACK_DEBIAN_PACKAGE_DEPENDS' "$build/CPackConfig.cmake" | grep -q "$provider" ||
    fail "the package does not depend on $provider, which provides rsvg-convert"

"$work/usr/bin/vizor" --help | grep -q '^Kullanım: vizor' || fail "vizor --help prints no usage"
env -u DISPLAY "$work/usr/bin/vizor" -h >/dev/null || fail "vizor -h ended with $?"

desktop-file-validate "$work/usr/share/applications/"*.desktop || fail "desktop entry"
appstreamcli validate --no-net --explain "$work/usr/share/metainfo/"*.metainfo.xml >/dev/null ||
    fail "metainfo: $(appstreamcli validate --no-net "$work/usr/share/metainfo/"*.metainfo.xml)"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/usr/share/man/man1/vizor.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "manual page: $warnings"
manual=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$work/usr/share/man/man1/vizor.1.gz" 2>/dev/null)
echo "$manual" | grep -q '/usr/share/vizor' || fail "manual page does not name /usr/share/vizor"
! echo "$manual" | grep -q '/usr/local' || fail "manual page names /usr/local"
echo "installed program: read, card PDF, program folder, usage and validators fine"
