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
# -DNDEBUG", target jorvak-probe). The DXF is made once under /tmp by
# tools/make-big-dxf: ENTITIES (200 000) lines, circles, arcs and texts on
# ten layers, numbers to 15 digits. DWG defaults to
# ../shared/testdata/dwg/generated/mixed_200k_r2000.dwg beside the clone.
# PYTHON names the Python that has ezdxf (/usr/bin/python3 on Debian).
# Figures of a busy machine are not worth quoting.
set -euo pipefail
probe=$1 entities=${2:-200000} rounds=${3:-5}
here=$(cd "$(dirname "$0")/../../.." && pwd)
dwg=${4:-$here/../shared/testdata/dwg/generated/mixed_200k_r2000.dwg}
python=${PYTHON:-/usr/bin/python3}
file=/tmp/jorvak_side_by_side_${entities}.dxf
[[ -s $file ]] || "$python" "$here/tools/make-big-dxf" "$entities" "$file"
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
