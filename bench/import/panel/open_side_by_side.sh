#!/usr/bin/env bash
# Opening a large DXF drawing side by side with two converters: alternating
# runs of `jorvak-probe --open FILE`, GDAL's `ogr2ogr -f CSV` and ezdxf's
# `readfile` on the same file, with the probe's bare start for reference.
# Needs python3, gdal-bin and python3-ezdxf (a developer machine; CI needs
# none of them).
#
#   bench/import/panel/open_side_by_side.sh PROBE [ENTITIES] [ROUNDS]
#
# The file is made once under /tmp: an R2000 DXF of ENTITIES (200 000)
# lines, circles, arcs and texts on ten layers, numbers to 15 digits.
set -euo pipefail
probe=$1 entities=${2:-200000} rounds=${3:-7}
python=${PYTHON:-python3}  # the Python that has ezdxf
file=/tmp/jorvak_side_by_side_${entities}.dxf
if [[ ! -s $file ]]; then
  "$python" - "$entities" "$file" <<'PY'
import random, sys
n = int(sys.argv[1]); out = open(sys.argv[2], 'w'); w = out.write
def g(c, v): w(f"{c}\n{v}\n")
def r(c, v): w(f"{c}\n{v:.15g}\n")
g(0, "SECTION"); g(2, "HEADER"); g(9, "$ACADVER"); g(1, "AC1015"); g(9, "$EXTMIN"); r(10, 0); r(20, 0); g(0, "ENDSEC")
g(0, "SECTION"); g(2, "TABLES"); g(0, "TABLE"); g(2, "LAYER")
for k in range(10):
    g(0, "LAYER"); g(100, "AcDbSymbolTableRecord"); g(100, "AcDbLayerTableRecord"); g(2, f"LAYER{k}")
    g(70, 0); g(62, 1 + k); g(6, "CONTINUOUS")
g(0, "ENDTAB"); g(0, "ENDSEC"); g(0, "SECTION"); g(2, "ENTITIES")
rnd = random.Random(11)
for i in range(n):
    x, y, kind = rnd.uniform(0, 10000), rnd.uniform(0, 10000), i % 4
    g(0, ["LINE", "CIRCLE", "ARC", "TEXT"][kind]); w(f"5\n{0x100 + i:x}\n"); g(100, "AcDbEntity")
    g(8, f"LAYER{i % 10}"); g(100, ["AcDbLine", "AcDbCircle", "AcDbCircle", "AcDbText"][kind])
    r(10, x); r(20, y); r(30, 0)
    if kind == 0: r(11, x + rnd.uniform(-20, 20)); r(21, y + rnd.uniform(-20, 20)); r(31, 0)
    elif kind == 1: r(40, rnd.uniform(0.5, 20))
    elif kind == 2: r(40, rnd.uniform(0.5, 20)); g(100, "AcDbArc"); r(50, rnd.uniform(0, 360)); r(51, rnd.uniform(0, 360))
    else: r(40, 2.5); g(1, f"P{i}"); g(100, "AcDbText")
g(0, "ENDSEC"); g(0, "EOF")
PY
fi
echo "file: $file ($(stat -c %s "$file") bytes)"
export QT_QPA_PLATFORM=offscreen
seconds() { local s e; s=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; e=$(date +%s.%N); echo "$e - $s" | bc; }
csv=$(mktemp -d)
trap 'rm -rf "$csv"' EXIT
for i in $(seq "$rounds"); do
  open=$(seconds "$probe" --open "$file")
  start=$(seconds "$probe")
  rm -rf "$csv/out"
  ogr=$(seconds ogr2ogr -f CSV "$csv/out" "$file")
  ezdxf=$(seconds "$python" -c 'import ezdxf, sys; ezdxf.readfile(sys.argv[1])' "$file")
  echo "round $i: probe --open $open s, probe start $start s, ogr2ogr $ogr s, ezdxf $ezdxf s"
done
