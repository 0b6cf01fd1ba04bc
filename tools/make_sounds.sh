#!/usr/bin/env bash
# Synthesises the five sound cues into assets/sounds/ with sox and lame.
# Needs: apt-get install sox lame libsox-fmt-mp3
# Output is deterministic: sox runs with -R (fixed noise/dither seeds) and
# lame writes no tags that vary, so re-running gives byte-identical files.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/assets/sounds"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

RATE=44100
n=0

# MIDI note number -> Hz, times an optional partial ratio.
hz() { awk -v m="$1" -v k="${2:-1}" 'BEGIN { printf "%.3f", k * 440 * 2 ^ ((m - 69) / 12) }'; }

# Constant-power pan (-1 left .. 1 right), scaled so the centre is unity gain.
panlr() {
  awk -v p="$1" 'BEGIN { a = (p + 1) * atan2(1, 1); printf "1v%.4f 1v%.4f", sqrt(2) * cos(a), sqrt(2) * sin(a) }'
}

# layer START LEN DB PAN WAVE FREQ [EFFECT...]
# Renders one mono voice of LEN seconds as a stereo float layer starting at
# START. The -10 dB ahead of the effects leaves room for filter overshoot;
# the mix is normalised later anyway.
layer() {
  local start=$1 len=$2 db=$3 pan=$4 wave=$5 freq=$6
  shift 6
  n=$((n + 1))
  # shellcheck disable=SC2046  # panlr yields two remix arguments
  sox -R -r "$RATE" -c 1 -n -b 32 -e floating-point "$tmp/$(printf 'v%04d' "$n").wav" \
    synth "$len" "$wave" "$freq" gain -10 "$@" gain "$db" remix $(panlr "$pan") pad "$start"
}

# voice START DUR DB PAN WAVE FREQ [EFFECT...]: percussive note, 2 ms attack
# then an exponential decay reaching -40 dB at DUR. sox's log fade spans
# 100 dB, so it runs over 2.5 x DUR and the note is cut at DUR.
voice() {
  local start=$1 dur=$2 long
  long=$(awk -v d="$dur" 'BEGIN { print d * 2.5 }')
  layer "$start" "$long" "${@:3:4}" "${@:7}" \
    fade l 0.002 "$long" "$(awk -v l="$long" 'BEGIN { print l - 0.002 }')" \
    trim 0 "$dur" fade t 0 "$dur" 0.004
}

# bell START DUR MIDI DB PAN: sine with octave and twelfth partials that die
# faster than the fundamental, which is what makes it read as a chime.
bell() {
  local s=$1 d=$2 m=$3 db=$4 p=$5 d2 d3
  d2=$(awk -v d="$d" 'BEGIN { print d * 0.6 }')
  d3=$(awk -v d="$d" 'BEGIN { print d * 0.3 }')
  voice "$s" "$d" "$db" "$p" sine "$(hz "$m")"
  voice "$s" "$d2" "$((db - 8))" "$p" sine "$(hz "$m" 2)"
  voice "$s" "$d3" "$((db - 15))" "$p" sine "$(hz "$m" 3)"
}

# chip START DUR MIDI DB PAN: soft square lead for the arcade feel.
chip() {
  local s=$1 d=$2 m=$3 db=$4 p=$5
  voice "$s" "$d" "$db" "$p" square "$(hz "$m")" lowpass 3500
}

# brass START DUR MIDI DB PAN: two slightly detuned saws, filtered, with a
# soft attack and release so chords swell instead of clicking.
brass() {
  local s=$1 d=$2 m=$3 db=$4 p=$5 rel
  rel=$(awk -v d="$d" 'BEGIN { r = d * 0.3; if (r > 0.25) r = 0.25; print r }')
  layer "$s" "$d" "$db" "$p" sawtooth "$(hz "$m" 1.0017)" lowpass 2400 fade q 0.02 "$d" "$rel"
  layer "$s" "$d" "$db" "$p" sawtooth "$(hz "$m" 0.9983)" lowpass 2400 fade q 0.02 "$d" "$rel"
}

# noise START DUR DB PAN HIGHPASS: hats, clicks and crashes.
noise() {
  local s=$1 d=$2 db=$3 p=$4 hp=$5
  voice "$s" "$d" "$db" "$p" whitenoise 0 highpass "$hp"
}

# render NAME LENGTH [EFFECT...]: mix every layer made since the last render,
# apply EFFECTs, cut to LENGTH with a 5 ms tail fade, peak at -3 dBFS, encode.
render() {
  local name=$1 len=$2 fit
  shift 2
  sox -R -m "$tmp"/v*.wav -b 32 -e floating-point "$tmp/mix.wav" "$@"
  # Cut or extend to exactly LEN; both in one chain makes sox warn.
  fit=$(soxi -D "$tmp/mix.wav" | awk -v l="$len" '{ print ($1 >= l) ? "trim 0 " l : "pad 0 " (l - $1) }')
  # shellcheck disable=SC2086
  sox -R "$tmp/mix.wav" -b 16 "$tmp/$name.wav" $fit fade t 0 "$len" 0.005 gain -n -3
  lame --quiet --noreplaygain -m j -b 192 -q 2 "$tmp/$name.wav" "$out/$name.mp3"
  rm -f "$tmp"/v*.wav "$tmp/mix.wav"
  n=0
}

# Notes as MIDI numbers.
A3=57 C4=60 E4=64 F4=65 G4=67 A4=69 B4=71
C5=72 D5=74 E5=76 F5=77 G5=79 A5=81 B5=83
C6=84 D6=86 E6=88 F6=89 G6=91 A6=93 B6=95 C7=96 E7=100
C2=36 F2=41 G2=43 A2=45 C3=48

