#!/usr/bin/env bash
# The headless player from the outside: its summary, progress kept in a store file between
# runs, replayed input, and a refusal to start on a broken level file.
set -euo pipefail
sim="$1"
data="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
field() { python3 -c "import json,sys; print(json.loads(sys.argv[1])[sys.argv[2]])" "$1" "$2"; }

# Two runs on one store: the second plays the level the first one advanced to.
out=$("$sim" --level 19 --store "$work/progress.json" --autoplay --no-ads)
[ "$(field "$out" outcome)" = won ] || fail "level 19 not won: $out"
[ "$(field "$out" nextLevel)" = 20 ] || fail "next level not 20: $out"
for key in level outcome remainingAgents stars levelCoins coins nextLevel frames simSeconds wallSeconds; do
  field "$out" "$key" >/dev/null || fail "summary lacks $key"
done
out=$("$sim" --store "$work/progress.json" --autoplay --no-ads)
[ "$(field "$out" level)" = 20 ] || fail "the stored level was not played: $out"
[ "$(field "$out" nextLevel)" = 1 ] || fail "level 20 does not wrap to 1: $out"

# Same seed and input: the same run.
a=$("$sim" --level 4 --seed 3 --autoplay | python3 -c "import json,sys; d=json.load(sys.stdin); d.pop('wallSeconds'); print(d)")
b=$("$sim" --level 4 --seed 3 --autoplay | python3 -c "import json,sys; d=json.load(sys.stdin); d.pop('wallSeconds'); print(d)")
[ "$a" = "$b" ] || fail "runs differ for one seed: $a vs $b"

# Level 3 needs its switch pad on the right: a player who never steers loses, and a recorded
# drag to the right (120 px, 4 m), replayed, wins.
out=$("$sim" --level 3)
[ "$(field "$out" outcome)" = lost ] || fail "level 3 won without steering: $out"
python3 -c "
import json
ev = [{'t': 0.5, 'phase': 'down', 'x': 225, 'y': 300}]
ev += [{'t': 0.5 + i / 60, 'phase': 'move', 'x': 225 + 4 * i, 'y': 300} for i in range(1, 31)]
ev.append({'t': 1.1, 'phase': 'up', 'x': 345, 'y': 300})
print(json.dumps(ev))" > "$work/input.json"
out=$("$sim" --level 3 --input "$work/input.json")
[ "$(field "$out" outcome)" = won ] || fail "the replayed drag did not steer onto the pad: $out"
echo '[{"t": 1, "phase": "sideways", "x": 1, "y": 1}]' > "$work/bad-input.json"
if "$sim" --level 3 --input "$work/bad-input.json" 2>"$work/err"; then fail "bad input accepted"; fi
grep -q 'event 0: "phase" is "sideways"' "$work/err" || fail "bad input message: $(cat "$work/err")"

# A broken level file: the game refuses to start and names the file, entry and field.
cp -r "$data" "$work/data"
python3 - "$work/data/levels/level07.json" <<'PY'
import json, sys
p = sys.argv[1]
d = json.load(open(p))
d["items"][1]["z"] = "soon"
json.dump(d, open(p, "w"))
PY
if SQUADRUN_DATA="$work/data" "$sim" --level 1 2>"$work/err" >/dev/null; then fail "started with a broken level"; fi
grep -q 'level07.json: entry 1' "$work/err" || fail "message does not name the entry: $(cat "$work/err")"
grep -q '"z" must be a number' "$work/err" || fail "message does not name the field: $(cat "$work/err")"

if "$sim" --level 21 2>/dev/null; then fail "level 21 accepted"; fi
echo "sim cli: all checks passed"
