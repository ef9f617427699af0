#!/usr/bin/env bash
# Whole processes side by side, each in a process of its own:
#   vez-convert converting a font into a native file,
#   freetype_decode (FreeType alone) loading and walking every glyph of it
#     (unscaled, unhinted),
#   vez-host running vez on it as a host would (the host path).
# The programs run in interleaved rounds (each round runs every program on
# every font once), so a busy machine slows all of them alike; per font the
# table shows the median wall time of each and the median of the per-round
# ratios with their spread (least..greatest).
#
#   bench/compare_freetype.sh [OPTIONS] [BUILD_DIR]     default: build/release
#     --rounds N        rounds (default 7, with --corpus 5)
#     --corpus DIR      every .ttf under DIR (symbolic links followed) instead
#                       of the standard fonts; ends with the distribution of
#                       the ratios: median, worst, how many at or under 1.3
#                       and 2.0
#     --font-dir DIR    one more folder to look for the standard fonts in
#                       (besides /usr/share/fonts)
#     --no-host         leave out the host path (faster)
#     --instructions    also the instruction counts of one run of each
#                       program under callgrind (repeatable on a busy machine;
#                       vez-host's count includes the vez it starts)
#
# A font that vez-convert refuses with the default options is converted with
# --large-tables=yes (and its host run with LargeTables=yes in krv.ini); the
# table marks it with L. The start-up line compares vez-convert --help with
# freetype_decode started without a font. The standard fonts' lines also
# show peak memory beside the limit of 4 times the file plus 16 MB.
# A figure, not a test: it never fails on timing.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=""
corpus=""
font_dirs=(/usr/share/fonts)
host=yes
instructions=no
build=build/release
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --corpus) corpus=$2; shift 2 ;;
    --font-dir) font_dirs+=("$2"); shift 2 ;;
    --no-host) host=no; shift ;;
    --instructions) instructions=yes; shift ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "compare_freetype: unknown option $1" >&2; exit 2 ;;
    *) build=$1; shift ;;
  esac
done
[ -n "$rounds" ] || { if [ -n "$corpus" ]; then rounds=5; else rounds=7; fi; }

bin="$build/bin"
convert="$bin/vez-convert"
decode="$bin/freetype_decode"
for program in "$convert" "$decode" "$bin/vez" "$bin/vez-host"; do
  [ -x "$program" ] || { echo "compare_freetype: $program is not built (scripts/setup release)" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "compare_freetype: /usr/bin/time is missing (package time)" >&2; exit 2; }
if [ "$instructions" = yes ] && ! command -v valgrind >/dev/null; then
  echo "compare_freetype: --instructions needs valgrind" >&2
  exit 2
fi
unset DISPLAY  # vez runs headless: no window reaches a screen

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"  # where vez writes its ZOD files

# vez reads krv.ini beside itself: one copy of the host side for each
# LargeTables setting.
for large in no yes; do
  mkdir -p "$scratch/host-$large"
  cp "$bin/vez" "$bin/vez-host" "$scratch/host-$large/"
  printf '[TrueTypeImport]\nLargeTables=%s\n' "$large" >"$scratch/host-$large/krv.ini"
done

fonts=()
if [ -n "$corpus" ]; then
  mapfile -t fonts < <(find -L "$corpus" -type f -iname '*.ttf' | sort)
else
  # The standard set: a 36-glyph font, a small one, two middle ones and the
  # largest of the corpus.
  for name in NotoSansUgaritic-Regular.ttf NotoSerifEthiopic-Regular.ttf FreeSansBoldOblique.ttf \
              DejaVuSans.ttf DroidSansFallbackFull.ttf; do
    found=$(find -L "${font_dirs[@]}" -type f -name "$name" 2>/dev/null | head -n 1)
    if [ -n "$found" ]; then fonts+=("$found"); else echo "compare_freetype: $name is not installed" >&2; fi
  done
