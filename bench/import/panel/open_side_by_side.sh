#!/usr/bin/env bash
# Opening large drawings side by side with independent readers, as whole
# processes: `jorvak-probe --open FILE` (File > Open) on a 200 000-entity
# R2000 DXF against GDAL's `ogr2ogr -f CSV` and ezdxf's `readfile`, and on
# the 200 000-entity DWG of the test data against LibreDWG's `dwgread`, with
# the probe's bare start for reference. The runs alternate program by
# program; the medians of wall time and peak memory and the ratios of the
# medians are printed. A program that is not installed is named and left
# out (CI needs none of them).
#
#   bench/import/panel/open_side_by_side.sh PROBE [ENTITIES] [ROUNDS] [DWG]
#
# PROBE is an -O2 build's jorvak-probe (a build dir configured with
# -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g
# -DNDEBUG", target jorvak-probe). The DXF is made once under /tmp: ENTITIES
# (200 000) lines, circles, arcs and texts on ten layers, numbers to 15
# digits. DWG defaults to ../shared/testdata/dwg/generated/mixed_200k_r2000.dwg
# beside the clone. PYTHON names the Python that has ezdxf (/usr/bin/python3
# on Debian). Figures of a busy machine are not worth quoting.
set -euo pipefail
probe=$1 entities=${2:-200000} rounds=${3:-5}
here=$(cd "$(dirname "$0")/../../.." && pwd)
dwg=${4:-$here/../shared/testdata/dwg/generated/mixed_200k_r2000.dwg}
python=${PYTHON:-/usr/bin/python3}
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
echo "DXF: $file ($(stat -c %s "$file") bytes)"
echo "DWG: $dwg ($(stat -c %s "$dwg" 2>/dev/null || echo missing) bytes)"
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name, then the command; each run appends "seconds kilobytes" to its file.
declare -a names=() commands=()
add() { names+=("$1"); commands+=("$2"); }
add "probe start" "$(printf '%q' "$probe")"
add "probe --open DXF" "$(printf '%q --open %q' "$probe" "$file")"
if command -v ogr2ogr >/dev/null; then
  add "ogr2ogr -f CSV" "rm -rf $work/csv; ogr2ogr -f CSV $work/csv $(printf '%q' "$file")"
else
  echo "missing: ogr2ogr (gdal-bin)"
fi
if "$python" -c 'import ezdxf' 2>/dev/null; then
  add "ezdxf readfile" "$(printf '%q' "$python") -c 'import ezdxf, sys; ezdxf.readfile(sys.argv[1])' $(printf '%q' "$file")"
else
  echo "missing: ezdxf (python3-ezdxf; set PYTHON)"
fi
if [[ -s $dwg ]]; then
  add "probe --open DWG" "$(printf '%q --open %q' "$probe" "$dwg")"
  if command -v dwgread >/dev/null; then
    add "dwgread" "dwgread $(printf '%q' "$dwg")"
  else
    echo "missing: dwgread (LibreDWG)"
  fi
else
  echo "missing: the DWG test file"
fi

for round in $(seq "$rounds"); do
  for i in "${!names[@]}"; do
    /usr/bin/time -f '%e %M' -o "$work/run" sh -c "${commands[$i]} >/dev/null 2>&1" || true
    tail -n 1 "$work/run" >>"$work/$i"
  done
  echo "round $round of $rounds done"
done

for i in "${!names[@]}"; do echo "${names[$i]}"; cat "$work/$i"; echo; done | "$python" -c '
import statistics, sys
blocks = [b.split("\n") for b in sys.stdin.read().strip().split("\n\n")]
med = {}
for b in blocks:
    runs = [tuple(map(float, l.split())) for l in b[1:] if l.strip()]
    med[b[0]] = (statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs) / 1024, len(runs))
print("%-20s %9s %8s  runs" % ("program", "median s", "peak MB"))
for name, (s, mb, n) in med.items():
    print(f"{name:20} {s:9.3f} {mb:8.1f}  {n}")
def ratio(a, b, aim):
    if a in med and b in med and med[b][0] > 0:
        print(f"{a} / {b}: {med[a][0] / med[b][0]:.2f} (aim: at most {aim})")
ratio("probe --open DXF", "ogr2ogr -f CSV", "0.40")
ratio("probe --open DXF", "ezdxf readfile", "0.067")
ratio("probe --open DWG", "dwgread", "0.60")
'
