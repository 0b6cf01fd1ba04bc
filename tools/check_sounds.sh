#!/usr/bin/env bash
# Checks the sound cues: each file exists, decodes with sox, is 44.1 kHz
# stereo, lasts as long as the game expects, is audible and has headroom.
# Usage: tools/check_sounds.sh [DIR]   (default: assets/sounds)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${1:-$root/assets/sounds}

RMS_FLOOR=0.02   # -34 dBFS: anything quieter is effectively silent in play
PEAK_CEIL=0.891  # -1 dBFS: leaves room for decoder overshoot
LEAD_THRESH=0.01 # -40 dBFS: below this counts as leading silence

# name  min-s  max-s  max-leading-silence-s (- = not checked)
cues="
sto   0.10 0.20 0.010
ri1   0.80 1.20 -
ri2   0.98 1.02 0.010
sai   1.30 1.70 -
atari 4.50 5.60 -
"

# mp3 carries encoder delay and padding. The game's decoder (mpg123 via
# SDL_mixer) drops them using the LAME header; sox's does not, and also emits
# the header frame as one frame of silence. Sets skip (samples to drop from
# the sox decode) and samples (true length), or samples="" with no LAME header.
# gapless FILE RATE
gapless() {
  local f=$1 info=-1 lame=-1 off word a b c flags frames
  skip=0 samples=""
  (($2 >= 32000)) || return 0 # only MPEG-1 layout (1152-sample frames) is handled
  while IFS=: read -r off word; do
    if [[ $word != LAME && $info -lt 0 ]]; then info=$off; fi
    if [[ $word == LAME && $info -ge 0 && $lame -lt 0 ]]; then lame=$off; fi
  done < <(head -c 4096 "$f" | LC_ALL=C grep -aobE 'Xing|Info|LAME' || true)
  ((info >= 0 && lame > info)) || return 0
  flags=$(od -An -tu4 --endian=big -j $((info + 4)) -N4 "$f" | tr -d ' ')
  ((flags & 1)) || return 0
  frames=$(od -An -tu4 --endian=big -j $((info + 8)) -N4 "$f" | tr -d ' ')
  read -r a b c < <(od -An -tu1 -j $((lame + 21)) -N3 "$f")
  local delay=$(((a << 4) | (b >> 4))) padding=$((((b & 15) << 8) | c))
  skip=$((1152 + delay + 529)) # header frame + encoder delay + decoder delay
  samples=$((frames * 1152 - delay - padding))
}

# field KEY: value of the first `sox stat` line whose label starts with KEY.
field() { awk -F: -v k="$1" '$1 ~ "^" k { gsub(/ /, "", $2); print $2; exit }' <<<"$stats"; }

pass=0 fail=0 onset=""
bad() {
  echo "FAIL $1: $2" >&2
  ok=0
}

while read -r name lo hi lead; do
  [[ -n $name ]] || continue
  f="$dir/$name.mp3"
  ok=1
  if [[ ! -f $f ]]; then
    bad "$name" "missing $f"
  elif ! stats=$(sox "$f" -n stat 2>&1) || ! rate=$(soxi -r "$f" 2>/dev/null) || ! chans=$(soxi -c "$f" 2>/dev/null); then
    bad "$name" "sox cannot decode $f: ${stats:-}"
  else
    [[ $rate == 44100 ]] || bad "$name" "sample rate $rate Hz, want 44100"
    [[ $chans == 2 ]] || bad "$name" "$chans channel(s), want stereo"
    gapless "$f" "$rate"
    stats=$(sox "$f" -n trim "${skip}s" stat 2>&1)
    max=$(field 'Maximum amplitude') min=$(field 'Minimum amplitude') rms=$(field 'RMS +amplitude')
    if [[ -n $samples ]]; then
      dur=$(awk -v s="$samples" -v r="$rate" 'BEGIN { printf "%.4f", s / r }')
    else
      dur=$(field 'Length')
    fi
    peak=$(awk -v a="$max" -v b="$min" 'BEGIN { if (b < 0) b = -b; print (a > b ? a : b) }')
    awk -v d="$dur" -v lo="$lo" -v hi="$hi" 'BEGIN { exit !(d >= lo && d <= hi) }' ||
      bad "$name" "duration ${dur}s outside ${lo}-${hi}s"
    awk -v r="$rms" -v m="$RMS_FLOOR" 'BEGIN { exit !(r > m) }' ||
      bad "$name" "RMS amplitude $rms not above $RMS_FLOOR (silent?)"
    awk -v p="$peak" -v m="$PEAK_CEIL" 'BEGIN { exit !(p < m) }' ||
      bad "$name" "peak amplitude $peak not below $PEAK_CEIL (clipped or too hot)"
    if [[ $lead != - ]]; then
      # First sample of either channel above the threshold, in seconds. awk
      # reads to the end so sox never dies of SIGPIPE under pipefail.
      onset=$(sox "$f" -t dat - trim "${skip}s" 0.2 2>/dev/null |
        awk -v t="$LEAD_THRESH" '!/^;/ && !found { for (i = 2; i <= NF; i++) if ($i > t || -$i > t) { print $1; found = 1; break } }
          END { if (!found) print "none" }')
      [[ $onset == none ]] || onset=$(awk -v o="$onset" 'BEGIN { printf "%.4f", o }')
      if [[ $onset == none ]]; then
        bad "$name" "no sound above $LEAD_THRESH in the first 0.2 s"
      else
        awk -v o="$onset" -v m="$lead" 'BEGIN { exit !(o <= m) }' ||
          bad "$name" "leading silence ${onset}s longer than ${lead}s"
      fi
    fi
    printf '%-5s %7ss  peak %s (%s dBFS)  rms %s%s\n' "$name" "$dur" "$peak" \
      "$(awk -v p="$peak" 'BEGIN { printf "%.1f", 20 * log(p) / log(10) }')" "$rms" \
      "${onset:+  onset ${onset}s}"
  fi
  if ((ok)); then pass=$((pass + 1)); else fail=$((fail + 1)); fi
  onset=""
done <<<"$cues"

echo "sounds: $pass passed, $fail failed"
((fail == 0))
