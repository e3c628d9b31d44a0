#!/usr/bin/env bash
# Installs the built program into a throw-away prefix, and its .deb into a throw-away root,
# validates the desktop files and starts each installed program offscreen with a document.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

check_installed() { # <prefix>
  local prefix=$1 share=$1/share
  desktop-file-validate "$share/applications/example.lantora_web.LantoraWeb.desktop"
  appstreamcli validate --no-net "$share/metainfo/example.lantora_web.LantoraWeb.metainfo.xml"
  for icon in scalable/apps/lantora-web.svg 48x48/apps/lantora-web.png 128x128/apps/lantora-web.png; do
    [ -f "$share/icons/hicolor/$icon" ] || fail "icon $icon missing"
  done
  [ -d "$share/lantora-web/napoveda" ] || fail "program files missing under share/lantora-web"

  local home=$work/home-$RANDOM
  mkdir -p "$home/docs"
  printf '<html><body>ahoj</body></html>\n' > "$home/docs/stranka.htm"
  touch "$work/stamp"
  local out
  out=$(cd "$home/docs" && HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
        XDG_CACHE_HOME=$home/.cache QT_QPA_PLATFORM=offscreen LANTORA_SMOKE=1 \
        timeout 120 "$prefix/bin/lantora-web" stranka.htm 2>/dev/null) || fail "program did not end well: $out"
  echo "$out"
  grep -q "main window shown" <<<"$out" || fail "main window not shown"
  grep -q "document $home/docs/stranka.htm" <<<"$out" || fail "file from the command line not opened"
  [ -f "$home/.config/lantora-web/Lantix.ini" ] || fail "settings not in the user's config folder"
  local written
  written=$(find "$prefix" -newer "$work/stamp" -type f)
  [ -z "$written" ] || fail "files written beside the installed program: $written"
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_installed "$work/prefix"

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -q "libqt6widgets6" <<<"$depends" && grep -q "libcurl" <<<"$depends" || fail "package dependencies incomplete"
grep -q "qt6-translations-l10n" <<<"$depends" || fail "Qt's Czech translations are not a dependency"
grep -q "hunspell-cs" <<<"$depends" && grep -q "hunspell-en-us" <<<"$depends" || fail "spelling dictionaries missing from the dependencies"
dpkg-deb -x "$deb" "$work/root"
check_installed "$work/root/usr"
