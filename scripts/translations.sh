#!/usr/bin/env bash
# The translations of every folder's texts: translations/tarnwick_<folder>_<lang>.ts
# holds what lupdate finds in <folder> for that language.
#   update  brings every file up to date with the sources (new texts come in
#           unfinished, texts no longer used go);
#   check   changes nothing and fails when a file lacks a text of the
#           sources or has one unfinished: what the test run checks.
# Folders named after the mode limit it to them: "update app toolkit".
# LUPDATE and LRELEASE name the tools when they are not Qt 6's usual ones.
set -euo pipefail
mode=${1:-update}
root=$(cd "$(dirname "$0")/.." && pwd)
bins=$(qtpaths6 --query QT_HOST_BINS 2>/dev/null || echo /usr/lib/qt6/bin)
lupdate=${LUPDATE:-$bins/lupdate}
lrelease=${LRELEASE:-$bins/lrelease}
# One file per folder keeps each translator's work, and each engineer's
# merge, to the texts of one part of the program; no line numbers, so a
# change of code alone never changes a file.
folders=(platform core resources toolkit settings printing services gopherplus directory documents bookmarks
         history app)
if [[ $# -gt 1 ]]; then
    folders=("${@:2}")
fi
languages=(de)
options=(-I "$root" -locations none -no-obsolete -source-language en -silent)

status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for lang in "${languages[@]}"; do
    for folder in "${folders[@]}"; do
        ts="$root/translations/tarnwick_${folder}_${lang}.ts"
        case "$mode" in
        update)
            "$lupdate" "${options[@]}" "$root/$folder" -ts "$ts"
            ;;
        check)
            if [[ ! -f "$ts" ]]; then
                echo "missing: translations/${ts##*/}" >&2
                status=1
                continue
            fi
            cp "$ts" "$work/check.ts"
            "$lupdate" "${options[@]}" "$root/$folder" -ts "$work/check.ts"
            if ! cmp -s "$ts" "$work/check.ts"; then
                echo "out of date with the sources of $folder/ (run scripts/translations.sh update):" >&2
                diff -u "$ts" "$work/check.ts" | sed -n '3,40p' >&2 || true
                status=1
            fi
            report=$("$lrelease" "$ts" -qm "$work/check.qm" 2>&1)
            if ! grep -q " 0 unfinished)" <<<"$report" || grep -q "untranslated" <<<"$report"; then
                echo "translations/${ts##*/}: $report" >&2
                status=1
            fi
            ;;
        *)
            echo "usage: $0 [update|check]" >&2
            exit 2
            ;;
        esac
    done
done
exit $status
