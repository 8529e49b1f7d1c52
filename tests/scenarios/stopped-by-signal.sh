#!/bin/sh
# Usage: stopped-by-signal.sh DRIVER
# Told to stop by SIGTERM in the middle of random play, the driver ends within seconds as a failed run does,
# names the signal, and leaves no temporary folder behind.
set -eu
drive=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf 'start\nprint window\nmonkey 1000000\n' >"$out/script.drive"
TMPDIR=$out "$drive" "$out/script.drive" >"$out/said" 2>&1 &
pid=$!
# The game plays once the window line is printed.
tries=0
until grep -q '^\[' "$out/said"; do
    tries=$((tries + 1))
    [ $tries -lt 1200 ] || { kill -KILL $pid; echo "the game did not start"; exit 1; }
    sleep 0.1
done
kill -TERM $pid
tries=0
while kill -0 $pid 2>/dev/null; do
    tries=$((tries + 1))
    [ $tries -lt 300 ] || { kill -KILL $pid; echo "SIGTERM did not stop the driver"; exit 1; }
    sleep 0.1
done
status=0
wait $pid || status=$?
[ $status -eq 1 ] || { echo "the driver ended with $status"; cat "$out/said"; exit 1; }
grep -q "stopped by signal 15" "$out/said" || { echo "the driver did not name the signal"; exit 1; }
left=$(find "$out" -mindepth 1 -maxdepth 1 -type d | wc -l)
[ "$left" -eq 0 ] || { echo "the driver left $left folders behind"; exit 1; }
