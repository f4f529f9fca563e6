#!/bin/sh
# export_readback.sh SOFFICE SAMPLE EXPECTED: writes the sample list in every export format
# (SAMPLE, the format_export_sample tool) under two workstation locales, a UTF-8 one and an
# Indonesian Windows code page (CP1252), opens each file in a spreadsheet program under the same
# locale, saves the cells as they are shown and compares them with EXPECTED/<locale>/<name>.csv.
# Names outside ASCII must read right, numbers and dates be real numbers and dates (shown in the
# locale's way), and no text become a formula.
set -eu
soffice="$1"
sample="$2"
expected="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME" "$work/locales"
localedef -i id_ID -f CP1252 "$work/locales/id_ID.CP1252" >"$work/localedef.log" 2>&1 || {
    cat "$work/localedef.log"
    exit 1
}
csv='csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true'
status=0
for locale in C.UTF-8 id_ID.CP1252; do
    dir="$work/$locale"
    mkdir -p "$dir/files" "$dir/out"
    run() { env LOCPATH="$work/locales:/usr/lib/locale" LC_ALL="$locale" "$@"; }
    if [ "$locale" = C.UTF-8 ]; then
        run() { env LC_ALL="$locale" "$@"; }
    fi
    charmap=$(run locale charmap)
    case $locale in *CP1252) [ "$charmap" = CP1252 ] || { echo "locale $locale not in effect ($charmap)"; exit 1; } ;; esac
    run "$sample" "$dir/files"
    profile="-env:UserInstallation=file://$dir/profile"
    run "$soffice" "$profile" --headless --convert-to "$csv" --outdir "$dir/out" \
        "$dir/files/sample_slk.slk" "$dir/files/sample_xlsx.xlsx" >"$dir/log" 2>&1 || { cat "$dir/log"; exit 1; }
    run "$soffice" "$profile" --headless --infilter=calc_HTML_WebQuery --convert-to "$csv" \
        --outdir "$dir/out" "$dir/files/sample_html.html" >>"$dir/log" 2>&1 || { cat "$dir/log"; exit 1; }
    for name in sample_slk sample_html sample_xlsx; do
        if ! diff -u "$expected/$locale/$name.csv" "$dir/out/$name.csv"; then
            echo "cells differ under $locale: $name"
            status=1
        fi
    done
done
exit $status
