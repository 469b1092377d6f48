#!/usr/bin/env bash
# Checks what the software centre and `man nagix` show of the game, with the
# tools distributions check them with.
# Usage: run_docs_test.sh metainfo <build-dir>
#        run_docs_test.sh manpage <nagix.6.gz> <fr/nagix.6.gz>
# metainfo: the game installed under /usr, as a package holds it;
# appstreamcli validates its metainfo and the desktop entry it names; the
# rules Flathub adds are kept (the screenshots show the window with its
# frame); `appstreamcli compose` makes it into a catalog, as a distribution
# makes its software centre's: the English description holds only English,
# the French one only French, and the icon is found through the desktop
# entry.
# manpage: groff, man and mandoc find nothing to say of either page; the
# English one says the game is in French.
# Exits 77 (skipped) with a message when the checking tool is not installed.
set -euo pipefail
what=$1
fail() { echo "FAIL: $*"; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }
. "$(dirname "$0")/../../scripts/lib/common.sh"

# appstreamcli checks the installed tree as a whole: the metainfo, and the
# desktop entry it names. AppStream learnt <developer> in 1.0, which Flathub
# runs; before it (0.16 in Debian 12) the validator calls it an unknown
# tag. That line, and only that one, is let through there.
# Usage: validate_tree ROOT
validate_tree() {
  local report version others
  report=$(appstreamcli validate-tree --no-net --strict "$1" 2>&1) && return 0
  version=$(appstreamcli --version | sed -n 's/^AppStream version: *//p')
  others=$(grep -E '^ *[EWI]: ' <<<"$report" | grep -vE ': unknown-tag developer$' || true)
  if dpkg --compare-versions "$version" ge 1.0 || [ -n "$others" ] || ! grep -q 'unknown-tag developer' <<<"$report"; then
    fail "appstreamcli validate-tree: $report"
  fi
  echo "AppStream $version does not know <developer> yet (1.0 does); nothing else was found"
}

# Flathub's rules beyond AppStream's: a developer with an id and a name, a
# summary of at most 35 characters in every language, where bugs go and the
# sources are, whom to write about the metadata, and the desktop entry
# named after the component. Usage: check_flathub_rules FILE
check_flathub_rules() {
  python3 - "$1" <<'PY' || exit 1
import sys
import xml.etree.ElementTree as ET
component = ET.parse(sys.argv[1]).getroot()
lang = '{http://www.w3.org/XML/1998/namespace}lang'
faults = []
app_id = component.findtext('id')
developer = component.find('developer')
if developer is None or not developer.get('id') or not (developer.findtext('name') or '').strip():
    faults.append('no <developer id="..."><name>...</name></developer>')
for summary in component.findall('summary'):
    if len(summary.text) > 35:
        faults.append(f'the {summary.get(lang, "English")} summary has {len(summary.text)} characters, over 35: {summary.text}')
urls = {url.get('type'): url.text for url in component.findall('url')}
for kind in ('homepage', 'bugtracker', 'vcs-browser'):
    if not urls.get(kind, '').startswith('https://'):
        faults.append(f'no <url type="{kind}">')
if '@' not in (component.findtext('update_contact') or ''):
    faults.append('no <update_contact>')
if component.findtext('launchable') != f'{app_id}.desktop':
    faults.append(f'the launchable is {component.findtext("launchable")}, not {app_id}.desktop')
for fault in faults:
    print(f'FAIL: {fault}')
sys.exit(1 if faults else 0)
PY
}

# The descriptions of the composed catalog: each text of the metainfo's
# description in the language it is written in, and in that one only.
# Usage: check_catalog_languages CATALOG.xml.gz METAINFO.xml
check_catalog_languages() {
  python3 - "$1" "$2" <<'PY' || exit 1
import gzip, sys
import xml.etree.ElementTree as ET
lang = '{http://www.w3.org/XML/1998/namespace}lang'
def written(element, language, inherited=None):
    """The texts under `element` written in `language` (None: English);
    a list's language is its items' too."""
    own = element.get(lang, inherited)
    if element.tag in ('p', 'li'):
        return [' '.join(element.text.split())] if own == language else []
    return [text for child in element for text in written(child, language, own)]
def shown(description):
    return [' '.join(e.text.split()) for e in description.iter() if e.tag in ('p', 'li')]
catalog = ET.parse(gzip.open(sys.argv[1])).getroot()
source = ET.parse(sys.argv[2]).getroot().find('description')
component = catalog.find('component')
descriptions = {d.get(lang): d for d in component.findall('description')}
faults = []
for language in (None, 'fr'):
    name = language or 'English'
    if language not in descriptions:
        faults.append(f'the catalog has no {name} description')
        continue
    wanted, got = written(source, language), shown(descriptions[language])
    if got != wanted:
        faults.append(f'the {name} description shows {got}, not {wanted}')
if not any(icon.get('type') == 'cached' for icon in component.findall('icon')):
    faults.append('the catalog found no icon for the game')
for fault in faults:
    print(f'FAIL: {fault}')
sys.exit(1 if faults else 0)
PY
}

