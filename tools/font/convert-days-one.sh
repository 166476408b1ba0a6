#!/usr/bin/env bash
# Rebuilds resources/days_one.ttf and its licence from the Days One web font
# package on npm. Run once by hand when the font is to be refreshed; the build
# only embeds the committed TrueType file.
#
# The package splits the font into a Latin and a Cyrillic subset. Both keep the
# full font's glyph order and blank the glyphs they leave out, so the two are
# joined glyph by glyph: each glyph comes from the subset that has its outline.
#
# Needs npm and Debian's python3-fonttools (WOFF 1.0 needs only zlib).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
package="@fontsource/days-one"

work_dir="$(mktemp -d)"
trap 'rm -rf "$work_dir"' EXIT

npm install --prefix "$work_dir" --no-save --no-audit --no-fund "$package" >/dev/null
package_dir="$work_dir/node_modules/$package"

/usr/bin/python3 - "$package_dir/files/days-one-latin-400-normal.woff" \
                   "$package_dir/files/days-one-cyrillic-400-normal.woff" \
                   "$root/resources/days_one.ttf" <<'PY'
import sys
from fontTools.ttLib import TTFont

base_path, extra_path, out_path = sys.argv[1:4]
base = TTFont(base_path, recalcTimestamp=False)  # keep the output reproducible
extra = TTFont(extra_path)

base_order = base.getGlyphOrder()
extra_order = extra.getGlyphOrder()
base_glyf, extra_glyf = base["glyf"], extra["glyf"]

def has_outline(glyf, name):
    return glyf[name].numberOfContours != 0

# Per glyph index, the subset the glyph is taken from.
from_extra = [i < len(extra_order)
              and not has_outline(base_glyf, base_order[i])
              and has_outline(extra_glyf, extra_order[i])
              for i in range(len(base_order))]
merged_order = [extra_order[i] if from_extra[i] else base_order[i] for i in range(len(base_order))]
extra_to_merged = {extra_order[i]: merged_order[i] for i in range(min(len(extra_order), len(merged_order)))}
base_to_merged = dict(zip(base_order, merged_order))

# Read under the old glyph names, before the glyph order changes.
mapping = {cp: base_to_merged[name] for cp, name in base.getBestCmap().items()}
for cp, name in extra.getBestCmap().items():
    mapping.setdefault(cp, extra_to_merged[name])
# Both subsets carry the whole kerning table under their own glyph names.
kerning = [{(base_to_merged[a], base_to_merged[b]): value for (a, b), value in table.kernTable.items()}
           for table in base["kern"].kernTables]

glyphs, metrics = {}, {}
for i, name in enumerate(merged_order):
    source = extra if from_extra[i] else base
    source_name = extra_order[i] if from_extra[i] else base_order[i]
    glyph = source["glyf"][source_name]
    if glyph.isComposite():
        for component in glyph.components:
            component.glyphName = (extra_to_merged if from_extra[i] else base_to_merged)[component.glyphName]
    glyphs[name] = glyph
    metrics[name] = source["hmtx"][source_name]

base.setGlyphOrder(merged_order)
base_glyf.glyphOrder = merged_order
base_glyf.glyphs = glyphs
base["hmtx"].metrics = metrics
base["maxp"].numGlyphs = len(merged_order)
if "post" in base:
    base["post"].extraNames = []
    base["post"].mapping = {}

for kern_table, pairs in zip(base["kern"].kernTables, kerning):
    kern_table.kernTable = pairs
for table in base["cmap"].tables:
    if table.isUnicode():
        table.cmap = {cp: name for cp, name in mapping.items() if table.format != 4 or cp <= 0xFFFF}

os2, extra_os2 = base["OS/2"], extra["OS/2"]
for field in ("ulUnicodeRange1", "ulUnicodeRange2", "ulUnicodeRange3", "ulUnicodeRange4"):
    setattr(os2, field, getattr(os2, field) | getattr(extra_os2, field))
os2.usFirstCharIndex = min(min(mapping), 0xFFFF)
os2.usLastCharIndex = min(max(mapping), 0xFFFF)

base.flavor = None  # plain sfnt instead of WOFF
base.save(out_path, reorderTables=True)
PY

cp "$package_dir/LICENSE" "$root/resources/days_one_OFL.txt"
echo "Wrote $root/resources/days_one.ttf ($(stat -c %s "$root/resources/days_one.ttf") bytes)"