fi
[ ${#fonts[@]} -gt 0 ] || { echo "compare_freetype: no fonts" >&2; exit 2; }

# The options each font is converted with: none, or --large-tables=yes when
# the defaults refuse it. A font refused either way is left out.
large=()
usable=()
for font in "${fonts[@]}"; do
  if "$convert" "$font" -o "$scratch/probe.zod" >/dev/null 2>&1; then
    usable+=("$font"); large+=(no)
  elif "$convert" --large-tables=yes "$font" -o "$scratch/probe.zod" >/dev/null 2>&1; then
    usable+=("$font"); large+=(yes)
  else
    echo "compare_freetype: vez-convert refuses $(basename "$font"), left out" >&2
  fi
done
fonts=("${usable[@]}")

# The command of each side on font I.
convert_cmd() {
  local options=()
  [ "${large[$1]}" = yes ] && options=(--large-tables=yes)
  echo "$convert" "${options[@]}" "${fonts[$1]}" -o "$scratch/out.zod"
}
decode_cmd() { echo "$decode" "${fonts[$1]}"; }
host_cmd() { echo "$scratch/host-${large[$1]}/vez-host" -o "$scratch/host.zod" "${fonts[$1]}"; }

# took COMMAND...: the wall time of one run in microseconds (the shell's
# clock, read without starting a process).
took() {
  local start end
  start=${EPOCHREALTIME/[.,]/}
  "$@" >/dev/null 2>"$scratch/err" || {
    echo "compare_freetype: failed: $*" >&2
    cat "$scratch/err" >&2
    return 1
  }
  end=${EPOCHREALTIME/[.,]/}
  echo $((10#$end - 10#$start))
}

# Times per side and font: "US US ..." in rounds order. (Font paths hold
# no blanks: the commands are split on them.)
declare -A times
sides=(convert decode)
[ "$host" = yes ] && sides+=(host)
for ((r = 0; r < rounds; r++)); do
  for ((i = 0; i < ${#fonts[@]}; i++)); do
    for side in "${sides[@]}"; do
      # shellcheck disable=SC2046
      times[$side,$i]+="$(took $("${side}_cmd" "$i")) "
    done
  done
done
startup_convert=""
startup_decode=""
for ((r = 0; r < rounds * 3; r++)); do
  startup_convert+="$(took "$convert" --help) "
  startup_decode+="$(took "$decode") "
done

# instructions COMMAND...: callgrind's instruction count of one run, the
# processes it starts included.
instructions() {
  local out="$scratch/callgrind"
  rm -rf "$out"
  mkdir -p "$out"
  valgrind --tool=callgrind --trace-children=yes --callgrind-out-file="$out/%p" "$@" >/dev/null 2>&1 || true
  cat "$out"/* 2>/dev/null | awk '/^summary:/ { sum += $2 } END { printf "%.0f", sum }'
}

# stats "A B ..." "C D ...": per-round ratios A/C, B/D ...; prints
# "MEDIAN_A MEDIAN_C MEDIAN_RATIO LEAST GREATEST".
stats() {
  awk -v a="$1" -v b="$2" 'function median(v, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    BEGIN {
      n = split(a, x, " "); split(b, y, " ")
      least = 1e30; greatest = 0
      for (i = 1; i <= n; i++) {
        r[i] = y[i] > 0 ? x[i] / y[i] : 0
        if (r[i] < least) least = r[i]
        if (r[i] > greatest) greatest = r[i]
      }
      printf "%f %f %f %f %f\n", median(x, n), median(y, n), median(r, n), least, greatest
    }'
}

peak_kb() { /usr/bin/time -f %M -o "$scratch/rss" "$@" >/dev/null 2>&1; tail -n 1 "$scratch/rss"; }

echo "$rounds interleaved rounds; medians, ratio spread least..greatest"
header=$(printf '%-36s %6s %8s %8s %16s' font glyphs "vez ms" "FT ms" "vez/FT")
[ "$host" = yes ] && header+=$(printf ' %8s %16s' "host ms" "host/vez")
[ -z "$corpus" ] && header+=$(printf ' %6s %6s %6s' "vez MB" "lim MB" "FT MB")
[ "$instructions" = yes ] && header+=$(printf ' %12s %12s' "vez Ir" "FT Ir")
[ "$instructions" = yes ] && [ "$host" = yes ] && header+=$(printf ' %12s' "host Ir")
echo "$header"
ratios_ft=()
ratios_host=()
for ((i = 0; i < ${#fonts[@]}; i++)); do
  font=${fonts[$i]}
  glyphs=$("$decode" "$font" | awk '{ print $1 }')
  name=$(basename "$font")
  [ "${large[$i]}" = yes ] && name+=" L"
  read -r vez_us ft_us ratio least greatest < <(stats "${times[convert,$i]}" "${times[decode,$i]}")
  line=$(awk -v n="$name" -v g="$glyphs" -v v="$vez_us" -v f="$ft_us" -v r="$ratio" -v l="$least" -v h="$greatest" \
    'BEGIN { printf "%-36s %6s %8.2f %8.2f %5.2fx %4.2f..%-4.2f", n, g, v / 1000, f / 1000, r, l, h }')
  ratios_ft+=("$ratio")
  if [ "$host" = yes ]; then
    read -r host_us _ hratio hleast hgreatest < <(stats "${times[host,$i]}" "${times[convert,$i]}")
    line+=$(awk -v v="$host_us" -v r="$hratio" -v l="$hleast" -v h="$hgreatest" \
      'BEGIN { printf " %8.2f %5.2fx %4.2f..%-4.2f", v / 1000, r, l, h }')
    ratios_host+=("$hratio")
  fi
  if [ -z "$corpus" ]; then
    size=$(stat -c %s "$font")
    # shellcheck disable=SC2046
    vez_kb=$(peak_kb $(convert_cmd "$i"))
    ft_kb=$(peak_kb "$decode" "$font")
    line+=$(awk -v s="$size" -v v="$vez_kb" -v f="$ft_kb" \
      'BEGIN { printf " %6.1f %6.1f %6.1f", v / 1024, (4 * s + 16 * 1048576) / 1048576, f / 1024 }')
  fi
  if [ "$instructions" = yes ]; then
    # shellcheck disable=SC2046
    line+=$(printf ' %12s %12s' "$(instructions $(convert_cmd "$i"))" "$(instructions $(decode_cmd "$i"))")
    # shellcheck disable=SC2046
    [ "$host" = yes ] && line+=$(printf ' %12s' "$(instructions $(host_cmd "$i"))")
  fi
  echo "$line"
done

read -r s_vez s_ft s_ratio s_least s_greatest < <(stats "$startup_convert" "$startup_decode")
awk -v v="$s_vez" -v f="$s_ft" -v r="$s_ratio" -v l="$s_least" -v h="$s_greatest" 'BEGIN {
  printf "start-up: vez-convert --help %.2f ms, freetype_decode alone %.2f ms: %.2fx (%.2f..%.2f)\n", v / 1000, f / 1000, r, l, h }'
if [ "$instructions" = yes ]; then
  printf 'start-up instructions: vez-convert --help %s, freetype_decode alone %s\n' \
    "$(instructions "$convert" --help)" "$(instructions "$decode")"
fi

# distribution NAME RATIO...: median, worst and counts under the targets.
distribution() {
  local name=$1
  shift
  printf '%s\n' "$@" | sort -g | awk -v name="$name" '{ v[NR] = $1 }
    END {
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      for (i = 1; i <= NR; i++) { if (v[i] <= 1.3) a++; if (v[i] <= 2.0) b++ }
      printf "%s over %d fonts: median %.2f, worst %.2f, %d at or under 1.3, %d at or under 2.0\n", name, NR, m, v[NR], a, b
    }'
}
if [ -n "$corpus" ]; then
  distribution "vez/FT" "${ratios_ft[@]}"
  if [ "$host" = yes ]; then distribution "host/vez" "${ratios_host[@]}"; fi
fi
exit 0
