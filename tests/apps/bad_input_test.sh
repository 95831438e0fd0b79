#!/usr/bin/env bash
# Hostile input through the headless player: every bad store, recording, level file and
# argument gets its clear error (exit 2 where the player cannot go on), nothing the player
# cannot read is lost or replaced, and nothing hangs.
set -euo pipefail
sim=$(realpath "$1")
data=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL [$name]: $*" >&2; failures=$((failures + 1)); }
field() { python3 -c "import json,sys; print(json.loads(sys.argv[1])[sys.argv[2]])" "$1" "$2"; }

# A copy of the data folder with one level file changed by a Python expression on `d`.
level07() {
  rm -rf "$work/data" && cp -r "$data" "$work/data"
  python3 - "$work/data/levels/level07.json" "$1" <<'PY'
import json, sys
p, change = sys.argv[1], sys.argv[2]
d = json.load(open(p))
exec(change)
open(p, "w").write(d if isinstance(d, str) else json.dumps(d))
PY
}
gate='d["items"][0] = {"prefab": "addGate", "z": 20, "set": {"AddPlayers.spawnPlayers": V}}'

# A device needs root to make; without root the row falls back to a FIFO.
# name | setup (shell, in the work folder) | arguments | exit code | stderr holds | check afterwards
cases=(
  "store number too large|printf '{\"level\": 1e400}' > p.json|--store p.json --level 1|0|the number 1e400 at line 1, column 11 is too large|[ \"\$(cat p.json.damaged-1)\" = '{\"level\": 1e400}' ]"
  "store key twice|printf '{\"level\": 7, \"level\": 3}' > p.json|--store p.json --max-seconds 1|0|keys given twice \"level\" (the last is kept)|[ -f p.json.damaged-1 ]"
  "store a folder|mkdir p.json|--store p.json --level 2|0|p.json is a folder, not a file; it is left as it is|[ -d p.json ]"
  "store a FIFO|mkfifo p.json|--store p.json --level 2|0|p.json is a FIFO, not a file; it is left as it is|[ -p p.json ]"
  "store a device|if ! mknod p.json c 1 3 2>/dev/null; then mkfifo p.json; fi|--store p.json --level 2|0|not a file; it is left as it is|[ -c p.json -o -p p.json ]"
  "store too large|python3 -c \"print('{\\\"level\\\": 7}' + ' ' * 2000000)\" > p.json; cp p.json orig|--store p.json --level 2|0|more than the 1048576 it may hold; it is left as it is|cmp -s p.json orig"
  "store through a link|mkdir real; echo '{\"level\": 5}' > real/p.json; ln -s real/p.json p.json|--store p.json --max-seconds 1|0||[ -L p.json ] && grep -q '\"level\": 5' real/p.json && grep -q '\"LevelId\"' real/p.json"
  "store temp of a gone save|echo '{}' > p.json; (exit 0) & wait \$!; echo \$! > gone; echo '{' > p.json.tmp-\$(cat gone)|--store p.json --max-seconds 1|0||[ ! -e p.json.tmp-\$(cat gone) ] && [ -z \"\$(ls | grep tmp-)\" ]"
  "store level at the top|echo '{\"level\": 2147483647}' > p.json|--store p.json --autoplay|0||o=\$(cat out); [ \"\$(field \"\$o\" outcome)\" = won ] && [ \"\$(field \"\$o\" level)\" = 2147483647 ] && [ \"\$(field \"\$o\" nextLevel)\" = 2147483647 ]"
  "store level negative|echo '{\"level\": -5}' > p.json|--store p.json --autoplay|0||o=\$(cat out); [ \"\$(field \"\$o\" outcome)\" != timeout ] && [ \"\$(field \"\$o\" level)\" = -5 ]"
  "input number too large|echo '[{\"t\":0,\"phase\":\"down\",\"x\":1e400,\"y\":0}]' > in.json|--level 1 --input in.json|2|in.json: the number 1e400 at line 1, column 28 is too large|"
  "input beyond float|echo '[{\"t\":0,\"phase\":\"down\",\"x\":1e39,\"y\":0}]' > in.json|--level 1 --input in.json|2|in.json: event 0: \"x\" and \"y\" must be pixels from -100000 to 100000|"
  "input a folder|mkdir in.json|--level 1 --input in.json|2|in.json: is a folder, not a file|"
  "input a FIFO|mkfifo in.json|--level 1 --input in.json|2|in.json: is a FIFO, not a file|"
  "input missing||--level 1 --input nothing.json|2|nothing.json: cannot be opened (No such file or directory)|"
  "level number too large|level07 'd = json.dumps(d).replace(\"\\\"length\\\": \", \"\\\"length\\\": 1e400, \\\"x\\\": \", 1)'|--level 1|2|level07.json: the number 1e400 at line 1, column|"
  "level camera beyond float|level07 'd[\"cameraOffset\"] = [1e39, 0, 0]'|--level 1|2|level07.json: field \"cameraOffset\" [0] is 1e+39, outside -100 to 100|"
  "level spawn 10000|level07 '${gate/V/10000}'|--level 1|2|level07.json: entry 0 (addGate): override \"AddPlayers.spawnPlayers\": 10000 is outside 0 to 100|"
  "level spawn 100000000|level07 '${gate/V/100000000}'|--level 1|2|override \"AddPlayers.spawnPlayers\": 100000000 is outside 0 to 100|"
  "level spawn negative|level07 '${gate/V/-1000}'|--level 1|2|override \"AddPlayers.spawnPlayers\": -1000 is outside 0 to 100|"
  "level spawn uint64 max|level07 '${gate/V/18446744073709551615}'|--level 1|2|AddPlayers field \"spawnPlayers\" is 18446744073709551615, out of the 32-bit integer range|"
  "level squad start uint64 max|level07 'd[\"squadStart\"] = 18446744073709551615'|--level 1|2|field \"squadStart\" is 18446744073709551615, outside 1 to 500|"
  "level 2000 hurdles|level07 'd[\"items\"] = [{\"prefab\": \"hurdle\", \"z\": 50}] * 2000'|--level 1|2|level07.json: field \"items\" holds 2000 entries, more than the 400 a level may place|"
  "level field twice|level07 'd = json.dumps(d).replace(\"{\", \"{\\\"speed\\\": 5, \\\"speed\\\": 6, \", 1)'|--level 1|2|level07.json: the field \"speed\" is given twice|"
  "level a folder|level07 'pass'; rm \"\$work/data/levels/level07.json\"; mkdir \"\$work/data/levels/level07.json\"|--level 1|2|level07.json: is a folder, not a file|"
  "level with a space|| --level \" 5\"|2|--level takes a level from 1 to 20|"
  "level with a plus||--level +5|2|--level takes a level from 1 to 20|"
  "soak of no levels||--soak 0|2|--soak takes a number of levels from 1 to 100000|"
  "soak of two levels||--soak 2 --level 1 --no-ads|0||[ \"\$(grep -c '\"residentKiB\"' out)\" = 2 ] && grep -q '\"run\": 2, \"level\": 2' out"
  "seed beyond range||--seed 99999999999999999999|2|--seed takes a non-negative integer|"
)