case $what in
metainfo)
  build=$(readlink -f "$2")
  command -v appstreamcli >/dev/null || skip "appstreamcli is not installed (package appstream)"
  command -v python3 >/dev/null || skip "python3 is not installed: the metainfo cannot be read"
  make_scratch_folder
  DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
  metainfo=$(ls "$work"/root/usr/share/metainfo/*.metainfo.xml)
  validate_tree "$work/root"
  check_flathub_rules "$metainfo"
  app_id=$(basename "$metainfo" .metainfo.xml)
  desktop="$work/root/usr/share/applications/$app_id.desktop"
  [ -f "$desktop" ] || fail "no desktop entry $app_id.desktop"
  grep -qxF "Icon=$app_id" "$desktop" || fail "the desktop entry's icon is not $app_id: $(grep ^Icon= "$desktop")"
  for needed in '<summary xml:lang="fr">' '<category>Game</category>' '<category>ArcadeGame</category>' \
                '<content_rating type="oars-1.1"' 'screenshots/playing-toons.png</image>' \
                'screenshots/playing-8bits.png</image>' '<control>gamepad</control>' '--fullscreen' \
                'only available in French' '<color type="primary" scheme_preference="light">#' \
                '<color type="primary" scheme_preference="dark">#'; do
    grep -qF -- "$needed" "$metainfo" || fail "the metainfo lacks $needed"
  done
  # The screenshots show the window as a desktop shows it, frame and title
  # bar included: larger than its 627 x 499 inside by a menu bar and a
  # title bar (15 pixels at the very least each).
  png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }'; }
  for image in $(sed -n 's|^ *<image>.*/\([^/]*\)</image>$|\1|p' "$metainfo"); do
    shipped="$work/root/usr/share/nagix/screenshots/$image"
    [ -f "$shipped" ] || fail "the screenshot $image is not shipped in /usr/share/nagix/screenshots"
    read -r width height < <(png_size "$shipped")
    [ "$width" -gt 627 ] && [ "$height" -ge $((499 + 2 * 15)) ] \
      || fail "the screenshot $image (${width}x$height) shows the window without its frame"
  done
  if ! appstreamcli compose --help >/dev/null 2>&1; then
    echo "appstreamcli compose is not installed (package appstream-compose): no catalog was composed"
  else
    appstreamcli compose --no-net --origin=nagix --result-root="$work/catalog" "$work/root" >"$work/compose.log" 2>&1 \
      || { cat "$work/compose.log"; fail "appstreamcli compose failed"; }
    grep -qE '^ *[EW]: ' "$work/compose.log" && { cat "$work/compose.log"; fail "appstreamcli compose reports problems"; }
    catalog=$(find "$work/catalog" -name 'nagix.xml.gz' | first_line)
    [ -n "$catalog" ] || { cat "$work/compose.log"; fail "appstreamcli compose made no catalog"; }
    check_catalog_languages "$catalog" "$metainfo"
  fi
  ;;
manpage)
  command -v groff >/dev/null || skip "groff is not installed (package groff-base)"
  make_scratch_folder
  texts=()
  for file in "$2" "$3"; do
    page="$work/$(basename "$(dirname "$file")").6"
    gzip -dc "$file" > "$page"
    for device in utf8 ps; do
      report=$(LC_ALL=C.UTF-8 groff -man -T"$device" -ww -z "$page" 2>&1)
      [ -z "$report" ] || fail "groff -T$device warns on $file: $report"
    done
    if command -v man >/dev/null; then
      report=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
      [ -z "$report" ] || fail "man -l warns on $file: $report"
    else
      echo "man is not installed (package man-db): man did not check $file"
    fi
    if command -v mandoc >/dev/null; then
      report=$(mandoc -Tlint -Wstyle "$page" 2>&1) || fail "mandoc -Tlint on $file: $report"
      [ -z "$report" ] || fail "mandoc -Tlint on $file: $report"
    else
      echo "mandoc is not installed (package mandoc): mandoc did not check $file"
    fi
    # A path or file name cut at the end of a line cannot be typed as it
    # reads: none is, whatever the terminal's width.
    for width in $(seq 40 100); do
      cut=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -rLL="${width}n" "$page" 2>/dev/null | sed 's/.\x08//g' \
            | LC_ALL=C.UTF-8 grep -E '[/~$.][^[:space:]]*[[:alnum:]_][‐-]$' || true)
      [ -z "$cut" ] || fail "at $width columns $file cuts a file name: $cut"
    done
    # Each page tells the keys, the menus and where the scores live.
    text=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -rLL=1000n -rHY=0 "$page" 2>/dev/null | sed 's/.\x08//g')
    for needed in 'F10' 'Nouvelle Partie' 'Reset des Scores' 'L1.txt' \
                  'XDG_DATA_HOME' 'share/nagix/scores.txt' 'F11' '--fullscreen'; do
      grep -qF -- "$needed" <<<"$text" || fail "the manual page $file does not mention $needed"
    done
    texts+=("$text")
  done
  grep -qF 'The game itself is only in French' <<<"${texts[0]}" || fail "the English page does not say the game is in French"
  for needed in 'TOUCHES' 'MANETTE' 'PLEIN ÉCRAN' 'créé au premier record'; do
    grep -qF -- "$needed" <<<"${texts[1]}" || fail "the French page does not say $needed"
  done
  ;;
*)
  fail "unknown check $what"
  ;;
esac
echo "1 passed, 0 failed"
