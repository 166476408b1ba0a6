#!/usr/bin/env bash
# Rebuilds resources/days_one.ttf and its licence from the Days One web font
# package on npm. Run once by hand when the font is to be refreshed; the build
# only embeds the committed TrueType file.
#
# Needs npm and Debian's python3-fonttools (WOFF 1.0 needs only zlib).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
package="@fontsource/days-one"
woff_name="days-one-latin-400-normal.woff"

work_dir="$(mktemp -d)"
trap 'rm -rf "$work_dir"' EXIT

npm install --prefix "$work_dir" --no-save --no-audit --no-fund "$package" >/dev/null
package_dir="$work_dir/node_modules/$package"

/usr/bin/python3 - "$package_dir/files/$woff_name" "$root/resources/days_one.ttf" <<'PY'
import sys
from fontTools.ttLib import TTFont

font = TTFont(sys.argv[1], recalcTimestamp=False)  # keep the output reproducible
font.flavor = None  # plain sfnt instead of WOFF
font.save(sys.argv[2], reorderTables=True)
PY

cp "$package_dir/LICENSE" "$root/resources/days_one_OFL.txt"
echo "Wrote $root/resources/days_one.ttf ($(stat -c %s "$root/resources/days_one.ttf") bytes)"
