#!/bin/sh
# Opens every stored export (SYLK and HTML) in a spreadsheet program, saves the cells as they
# are shown (US English) and compares them with the stored expectation of the same name, once
# on a UTF-8 desktop and once on a desktop whose charset is not UTF-8.
set -eu
soffice="$1"
golden="$2"
latin=en_US.ISO-8859-1
if ! command -v "$soffice" >/dev/null 2>&1; then
    echo "spreadsheet program not found: $soffice (Debian package libreoffice-calc-nogui)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME" "$work/locales"
localedef -i en_US -f ISO-8859-1 "$work/locales/$latin" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
export LOCPATH="$work/locales:/usr/lib/locale"
if [ "$(LC_ALL=$latin locale charmap)" != ISO-8859-1 ]; then
    echo "locale $latin not in effect" >&2
    exit 1
fi
csv='csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true'
status=0
for desktop in C.UTF-8 "$latin"; do
    export LC_ALL="$desktop"
    charset=$(locale charmap)
    in="$work/$desktop/in"
    out="$work/$desktop/out"
    mkdir -p "$in" "$out"
    # HTML names its charset. SYLK names none: the program reads it in the desktop's charset,
    # and the stored files are as written on a UTF-8 desktop; elsewhere they are written in
    # that desktop's charset.
    cp "$golden"/*.html "$in"/
    for file in "$golden"/*.slk; do
        iconv -f UTF-8 -t "$charset" "$file" >"$in/$(basename "$file")"
    done
    profile="-env:UserInstallation=file://$work/$desktop/profile"
    "$soffice" "$profile" --headless --convert-to "$csv" --outdir "$out" "$in"/*.slk \
        >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
    "$soffice" "$profile" --headless --infilter=calc_HTML_WebQuery --convert-to "$csv" \
        --outdir "$out" "$in"/*.html >>"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
    for file in "$golden"/*.slk "$golden"/*.html; do
        name=$(basename "$file")
        name=${name%.*}
        if ! diff -u "$golden/$name.csv" "$out/$name.csv"; then
            echo "cells differ on a $desktop desktop: $name"
            status=1
        fi
    done
done
exit $status
