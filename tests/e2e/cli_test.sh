#!/usr/bin/env bash
# The game binary as a player or a script starts it. Usage: cli_test.sh LONGSHOT_BINARY DATA_DIR SAVE_KEY_HEX
set -euo pipefail
game=$1
data=$2
key_hex=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A clean user folder reaches the lobby of stage 1 and saves.
"$game" --headless --seconds 5 --user-dir "$work/user" >"$work/out.txt" 2>&1 || fail "exit $? $(cat "$work/out.txt")"
grep -q 'Scene Scenes/Main loaded' "$work/user/longshot.log" || fail "no start-up line in the log"
grep -q '"name":"StageRecord","params":{"StageNo":"1","Step":"Lobby"}' "$work/user/events.jsonl" ||
    fail "no lobby StageRecord: $(cat "$work/user/events.jsonl")"
stored=$(sqlite3 "$work/user/prefs.sqlite3" "select value from prefs where key = 'GameData'")
[ -n "$stored" ] || fail "no GameData in the store"
plain=$(printf '%s' "$stored" | openssl enc -d -aes-256-cbc -K "$key_hex" -iv 00000000000000000000000000000000 -base64 -A)
[ "$plain" = '{"currentStageNo":1}' ] || fail "GameData decrypts to '$plain'"

# A damaged stage table: the run ends with a non-zero code and says why.
cp -r "$data" "$work/data"
printf 'No,Folder,Prefab,Time\nx,Downtown,Downtown_01,90\n' >"$work/data/Table/Table_Stage.csv"
set +e
"$game" --headless --seconds 5 --user-dir "$work/user2" --data-dir "$work/data" >"$work/out2.txt" 2>&1
code=$?
set -e
[ "$code" -ne 0 ] || fail "a damaged table exited 0"
grep -q 'Game data is damaged' "$work/out2.txt" || fail "no message: $(cat "$work/out2.txt")"
# The marksman on purpose shoots a civilian: one record, the stage failed, the report written whole.
"$game" --headless --autoplay civilian --autoplay-stages 1 --autoplay-report "$work/report.json" \
    --user-dir "$work/user3" >"$work/out3.txt" 2>&1 || fail "autoplay exit $? $(cat "$work/out3.txt")"
grep -q '"result": "failed"' "$work/report.json" || fail "report: $(cat "$work/report.json")"
grep -q '"reason": "CIVILIAN KILLED"' "$work/report.json" || fail "report: $(cat "$work/report.json")"
[ "$(grep -c '"stage"' "$work/report.json")" -eq 1 ] || fail "not one record: $(cat "$work/report.json")"
# The bullet camera's moment: the marksman's first shot on stage 1 is at its last target, and the run
# ends while the camera follows that bullet, long before the time limit. In a sanitizer build this run
# skips the leak check: the GL driver that drew the screenshot is unloaded at exit, and what it keeps for
# the process's life then shows as leaks of an unknown module that no suppression can name.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$game" --headless --autoplay clear --screenshot "$work/bullet.png" --screenshot-bullet-camera 0.5 \
    --seconds 60 --user-dir "$work/user4" >"$work/out4.txt" 2>&1 || fail "bullet camera exit $? $(cat "$work/out4.txt")"
[ -s "$work/bullet.png" ] || fail "no bullet-camera screenshot: $(cat "$work/out4.txt")"
grep -Eq 'Stopping after [0-9]+ frames, [1-9]\.[0-9]+ s of game time' "$work/out4.txt" ||
    fail "not stopped in the bullet camera: $(grep Stopping "$work/out4.txt")"
echo "cli: 4 passed, 0 failed"
