#!/usr/bin/env bash
# Turns the UTF-8 sources of the reference lists into the shipped files: Windows-1250 with
# CR LF, the bullet as byte 149. iconv refuses any character the code page cannot hold.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../resources/data"
mkdir -p "$out"
for src in "$here"/*.txt; do
  name="$(basename "$src" .txt)"
  sed 's/\r$//; s/$/\r/' "$src" | iconv -f UTF-8 -t WINDOWS-1250 > "$out/$name.TXT.new"
  mv "$out/$name.TXT.new" "$out/$name.TXT"
done
