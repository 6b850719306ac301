#!/bin/sh
# Puts the page's site together: make_site.sh OUT PAGE_DIR PROGRAM_DIR FONT GAME_DIR
#   OUT          the site's folder, made anew
#   PAGE_DIR     host/web/page: the page, its script, the offline worker, manifest and icon
#   PROGRAM_DIR  where quiz.js and quiz.wasm were built
#   FONT         the packed font (fontpack)
#   GAME_DIR     the sets the site plays: quiz.cfg, its question files, the pictures
# Then prints what the site weighs as a server sends it, gzip-compressed.
set -eu
out=$1 page=$2 program=$3 font=$4 game=$5

[ -f "$game/quiz.cfg" ] || { echo "make_site: $game has no quiz.cfg" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out/game"
for f in index.html palisander.css palisander.js unzip.js sw.js manifest.webmanifest icon.svg; do
  cp "$page/$f" "$out/$f"
done
rsvg-convert -w 192 -h 192 "$page/icon.svg" -o "$out/icon-192.png"
rsvg-convert -w 512 -h 512 "$page/icon.svg" -o "$out/icon-512.png"
cp "$program/quiz.js" "$program/quiz.wasm" "$out/"
cp "$font" "$out/font.bin"

# The game's files and their list, which the page and the offline worker read.
(cd "$game" && find . -type f ! -name '*.log' ! -name files.json | sed 's|^\./||' | LC_ALL=C sort) >"$out/game.list"
{
  printf '['
  sep=
  while IFS= read -r name; do
    mkdir -p "$out/game/$(dirname "$name")"
    cp "$game/$name" "$out/game/$name"
    printf '%s"%s"' "$sep" "$(printf '%s' "$name" | sed 's/\\/\\\\/g; s/"/\\"/g')"
    sep=,
  done <"$out/game.list"
  printf ']\n'
} >"$out/game/files.json"
rm "$out/game.list"

bytes=0 count=0
for f in $(cd "$out" && find . -type f | LC_ALL=C sort); do
  bytes=$((bytes + $(gzip -6 -c "$out/$f" | wc -c)))
  count=$((count + 1))
done
echo "site: $out, $count files, $((bytes / 1024)) KiB as sent gzip-compressed (goal: under 1536 KiB)" >&2
