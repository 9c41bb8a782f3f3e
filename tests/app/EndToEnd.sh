#!/usr/bin/env bash
# The real program as a user runs it, on a virtual display: a first start on a fresh data folder (which
# pre-calculates USDJPY), a whole test taken from the keyboard, a close and a second start; then a run
# killed after the 7th answer, whose next start resumes at session 8 with the 7 answers kept.
# Usage: EndToEnd.sh PROGRAM_DIR   (run under xvfb-run; needs xdotool and the demo history)
set -euo pipefail
program_dir="$1"
work="$(mktemp -d)"
trap 'pkill -9 -f "$program_dir/quorvane\$" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" QUORVANE_DIALOG_ECHO=1 QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
user="$XDG_DATA_HOME/dellmoor/quorvane/user"
pid=""

fail() {
    echo "FAIL: $*"
    if xdotool getdisplaygeometry >/dev/null 2>&1; then echo "  display $DISPLAY answers"; else echo "  display $DISPLAY does not answer"; fi
    [ -f "$work/log" ] && sed 's/^/  log: /' "$work/log"
    exit 1
}
# Waits up to $2 seconds (default 30) for the command in $1 to succeed.
wait_for() {
    local limit=$(( ${2:-30} * 10 ))
    for ((i = 0; i < limit; i++)); do
        if eval "$1" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}
window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
# Answered sessions of the last test in score.txt (the answer is the 8th of a session's 9 fields; 3 = none).
answered() {
    [ -f "$user/score.txt" ] || { echo 0; return; }
    tail -n 1 "$user/score.txt" | tr -d '\r' | awk -F, '{ n = 0; for (s = 0; s < 20; s++) if ($(4 + 9 * s + 8) != 3) n++; print n }'
}
starts=0
start() {
    starts=$((starts + 1))
    echo "-- start $starts" >>"$work/log"
    "$program_dir/quorvane" >>"$work/log" 2>&1 &
    pid=$!
    wait_for '[ -n "$(window "^Quorvane$")" ] || ! kill -0 '"$pid" 120 || fail "the main window did not appear"
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its main window appeared"
}
# Types a key into a window (the main window unless named).
key() {
    local w
    w="$(window "${2:-^Quorvane$}")"
    [ -n "$w" ] || fail "no window ${2:-Quorvane} for key $1"
    xdotool windowfocus --sync "$w" key "$1"
}
# Starts a test with Enter, again while the window is still preparing (the first showing runs after it
# appears).
start_test() {
    for ((try = 0; try < 20; try++)); do
        key Return
        if wait_for '[ -n "$(window "^Session 1( |$)")" ]' 3; then return 0; fi
    done
    fail "START from the keyboard showed no question"
}
answer_until() {
    local n
    for ((n = $(answered) + 1; n <= $1; n++)); do
        local k=$(( n % 3 + 1 ))
        if (( n % 2 )); then key "$k"; else key "$k" "^Session "; fi
        wait_for '[ "$(answered)" -ge '"$n"' ]' 20 || fail "answer $n did not reach score.txt"
        if (( n < 20 && n < $1 )); then
            key space
            wait_for '[ -n "$(window "^Session '"$((n + 1))"'( |$)")" ]' 20 || fail "session $((n + 1)) did not appear"
        fi
    done
}
quit() {
    key ctrl+q
    wait_for '! kill -0 '"$pid" 30 || fail "the program did not end on Ctrl+Q"
}

# First start: USDJPY is pre-calculated, then the START page waits.
start
wait_for 'grep -q "USDJPYの事前計算が正常に終了しました" "$work/log"' 300 || fail "no pre-calculation at the first start"
[ -f "$XDG_DATA_HOME/dellmoor/quorvane/ohlc/USDJPY.finished" ] || fail "USDJPY has no marker"
start_test
answer_until 20
key space
wait_for '[ -n "$(window "^Score Board")" ]' 20 || fail "the score board did not open after the 20th answer"
[ -z "$(window "^Session ")" ] || fail "the chart window is still shown after the test"
quit
grep -q "^pairComboIndex=4" "$user/config.txt" || fail "config.txt lacks the pair"
grep -q "^lineChartSetupListString=" "$user/config.txt" || fail "config.txt lacks the line setup"
[ "$(answered)" -eq 20 ] || fail "score.txt does not hold the 20 answers"

# Second start: no pre-calculation, the START page.
lines_before=$(grep -c "事前計算が正常に終了" "$work/log")
start
sleep 1
[ "$(grep -c "事前計算が正常に終了" "$work/log")" -eq "$lines_before" ] || fail "pre-calculated again"
[ -z "$(window "^Session ")" ] || fail "a finished test was resumed"
start_test
answer_until 7
kill -9 "$pid"
wait "$pid" 2>/dev/null || true

# After the kill: session 8 is resumed and the 7 answers are kept.
[ "$(answered)" -eq 7 ] || fail "the 7 answers were not kept"
start
wait_for '[ -n "$(window "^Session 8( |$)")" ]' 30 || fail "session 8 was not resumed"
quit
[ "$(wc -l < "$user/score.txt")" -eq 2 ] || fail "score.txt should hold two tests"
echo "end to end: 1 passed, 0 failed"