for row in "${cases[@]}"; do
  IFS='|' read -r name setup args code message check <<<"$row"
  rm -rf "$work/run" && mkdir "$work/run"
  if ! (cd "$work/run" && eval "$setup"); then
    fail "setup failed: $setup"
    continue
  fi
  dataDir="$data"
  [ -d "$work/data" ] && case "$setup" in level07*) dataDir="$work/data" ;; esac
  got=0
  (cd "$work/run" && eval "SQUADRUN_DATA=\"$dataDir\" timeout 120 \"$sim\" $args" >out 2>err) || got=$?
  if [ "$got" != "$code" ]; then
    fail "exit $got, not $code: $(head -c 400 "$work/run/err")"
  elif [ -n "$message" ] && ! grep -qF -- "$message" "$work/run/err"; then
    fail "stderr lacks '$message': $(head -c 400 "$work/run/err")"
  elif [ -n "$check" ] && ! (cd "$work/run" && eval "$check"); then
    fail "check failed: $check (out: $(cat "$work/run/out"), err: $(head -c 300 "$work/run/err"))"
  fi
  if grep -q "terminate called\|runtime error\|AddressSanitizer" "$work/run/err"; then fail "aborted: $(cat "$work/run/err")"; fi
  rm -rf "$work/data"
done
[ "$failures" = 0 ] || { echo "bad input: $failures case(s) failed" >&2; exit 1; }
echo "bad input: all ${#cases[@]} cases passed"
