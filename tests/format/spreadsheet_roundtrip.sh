#!/bin/sh
# Opens every stored export (SYLK and HTML) in a spreadsheet program, saves the cells as they
# are shown (US English) and compares them with the stored expectation of the same name.
set -eu
soffice="$1"
golden="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
# SYLK carries no encoding: the program reads it in the desktop's, which is UTF-8 here as on
# the workstations, whatever locale the test runner was started with.
export LC_ALL=C.UTF-8
mkdir -p "$HOME" "$work/out"
csv='csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true'
profile="-env:UserInstallation=file://$work/profile"
"$soffice" "$profile" --headless --convert-to "$csv" --outdir "$work/out" "$golden"/*.slk \
    >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
"$soffice" "$profile" --headless --infilter=calc_HTML_WebQuery --convert-to "$csv" \
    --outdir "$work/out" "$golden"/*.html >>"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
status=0
for file in "$golden"/*.slk "$golden"/*.html; do
    name=$(basename "$file")
    name=${name%.*}
    if ! diff -u "$golden/$name.csv" "$work/out/$name.csv"; then
        echo "cells differ: $name"
        status=1
    fi
done
exit $status
