#!/bin/bash
# Two engines writing one shared table at once: another engine's driver
# (same command line as dbf_driver) makes SHARED.DBF with its three indexes
# and appends N records; while it does, dbf_driver appends N more to the same
# files. Then dbf_driver checks the table exclusively (2N records, indexes
# whole, every memo of its own record) and the other driver seeks every
# record's key in the index both wrote. A benchmark tool: nothing builds or
# tests with it.
#   usage: dbf_interop.sh OTHER_DRIVER [N]
set -eu
OTHER=$1; N=${2:-20000}
OURS=$(cd "$(dirname "$0")/../build/release/bench" && pwd)/dbf_driver
W=$(mktemp -d)
"$OTHER" append "$N" "$W" shared > "$W/other.out" &
pid=$!
# Joins once the other side has made its last index and begun appending.
for _ in $(seq 1 500); do
  if [ -s "$W/SHAREDNUM.NTX" ] && [ "$(stat -c %s "$W/SHARED.DBF")" -gt 4000 ]; then break; fi
  sleep 0.01
done
"$OURS" join "$N" "$W" > "$W/ours.out"
wait "$pid"
echo "other: $(cat "$W/other.out")"
echo "ours:  $(cat "$W/ours.out")"
"$OURS" verify $((2 * N)) "$W"
# The other engine finds every key of both writers (keys of the bench's IDs).
python3 - "$W" "$N" <<'PY'
import sys
w, n = sys.argv[1], int(sys.argv[2])
ids = ["K%08d" % ((i * 2654435761) % 100000000) for i in range(n)]
open(w + "/keys.txt", "w").write("\n".join(ids + ["J" + k[1:] for k in ids]) + "\n")
PY
mkdir -p "$W/seek"
ln -s "$W/SHARED.DBF" "$W/seek/BENCH.DBF"; ln -s "$W/SHARED.DBT" "$W/seek/BENCH.DBT"; ln -s "$W/SHAREDID.NTX" "$W/seek/BENCHID.NTX"
echo "other seeks: $("$OTHER" seek $((2 * N)) "$W/seek" "$W/keys.txt")"
rm -rf "$W"