# --- sto: reel stop click. A noise transient on the first sample, then a
# high two-note tick that is gone in 0.15 s.
noise 0 0.012 -8 0 3000
bell 0 0.15 "$C7" -2 0
bell 0 0.09 "$G6" -6 0
render sto 0.15

# --- ri1: reach sting. Rising pentatonic run, then a shimmering chord.
i=0
for m in $G4 $A4 $C5 $D5 $E5 $G5 $A5 $C6; do
  s=$(awk -v i="$i" 'BEGIN { print i * 0.065 }')
  p=$(awk -v i="$i" 'BEGIN { print (i % 2 ? 0.4 : -0.4) }')
  chip "$s" 0.14 "$m" -10 "$p"
  bell "$s" 0.2 "$((m + 12))" -12 "$(awk -v p="$p" 'BEGIN { print -p }')"
  i=$((i + 1))
done
for m in $C6 $E6 $G6; do bell 0.52 0.6 "$m" -6 0; done
for k in 0 1 2 3 4 5; do
  s=$(awk -v k="$k" 'BEGIN { print 0.56 + k * 0.07 }')
  bell "$s" 0.12 $((k % 2 ? E7 : C7)) -16 $((k % 2 ? 1 : -1))
done
brass 0.52 0.45 "$C5" -14 0
render ri1 1.0 reverb 30 50 60

# --- ri2: one-second reach loop, 8 sixteenths at 120 bpm. Every voice has
# died away before 1.0 s so the restart each second is seamless; no reverb
# tail to get cut off.
lead=("$A4" "$C5" "$E5" "$A5" "$G5" "$E5" "$D5" "$E5")
for i in 0 1 2 3 4 5 6 7; do
  s=$(awk -v i="$i" 'BEGIN { print i * 0.125 }')
  p=$(awk -v i="$i" 'BEGIN { print (i % 2 ? 0.35 : -0.35) }')
  chip "$s" 0.12 "${lead[$i]}" -8 "$p"
  bell "$s" 0.12 "$((${lead[$i]} + 12))" -16 "$(awk -v p="$p" 'BEGIN { print -p }')"
  if ((i % 2 == 0)); then
    voice "$s" 0.2 -4 0 square "$(hz $((i % 4 ? A3 : A2)))" lowpass 900
  else
    noise "$s" 0.03 -14 0.2 6000
  fi
done
render ri2 1.0

# --- sai: re-lottery jingle. A fast two-octave sweep up, then two chimes.
i=0
for m in $C5 $D5 $E5 $G5 $A5 $C6 $D6 $E6 $G6; do
  s=$(awk -v i="$i" 'BEGIN { print i * 0.045 }')
  p=$(awk -v i="$i" 'BEGIN { print -0.6 + i * 0.15 }')
  bell "$s" 0.18 "$m" -8 "$p"
  chip "$s" 0.06 "$m" -16 0
  i=$((i + 1))
done
for m in $G5 $C6 $E6; do bell 0.5 0.4 "$m" -6 -0.3; done
for m in $C6 $E6 $G6 $C7; do bell 0.75 0.75 "$m" -6 0.3; done
brass 0.75 0.6 "$C4" -14 0
brass 0.75 0.6 "$G4" -14 0
render sai 1.5 reverb 35 50 70

# --- atari: jackpot fanfare, C - F - G - C at one bar per second, with a
# chime arpeggio on top, a bass line and a crash on each downbeat.
brass 0.00 0.09 "$G4" -6 0
brass 0.10 0.09 "$G4" -6 0
brass 0.20 0.09 "$G4" -6 0
chords=("$C4 $E4 $G4 $C5" "$F4 $A4 $C5 $F5" "$G4 $B4 $D5 $G5" "$C4 $E4 $G4 $C5 $E5")
starts=(0.30 1.00 2.00 3.00)
lens=(0.70 1.00 1.00 2.00)
basses=("$C3" "$F2" "$G2")
steps=(0.0875 0.125 0.125 0.125)
arps=("$C6 $E6 $G6 $C7 $G6 $E6 $C6 $E6"
  "$C6 $F6 $A6 $C7 $A6 $F6 $C6 $F6"
  "$B5 $D6 $G6 $B6 $G6 $D6 $B5 $D6"
  "$C6 $E6 $G6 $C7 $E7")
for b in 0 1 2 3; do
  t=${starts[$b]}
  for m in ${chords[$b]}; do brass "$t" "${lens[$b]}" "$m" -9 0; done
  noise "$t" 0.6 -12 0 4000
  if ((b < 3)); then
    for q in 0 1 2 3; do
      s=$(awk -v t="$t" -v q="$q" 'BEGIN { print t + q * 0.25 }')
      if awk -v s="$s" -v b="$b" 'BEGIN { exit !(s < b + 1) }'; then
        voice "$s" 0.22 -4 0 square "$(hz "${basses[$b]}")" lowpass 700
      fi
    done
  fi
  i=0
  for m in ${arps[$b]}; do
    s=$(awk -v t="$t" -v i="$i" -v d="${steps[$b]}" 'BEGIN { print t + i * d }')
    bell "$s" 0.35 "$m" -10 "$(awk -v i="$i" 'BEGIN { print (i % 2 ? 0.5 : -0.5) }')"
    i=$((i + 1))
  done
done
# Final hit: long bass and a high chord that rings out to the end.
voice 3.0 2.0 -3 0 square "$(hz "$C2")" lowpass 500
for m in $C6 $E6 $G6 $C7; do bell 3.62 1.5 "$m" -8 0; done
noise 3.62 1.2 -14 0 5000
render atari 5.2 reverb 40 50 80
