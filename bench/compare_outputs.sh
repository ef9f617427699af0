#!/usr/bin/env bash
# Two builds of vez-convert against each other: every TrueType font under
# the font directory converted by both under several option sets, and the
# native files compared byte for byte, with the exit status and the message
# of a refused font. Run it before and after a change that must not change
# what the program writes (a speed-up, a clean-up).
#
#   bench/compare_outputs.sh REFERENCE_BIN CANDIDATE_BIN [FONT_DIR]
#
# REFERENCE_BIN and CANDIDATE_BIN are bin directories holding vez-convert
# (for example build/release/bin of the old and of the new state); FONT_DIR
# defaults to /usr/share/fonts/truetype. Prints each difference and a total;
# exits 1 when anything differs, 2 on wrong usage.
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: bench/compare_outputs.sh REFERENCE_BIN CANDIDATE_BIN [FONT_DIR]" >&2
  exit 2
fi
reference=$1/vez-convert
candidate=$2/vez-convert
font_dir=${3:-/usr/share/fonts/truetype}
for program in "$reference" "$candidate"; do
  [ -x "$program" ] || { echo "compare_outputs: $program is not built" >&2; exit 2; }
done

# Each line one option set; the subset choices reach glyphs that the default
# choice leaves out, and --skip-empty=no keeps the glyphs without outline.
option_sets=(
  ""
  "--large-tables=yes"
  "--paste-composites=yes"
  "--large-tables=yes --paste-composites=yes"
  "--large-tables=yes --skip-empty=no"
  "--large-tables=yes --select-block=Unmapped --select-block=0370"
  "--large-tables=yes --paste-composites=yes --select-block=Unmapped --select-block=0400"
)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

present() { if [ -f "$1" ]; then echo yes; else echo no; fi; }
export -f present

# compare_one SET_INDEX FONT: converts FONT with both programs under one
# option set; prints a line for each difference.
compare_one() {
  local set=$1 font=$2 work status_a status_b
  work=$(mktemp -d "$scratch/run.XXXXXX")
  # shellcheck disable=SC2086
  read -r -a options <<<"${option_sets[$set]}"
  status_a=0
  "$reference" "${options[@]}" "$font" -o "$work/a.zod" >"$work/a.out" 2>"$work/a.err" || status_a=$?
  status_b=0
  "$candidate" "${options[@]}" "$font" -o "$work/b.zod" >"$work/b.out" 2>"$work/b.err" || status_b=$?
  local what="$font [${option_sets[$set]:-defaults}]"
  if [ "$status_a" != "$status_b" ]; then
    echo "DIFF exit status $status_a against $status_b: $what"
  elif ! cmp -s "$work/a.err" "$work/b.err" || ! cmp -s "$work/a.out" "$work/b.out"; then
    echo "DIFF messages: $what"
  elif [ "$(present "$work/a.zod")" != "$(present "$work/b.zod")" ]; then
    echo "DIFF output present in one only: $what"
  elif [ -f "$work/a.zod" ] && ! cmp -s "$work/a.zod" "$work/b.zod"; then
    echo "DIFF native file: $what ($(cmp "$work/a.zod" "$work/b.zod" 2>&1 | head -n 1))"
  else
    echo "same"
  fi
  rm -rf "$work"
}
export -f compare_one
export reference candidate scratch
# Arrays do not cross into the workers: pass the sets as one text.
export OPTION_SETS
OPTION_SETS=$(printf '%s\n' "${option_sets[@]}")

mapfile -t fonts < <(find "$font_dir" -type f -iname '*.ttf' | sort)
if [ ${#fonts[@]} -eq 0 ]; then
  echo "compare_outputs: no .ttf under $font_dir" >&2
  exit 2
fi

jobs=$(( $(nproc) > 6 ? 6 : $(nproc) ))
results=$(
  for ((s = 0; s < ${#option_sets[@]}; s++)); do
    for font in "${fonts[@]}"; do printf '%s\0%s\0' "$s" "$font"; done
  done | xargs -0 -n 2 -P "$jobs" bash -c '
    mapfile -t option_sets <<<"$OPTION_SETS"
    compare_one "$@"' _
)
differences=$(grep -c '^DIFF' <<<"$results" || true)
grep '^DIFF' <<<"$results" || true
runs=$(( ${#fonts[@]} * ${#option_sets[@]} ))
echo "compare_outputs: $runs conversions of ${#fonts[@]} fonts, $differences differing"
[ "$differences" -eq 0 ]
