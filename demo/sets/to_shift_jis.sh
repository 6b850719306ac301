#!/bin/sh
# to_shift_jis.sh IN OUT: a UTF-8 question-set source to the Shift-JIS source with CR LF line
# ends that setforge reads. Refuses, writing nothing, a character with no Shift-JIS form or one
# that only the Windows variant of the code has (the PC-98 would show something else there).
set -eu
in=$1
out=$2
tmp=$out.part
trap 'rm -f "$tmp.sjis" "$tmp.cp932" "$tmp"' EXIT

iconv -f UTF-8 -t SHIFT_JIS "$in" >"$tmp.sjis" || {
  echo "$in: a character has no Shift-JIS form (see the position iconv names)" >&2
  exit 1
}
iconv -f UTF-8 -t CP932 "$in" >"$tmp.cp932"
if ! cmp -s "$tmp.sjis" "$tmp.cp932"; then
  echo "$in: a character is coded differently in Shift-JIS and CP932; use the JIS form" >&2
  exit 1
fi
# Byte-wise, whatever the locale: drop a CR already there, end every line (the last included)
# with CR LF.
LC_ALL=C awk '{ sub(/\r$/, ""); printf "%s\r\n", $0 }' "$tmp.sjis" >"$tmp"
mv "$tmp" "$out"
