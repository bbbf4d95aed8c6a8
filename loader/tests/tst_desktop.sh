#!/usr/bin/env bash
# The desktop integration of the install step, on a prefix and XDG folders of the test's own:
# installs the loader's component (loader, its registration and the desktop files), validates the
# desktop entries, asks xdg-mime for the type of an appraisal, by its header and by its name, and
# for the type's default handler, and opens the appraisal with the handler's command as a file
# manager would: the loader starts the program registered for the file's edition on it.
#     tst_desktop.sh <build folder> <sample appraisal> <stand-in program>
set -euo pipefail
build=$1 sample=$2 recorder=$3
work="${TRX_ROOT:?}"
rm -rf "$work"
mkdir -p "$work"
prefix="$work/install"
export XDG_DATA_HOME="$work/install/share" XDG_DATA_DIRS=/usr/share XDG_CONFIG_HOME="$work/config" \
  XDG_CONFIG_DIRS="$work/config"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --component loader --prefix "$prefix" >"$work/install.log" || fail "install step"
apps="$prefix/share/applications"
for entry in tamvaronix tamvaronix-start tamvaronix-loader; do
  [ -f "$apps/$entry.desktop" ] || fail "no desktop entry $entry"
  desktop-file-validate "$apps/$entry.desktop" || fail "desktop-file-validate $entry"
done
grep -qx 'Icon=tamvaronix' "$apps/tamvaronix.desktop" || fail "Tamvaronix entry without the icon"
grep -qx "Exec=\"$prefix/bin/Tamvaronix\" %F" "$apps/tamvaronix.desktop" || fail "Tamvaronix command"
grep -qx "Exec=\"$prefix/bin/TamvaronixStart\"" "$apps/tamvaronix-start.desktop" || fail "launcher command"
[ -f "$prefix/share/icons/hicolor/scalable/apps/tamvaronix.svg" ] || fail "no icon"

type=application/x-tamvaronix-posudek
cp "$sample" "$work/Posudek rodinný dům.pos"
cp "$sample" "$work/bez-pripony"  # the header alone
printf 'not an appraisal\n' >"$work/jiny.txt"
[ "$(xdg-mime query filetype "$work/Posudek rodinný dům.pos")" = "$type" ] || fail "type of the .pos file"
[ "$(xdg-mime query filetype "$work/bez-pripony")" = "$type" ] || fail "type by the header"
[ "$(xdg-mime query filetype "$work/jiny.txt")" != "$type" ] || fail "a text file taken for an appraisal"
handler=$(xdg-mime query default "$type")
[ "$handler" = tamvaronix-loader.desktop ] || fail "default handler is '$handler'"

# The handler's command with the file, as a file manager runs it; the registered program folder
# gets a stand-in that records its start.
cp "$recorder" "$prefix/lib/tamvaronix/Tamvaronix"
exec_line=$(sed -n 's/^Exec=//p' "$apps/$handler")
program=$(eval "set -- $exec_line"; echo "$1")
"$program" "$work/Posudek rodinný dům.pos"
for _ in $(seq 50); do [ -s "$work/started.log" ] && break; sleep 0.1; done
expected=$(printf '%s\t%s' "$prefix/lib/tamvaronix/Tamvaronix" "$work/Posudek rodinný dům.pos")
[ "$(cat "$work/started.log" 2>/dev/null)" = "$expected" ] || fail "the loader did not start the program on the file"
echo "desktop integration: entries valid, $type by header and name, handled by $handler"
