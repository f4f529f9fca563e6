#!/bin/sh
# Opens every stored SYLK export in a spreadsheet program, saves the cells as they are shown
# (US English) and compares them with the stored expectation beside it.
set -eu
soffice="$1"
golden="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME" "$work/out"
"$soffice" -env:UserInstallation="file://$work/profile" --headless \
    --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true' \
    --outdir "$work/out" "$golden"/*.slk >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
status=0
for slk in "$golden"/*.slk; do
    name=$(basename "$slk" .slk)
    if ! diff -u "$golden/$name.csv" "$work/out/$name.csv"; then
        echo "cells differ: $name"
        status=1
    fi
done
exit $status
