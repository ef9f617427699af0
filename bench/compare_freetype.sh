#!/usr/bin/env bash
# Whole processes side by side: vez-convert converting a font into a native
# file against FreeType loading and decomposing every glyph of the same font
# (unscaled, unhinted; bench_convert --freetype-decode), each in a process
# of its own, on a small font (fewer than 640 glyphs), DejaVu Sans and Droid
# Sans Fallback (converted with --large-tables=yes). Prints the best wall
# time of several runs of each, their ratio, and the peak memory of each
# process beside the limit of 4 times the font file's size plus 16 MB.
#
#   bench/compare_freetype.sh [BUILD_DIR] [RUNS]   default: build/release, 7
#
# A figure, not a test: it never fails on timing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-7}
convert="$build/bin/vez-convert"
decode="$build/bin/bench_convert"
for program in "$convert" "$decode"; do
  [ -x "$program" ] || { echo "compare_freetype: $program is not built (scripts/setup release)" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "compare_freetype: /usr/bin/time is missing (package time)" >&2; exit 2; }

fonts=(
  "/usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf|"
  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf|"
  "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf|--large-tables=yes"
)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# best_run COMMAND...: the least wall time in microseconds over $runs runs
# (a small font converts in a few milliseconds: whole milliseconds would
# round its ratio by a third) and the peak resident size in KB of one more
# run, as "US KB".
best_run() {
  local best="" start end took
  for ((i = 0; i < runs; i++)); do
    # The shell's clock in microseconds, read without starting a process.
    start=${EPOCHREALTIME/[.,]/}
    "$@" >/dev/null 2>"$scratch/err" || {
      echo "compare_freetype: failed: $*" >&2
      cat "$scratch/err" >&2
      return 1
    }
    end=${EPOCHREALTIME/[.,]/}
    took=$((10#$end - 10#$start))
    if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
  done
  /usr/bin/time -f %M -o "$scratch/rss" "$@" >/dev/null 2>&1
  echo "$best $(tail -n 1 "$scratch/rss")"
}

printf '%-26s %7s %9s %9s %7s %10s %10s %10s\n' font "size KB" "vez ms" "FT ms" ratio "vez MB" "limit MB" "FT MB"
for entry in "${fonts[@]}"; do
  font=${entry%%|*}
  options=${entry#*|}
  if [ ! -f "$font" ]; then
    printf '%-26s not installed\n' "$(basename "$font")"
    continue
  fi
  size=$(stat -c %s "$font")
  # shellcheck disable=SC2086
  read -r vez_us vez_kb < <(best_run "$convert" $options "$font" -o "$scratch/out.zod")
  read -r ft_us ft_kb < <(best_run "$decode" --freetype-decode "$font")
  awk -v name="$(basename "$font")" -v size="$size" -v vus="$vez_us" -v fus="$ft_us" -v vkb="$vez_kb" -v fkb="$ft_kb" 'BEGIN {
    ratio = fus > 0 ? vus / fus : 0
    limit = (4 * size + 16 * 1048576) / 1048576
    printf "%-26s %7.0f %9.2f %9.2f %6.2fx %10.1f %10.1f %10.1f   time %s, memory %s\n",
      name, size / 1024, vus / 1000, fus / 1000, ratio, vkb / 1024, limit, fkb / 1024,
      ratio <= 1.5 ? "within 1.5x" : "over 1.5x", vkb / 1024 <= limit ? "within limit" : "over limit"
  }'
done
