#!/usr/bin/env bash
# The real program as a user runs it, on a virtual display: a first start on a fresh data folder (which
# pre-calculates USDJPY), a whole test taken from the keyboard, a close and a second start; then a run
# killed after the 7th answer, whose next start resumes at session 8 with the 7 answers kept; and a replay
# killed with a position open, whose next start brings the position back with the bars it had shown.
# With --window-manager, openbox runs on the display as on a user's desktop, and the run also checks what
# only a window manager shows: places that come back exactly over ten starts, windows the user cannot
# close, the main window above the others and of a fixed size, exact titles, a doubled Enter after the
# last answer, the quit signals, a second start, and leftover temporary files.
# With --english the desktop asks for English and the run reads the program's English texts.
# Usage: EndToEnd.sh PROGRAM_DIR [--window-manager] [--english]   (under xvfb-run; needs xdotool and the demo
# history)
set -euo pipefail
program_dir="$1"
with_wm=0
english=0
for option in "${@:2}"; do
    case "$option" in
        --window-manager) with_wm=1 ;;
        --english) english=1 ;;
    esac
done
# The texts the run reads, in the language the desktop asks for.
if [ "$english" = 1 ]; then
    desktop_language=en
    said_usdjpy_done="USDJPY was pre-calculated"
    said_done="was pre-calculated" said_running="Quorvane is already running" said_cancelled="cancelled"
    lines_title="Indicator lines" import_title="Import history" files_title="Choose history files"
    question="Question" replay_question="Replay: question"
else
    desktop_language=ja
    said_usdjpy_done="USDJPYの事前計算が正常に終了しました"
    said_done="事前計算が正常に終了" said_running="すでに起動されています" said_cancelled="取り消しました"
    lines_title="チャートの追加と削除" import_title="履歴の読み込み" files_title="履歴のファイルを選ぶ"
    question="Session" replay_question="リプレイ  Session"
fi
work="$(mktemp -d)"
wm_pid=""
trap 'pkill -9 -f "$program_dir/quorvane\$" 2>/dev/null || true; [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" QUORVANE_DIALOG_ECHO=1 QT_QPA_PLATFORM=xcb
export LANGUAGE="$desktop_language"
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
    # A replay resumed at the start names itself in the title: "Quorvane — リプレイ".
    wait_for '[ -n "$(window "^Quorvane( — .+)?$")" ] || ! kill -0 '"$pid" 120 || fail "the main window did not appear"
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its main window appeared"
}
# Types a key. Under a window manager, as a user types: to whatever window has the focus. Bare, into a
# window (the main window unless named), as nothing else gives a window the focus.
key() {
    if [ "$with_wm" = 1 ]; then
        xdotool key "$1"
        return
    fi
    local w
    w="$(window "${2:-^Quorvane$}")"
    [ -n "$w" ] || fail "no window ${2:-Quorvane} for key $1"
    xdotool windowfocus --sync "$w" key "$1"
}
# Under a window manager, the main window has the focus (the chart and lines windows never take it).
main_has_focus() {
    [ "$with_wm" = 1 ] || return 0
    sleep 0.3
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$(window "^Quorvane$")" ] ||
        fail "after $1 the focus is on '$(xdotool getactivewindow getwindowname 2>/dev/null)', not the main window"
}
# START by the mouse: a click on the main window's START button.
click_start() {
    local w
    w="$(window "^Quorvane$")"
    xdotool mousemove --window "$w" 486 56 click 1
}
# Starts a test with Enter, again while the window is still preparing (the first showing runs after it
# appears).
tests_saved() { [ -f "$user/score.txt" ] && wc -l <"$user/score.txt" || echo 0; }
start_test() {
    local before
    before=$(tests_saved)
    for ((try = 0; try < 20; try++)); do
        if [ "${1:-}" = click ]; then click_start; else key Return; fi
        if wait_for '[ -n "$(window "^$question 1$")" ]' 3; then
            # The new test reaches score.txt on the writer's thread, just after its first page.
            wait_for '[ "$(tests_saved)" -gt '"$before"' ]' 20 || fail "the new test did not reach score.txt"
            return 0
        fi
    done
    fail "START from the keyboard showed no question"
}
# Types key $1, as a user does who has looked at the page for a moment, until the command in $2 succeeds (up
# to 5 s a try, 6 tries), into window $3 when bare. A key pressed before the page it acts on was painted, or
# too soon after to be a reaction to it, is dropped by the program: a user who sees nothing happen presses
# again. Only keys a second press cannot overdo are typed so.
press() {
    for ((try = 0; try < 6; try++)); do
        sleep 0.3
        key "$1" "${3:-}"
        if wait_for "$2" 5; then return 0; fi
    done
    return 1
}
answer_until() {
    local n
    for ((n = $(answered) + 1; n <= $1; n++)); do
        local k=$(( n % 3 + 1 ))
        local into="^Quorvane$"
        (( n % 2 )) || into="^$question "
        press "$k" '[ "$(answered)" -ge '"$n"' ]' "$into" || fail "answer $n did not reach score.txt"
        if (( n < 20 && n < $1 )); then
            press space '[ -n "$(window "^$question '"$((n + 1))"'$")" ]' || fail "session $((n + 1)) did not appear"
        fi
    done
}
quit() {
    key ctrl+q
    wait_for '! kill -0 '"$pid" 30 || fail "the program did not end on Ctrl+Q"
    wait "$pid" 2>/dev/null || true
}

# ---- What only a window manager shows ----
# A stored setting; before config.txt exists, the first start's place of the windows.
setting() {
    if [ -f "$user/config.txt" ]; then grep "^$1=" "$user/config.txt" | cut -d= -f2 | tr -d '\r'; return; fi
    case "$1" in mainYPos) echo 500 ;; chartWidth) echo 600 ;; chartHeight) echo 460 ;; hintXPos) echo 620 ;; *) echo 0 ;; esac
}
# The outer frame of a window, "x y w h": its inner geometry widened by the frame the manager drew.
frame_of() {
    local w="$1" l=0 r=0 t=0 b=0 ext ax ay ww hh
    ext="$(xprop -id "$w" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')"
    [ -n "$ext" ] && IFS=, read -r l r t b <<<"$ext"
    read -r ax ay ww hh < <(xwininfo -id "$w" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                                   /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
    echo "$((ax - l)) $((ay - t)) $((ww + l + r)) $((hh + t + b))"
}
# The frame of the named window is at the stored place (and size, for the chart).
frame_is_stored() {
    local w f
    w="$(window "$1")"
    [ -n "$w" ] || return 1
    f="$(frame_of "$w")"
    case "$2" in
        main) [ "$(cut -d' ' -f1-2 <<<"$f")" = "$(setting mainXPos) $(setting mainYPos)" ] ;;
        hint) [ "$(cut -d' ' -f1-2 <<<"$f")" = "$(setting hintXPos) $(setting hintYPos)" ] ;;
        chart) [ "$f" = "$(setting chartXPos) $(setting chartYPos) $(setting chartWidth) $(setting chartHeight)" ] ;;
    esac
}
stored_places() { sed -n '/^\[form\]/,$p' "$user/config.txt"; }
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
# Window $1 lies above window $2 in the manager's stacking order.
above() {
    local order
    order="$(stacking)"
    local a b
    a=$(tr ' ' '\n' <<<"$order" | grep -nix "$(printf '0x%x' "$1")" | cut -d: -f1)
    b=$(tr ' ' '\n' <<<"$order" | grep -nix "$(printf '0x%x' "$2")" | cut -d: -f1)
    [ -n "$a" ] && [ -n "$b" ] && [ "$a" -gt "$b" ]
}

if [ "$with_wm" = 1 ]; then
    openbox >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' 20 || fail "openbox did not start"
    # A save killed earlier left its temporary file: the next start removes it, and nothing else.
    mkdir -p "$user"
    echo partial >"$user/score.txt.tmp-99999999-0"
    echo mine >"$user/notes.txt"
fi

# First start: USDJPY is pre-calculated, then the START page waits.
start
wait_for 'grep -q "$said_usdjpy_done" "$work/log"' 300 || fail "no pre-calculation at the first start"
[ -f "$XDG_DATA_HOME/dellmoor/quorvane/ohlc/USDJPY.finished" ] || fail "USDJPY has no marker"
if [ "$with_wm" = 1 ]; then
    [ ! -e "$user/score.txt.tmp-99999999-0" ] || fail "a leftover temporary file was kept"
    [ -f "$user/notes.txt" ] || fail "a file of the user's was removed"
    main="$(window "^Quorvane$")"
    xprop -id "$main" WM_NORMAL_HINTS | grep -q "minimum size: 544 by" || fail "the main window is not 544 wide"
    hints="$(xprop -id "$main" WM_NORMAL_HINTS)"
    [ "$(sed -n 's/.*minimum size: //p' <<<"$hints")" = "$(sed -n 's/.*maximum size: //p' <<<"$hints")" ] ||
        fail "the main window can be resized: $hints"
    xprop -id "$main" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && fail "the main window can be maximised"
fi
start_test
main_has_focus "START by Enter"
if [ "$with_wm" = 1 ]; then
    chart="$(window "^$question 1$")"
    hint="$(window "^$lines_title$")"
    [ -n "$hint" ] || fail "the additional-lines window lacks its exact title"
    wait_for 'frame_is_stored "^$question 1$" chart' 5 || fail "the chart window's frame $(frame_of "$chart") is not where it is stored"
    main="$(window "^Quorvane$")"
    xdotool windowactivate --sync "$chart" >/dev/null 2>&1 || true
    sleep 0.3
    above "$main" "$chart" || fail "the main window is under the chart window: $(stacking)"
    above "$main" "$hint" || fail "the main window is under the additional-lines window: $(stacking)"
    # The user's close is refused: the chart stays for the test.
    wmctrl -c "$question 1"
    wmctrl -c "$lines_title"
    sleep 1
    [ -n "$(window "^$question 1$")" ] || fail "the chart window could be closed"
    [ -n "$(window "^$lines_title$")" ] || fail "the additional-lines window could be closed"
    # Neither has the manager's frame, whose close and maximise buttons would do nothing there...
    for w in "$chart" "$hint"; do
        ext="$(xprop -id "$w" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')"
        [ "$ext" = "0,0,0,0" ] || fail "window $w has a manager's frame: $ext"
    done
    # ...and the chart window's own title strip moves it (the place is stored, and checked at the resume).
    read -r cx cy _ < <(frame_of "$chart")
    xdotool mousemove $((cx + 80)) $((cy + 10)) mousedown 1 sleep 0.2 mousemove $((cx + 120)) $((cy + 30)) \
        sleep 0.2 mousemove $((cx + 160)) $((cy + 50)) sleep 0.2 mouseup 1
    wait_for '[ "$(frame_of "$chart" | cut -d" " -f1)" = "$((cx + 80))" ]' 5 ||
        fail "the chart window's title strip did not move it: $(frame_of "$chart")"
fi
answer_until 20
if [ "$with_wm" = 1 ]; then
    # Enter twice after the last answer: NEXT opens the score board, the second Enter starts nothing. Typed
    # before the answer page is painted, both are dropped: then the pair is typed again.
    for ((try = 0; try < 6; try++)); do
        sleep 0.3
        xdotool key Return key Return
        if wait_for '[ -n "$(window "^Score Board$")" ]' 5; then break; fi
    done
    [ -n "$(window "^Score Board$")" ] || fail "the score board did not open after the 20th answer"
    sleep 1
    [ -z "$(window "^$question ")" ] || fail "a doubled Enter started a new test"
    [ "$(wc -l <"$user/score.txt")" -eq 1 ] || fail "a doubled Enter added a test"
else
    press space '[ -n "$(window "^Score Board$")" ]' || fail "the score board did not open after the 20th answer"
fi
[ -z "$(window "^$question ")" ] || fail "the chart window is still shown after the test"
quit
grep -q "^pairComboIndex=4" "$user/config.txt" || fail "config.txt lacks the pair"
grep -q "^lineChartSetupListString=" "$user/config.txt" || fail "config.txt lacks the line setup"
[ "$(answered)" -eq 20 ] || fail "score.txt does not hold the 20 answers"

if [ "$with_wm" = 1 ]; then
    # Ten starts and quits: no stored place moves, and the main window's frame is where it is stored.
    places="$(stored_places)"
    for ((cycle = 1; cycle <= 10; cycle++)); do
        start
        wait_for 'frame_is_stored "^Quorvane$" main' 5 ||
            fail "start $cycle: the main window's frame $(frame_of "$(window "^Quorvane$")") is not at $(setting mainXPos),$(setting mainYPos)"
        quit
        [ "$(stored_places)" = "$places" ] ||
            fail "start $cycle moved a stored place: $(stored_places | tr -d '\r' | tr '\n' ' ') (was $(tr -d '\r' <<<"$places" | tr '\n' ' '))"
    done
    # A second start brings the running program forward and ends; the first one runs on.
    start
    first="$pid"
    "$program_dir/quorvane" >>"$work/log" 2>&1 || fail "the second start failed"
    grep -q "$said_running" "$work/log" || fail "the second start said nothing"
    kill -0 "$first" || fail "the second start ended the first"
    # SIGTERM (a logout, kill) closes the program as Ctrl+Q does: settings saved, exit status 0.
    touch -d "2020-01-01" "$user/config.txt"
    kill -TERM "$first"
    status=0
    wait "$first" || status=$?
    [ "$status" -eq 0 ] || fail "SIGTERM ended the program with status $status"
    [ "$(stat -c %Y "$user/config.txt")" -gt "$(date -d 2021-01-01 +%s)" ] || fail "SIGTERM did not save the settings"
fi

# Second start: no pre-calculation, the START page.
lines_before=$(grep -c "$said_done" "$work/log")
start
sleep 1
[ "$(grep -c "$said_done" "$work/log")" -eq "$lines_before" ] || fail "pre-calculated again"
[ -z "$(window "^$question ")" ] || fail "a finished test was resumed"
if [ "$with_wm" = 1 ]; then start_test click; else start_test; fi
main_has_focus "START by a click"
answer_until 7
kill -9 "$pid"
wait "$pid" 2>/dev/null || true

# After the kill: session 8 is resumed and the 7 answers are kept.
[ "$(answered)" -eq 7 ] || fail "the 7 answers were not kept"
start
wait_for '[ -n "$(window "^$question 8$")" ]' 30 || fail "session 8 was not resumed"
if [ "$with_wm" = 1 ]; then
    main_has_focus "a resume at start"
    answer_until 8
    wait_for 'frame_is_stored "^$question 8$" chart' 5 || fail "the resumed chart window's frame is not where it is stored"
    wait_for 'frame_is_stored "^$lines_title$" hint' 5 || fail "the additional-lines window's frame is not where it is stored"
fi
quit
[ "$(wc -l < "$user/score.txt")" -eq 2 ] || fail "score.txt should hold two tests"
if [ "$with_wm" = 1 ]; then [ "$(answered)" -eq 8 ] || fail "the resumed test did not keep its 8th answer"; fi

if [ "$with_wm" = 1 ]; then
    # A first start without any history, ended while the demo history is made: by SIGTERM, and by Esc on
    # the progress window then Ctrl+Q. Each ends with status 0 and leaves no partial file.
    # A build tree keeps the demo history beside the program: a copy of the program without it.
    demo_program="$program_dir/quorvane"
    if [ -d "$program_dir/historicaldata" ]; then
        fresh="$work/fresh"
        mkdir -p "$fresh/etc"
        cp -r "$program_dir/quorvane" "$program_dir/image" "$program_dir/sound" "$program_dir/help" "$program_dir/translations" "$fresh/"
        cp "$program_dir/etc/pairinfo.txt" "$fresh/etc/"
        demo_program="$fresh/quorvane"
    fi
    demo_data="$work/demo-data"
    demo_history="$demo_data/dellmoor/quorvane/historicaldata"
    for how in term escape; do
        XDG_DATA_HOME="$demo_data" "$demo_program" >"$work/demo.log" 2>&1 &
        demo_pid=$!
        wait_for 'ls "$demo_history" 2>/dev/null | grep -q "\.tmp-"' 60 || fail "the demo history was not begun ($how)"
        if [ "$how" = term ]; then
            kill -TERM "$demo_pid"
        else
            xdotool key Escape
            sleep 0.3
            xdotool key ctrl+q
        fi
        status=0
        wait "$demo_pid" || status=$?
        [ "$status" -eq 0 ] || fail "quitting while the demo history was made ended with status $status ($how)"
        [ -z "$(ls "$demo_history" 2>/dev/null)" ] || fail "the cancelled demo history left $(ls "$demo_history") ($how)"
    done
    grep -q "$said_cancelled" "$work/demo.log" || fail "Esc on the demo's progress did not say it cancelled"
fi

# The picture tool refuses what it cannot draw rightly.
render() { "$program_dir/quorvane-render" --pair USDJPY --step 5m --out "$work/r.png" "$@" >/dev/null 2>&1; }
render --from "2008-03-03 10:00" || fail "quorvane-render failed on a plain chart"
status=0; render --from "2008-03-03 10:00" --lines "1,10" || status=$?
[ "$status" -eq 2 ] || fail "quorvane-render took a moving average over days (status $status)"
render --from "2008-03-03 10:00" --ahead 30 --lines "7,1,8,0,9,0" || fail "quorvane-render failed on RSI, MACD and Ichimoku"
cp "$work/r.png" "$work/plain.png"
render --from "2008-03-03 10:00" --ahead 30 --lines "7,1,8,0,9,0" --context ||
    fail "quorvane-render --context failed on an answer page with RSI, MACD and Ichimoku"
! cmp -s "$work/r.png" "$work/plain.png" || fail "quorvane-render --context drew no larger time scale"
status=0; render --from "2008-03-03 10:00" --lines "7,1,8,0,7,0" || status=$?
[ "$status" -eq 2 ] || fail "quorvane-render took a third oscillator (status $status)"
status=0; render --from "1990-01-01" || status=$?
[ "$status" -eq 2 ] || fail "quorvane-render took a time outside the stored years (status $status)"
# A Sunday of the demo has no price: no picture, and a failure said.
rm -f "$work/r.png"
status=0; render --from "2008-03-02 10:00" --count 5 || status=$?
[ "$status" -eq 1 ] && [ ! -e "$work/r.png" ] || fail "quorvane-render drew a chart without bars (status $status)"
# The review of the finished test's last answer page, and a test that does not exist.
"$program_dir/quorvane-render" --review 1 --session 20 --size 600x400 --out "$work/review.png" >/dev/null 2>&1 ||
    fail "quorvane-render --review failed"
[ -s "$work/review.png" ] || fail "quorvane-render --review wrote no picture"
status=0; "$program_dir/quorvane-render" --review 2 --session 1 --out "$work/none.png" >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "quorvane-render reviewed a test that is not finished (status $status)"
# The equity page for sharing, in English at the chart window's least size: the tests', and the replays' of a
# simulated replay history; a smaller size is refused.
"$program_dir/quorvane-render" --equity --lang en --size 480x360 --out "$work/equity.png" >/dev/null 2>&1 &&
    [ -s "$work/equity.png" ] || fail "quorvane-render --equity failed"
"$program_dir/quorvane-data" demo-scores --replays --tests 2 --file "$work/replay.txt" >/dev/null 2>&1 ||
    fail "quorvane-data demo-scores --replays failed"
"$program_dir/quorvane-render" --equity --replays --file "$work/replay.txt" --out "$work/equity-replays.png" \
    >/dev/null 2>&1 && [ -s "$work/equity-replays.png" ] || fail "quorvane-render --equity --replays failed"
# A replay's review, as the replays' review shows it (its caption, levels and exit), not as a plain test's.
for how in plain replay; do
    "$program_dir/quorvane-render" --review 1 --session 3 --file "$work/replay.txt" --out "$work/review-$how.png" \
        $([ "$how" = replay ] && echo --replays) >/dev/null 2>&1 || fail "quorvane-render --review of a replay file ($how) failed"
done
! cmp -s "$work/review-plain.png" "$work/review-replay.png" || fail "quorvane-render --review --replays drew the plain review"
status=0; "$program_dir/quorvane-render" --equity --size 400x300 --out "$work/none.png" >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "quorvane-render drew the equity page below the least size (status $status)"

if [ "$with_wm" = 1 ]; then
    # Real history through the import window: a HistData ZIP of EURUSD chosen in the file dialog, imported
    # (pre-calculated and chosen), and a question of EURUSD answered.
    hd="$work/histdata"
    mkdir -p "$hd"
    for month in 01 02; do
        awk -v m="$month" 'BEGIN { p = 1.46; srand(7 + m);
            for (d = 1; d <= 28; d++) for (h = 0; h < 24; h++) for (mi = 0; mi < 60; mi++) {
                p += (rand() - 0.5) * 0.0004;
                printf "2008%s%02d %02d%02d00;%.5f;%.5f;%.5f;%.5f;0\n", m, d, h, mi, p, p + 0.0002, p - 0.0002, p }
        }' >"$hd/DAT_ASCII_EURUSD_M1_2008$month.csv"
    done
    (cd "$hd" && zip -q -m DAT_ASCII_EURUSD_M1_2008.zip DAT_ASCII_EURUSD_M1_200801.csv DAT_ASCII_EURUSD_M1_200802.csv)
    # Real USDJPY from the tool, whose dollars price EURUSD's profits: it marks its origin and makes the rates.
    awk 'BEGIN { p = 107.5; srand(3);
        for (d = 1; d <= 28; d++) for (h = 0; h < 24; h++) for (mi = 0; mi < 60; mi += 5) {
            p += (rand() - 0.5) * 0.04;
            printf "2008-02-%02d %02d:%02d,%.3f,%.3f,%.3f,%.3f\n", d, h, mi, p, p + 0.02, p - 0.02, p }
    }' >"$hd/USDJPY.csv"
    "$program_dir/quorvane-data" import --pair USDJPY --source-zone GMT "$hd/USDJPY.csv" >"$work/import.log" 2>&1 ||
        fail "quorvane-data import failed: $(cat "$work/import.log")"
    grep -q "^imported" "$XDG_DATA_HOME/dellmoor/quorvane/historicaldata/USDJPY.origin" ||
        fail "quorvane-data import left USDJPY marked as the demo"
    grep -q "conversion rates written" "$work/import.log" || fail "quorvane-data import of a yen cross made no rates"
    start
    # The test resumed at its 9th question is finished first: the START page then waits.
    wait_for '[ -n "$(window "^$question 9$")" ]' 30 || fail "session 9 was not resumed"
    sleep 0.5
    answer_until 20
    press space '[ -n "$(window "^Score Board$")" ]' || fail "the score board did not open after the 20th answer"
    sleep 0.8
    key ctrl+o
    wait_for '[ -n "$(window "^$import_title$")" ]' 10 || fail "Ctrl+O opened no import window"
    key alt+a
    wait_for '[ -n "$(window "^$files_title$")" ]' 10 || fail "the import window offered no file dialog"
    sleep 0.5
    xdotool type --delay 10 "$hd/DAT_ASCII_EURUSD_M1_2008.zip"
    key Return
    wait_for '[ -z "$(window "^$files_title$")" ]' 10 || fail "the file dialog stayed"
    sleep 0.5
    key alt+i
    # The window stays with what each file gave until it is closed.
    wait_for 'grep -q "^imported" "$XDG_DATA_HOME/dellmoor/quorvane/historicaldata/EURUSD.origin"' 60 ||
        fail "the import recorded no origin"
    # The import window pre-calculates what it imported before it says it is done.
    wait_for '[ -f "$XDG_DATA_HOME/dellmoor/quorvane/ohlc/EURUSD.finished" ]' 120 ||
        fail "the imported EURUSD was not pre-calculated"
    sleep 1
    [ -n "$(window "^$import_title$")" ] || fail "the import window closed before its summary was read"
    key Escape
    tests_before=$(tests_saved)
    sleep 0.5
    key Return
    wait_for '[ -n "$(window "^$question 1$")" ]' 60 || fail "START showed no question of the imported pair"
    wait_for '[ "$(tests_saved)" -gt '"$tests_before"' ]' 20 || fail "the test of the imported pair did not reach score.txt"
    [ "$(tail -n 1 "$user/score.txt" | tr -d '\r' | cut -d, -f3)" = 0 ] || fail "the new test is not of EURUSD: $(tail -n 1 "$user/score.txt" | cut -c1-40)"
    press 1 '[ "$(answered)" -ge 1 ]' || fail "the answer on the imported pair did not reach score.txt"
    quit
fi

# A replay in a data folder of its own (the bar files and settings of this one, no test to resume): P starts
# it, 1 opens a position and three bars are shown; killed then, the next start brings the position back
# with its three bars, the next bar is the fourth, and C closes it into replay.txt, none into score.txt.
replay_home="$work/replay-home"
mkdir -p "$replay_home"
cp -r "$XDG_DATA_HOME/dellmoor" "$replay_home/"
export XDG_DATA_HOME="$replay_home"
user="$XDG_DATA_HOME/dellmoor/quorvane/user"
rm -f "$user/score.txt" "$user/drill.txt" "$user/replay.txt" "$user/replayposition.txt"
# USDJPY, whose profits need no conversion rate, on five-minute bars: under a window manager its history is
# the month imported above, and the pair is pre-calculated from it (too short for questions of daily bars).
sed -i 's/^pairComboIndex=.*/pairComboIndex=4\r/; s/^timeStepComboIndex=.*/timeStepComboIndex=2\r/' "$user/config.txt"
replaying="^Quorvane — "
# The bars the kept open position has shown (the fourth of its fields after the test's).
shown_bars() { sed -nE 's/.*,[0-9]+:[0-9]+:[0-9]+:([0-9]+)(:[01])?.?$/\1/p' "$user/replayposition.txt" 2>/dev/null | tail -n 1; }
start
sleep 0.5
press p '[ -n "$(window "^$replay_question 1$")" ]' || fail "P showed no replay question"
wait_for '[ -s "$user/replay.txt" ]' 20 || fail "the replay did not reach replay.txt"
press 1 '[ -s "$user/replayposition.txt" ]' "$replaying" || fail "LONG in a replay kept no open position"
for bar in 1 2 3; do
    press "$([ "$bar" = 2 ] && echo space || echo Right)" \
        'grep -qE ",[0-9]+:[0-9]+:[0-9]+:[0-9]+(:[01])?.?$" "$user/replayposition.txt" && [ "$(shown_bars)" -ge '"$bar"' ]' \
        "$replaying" || fail "bar $bar of the replay was not kept"
    [ "$(shown_bars)" -eq "$bar" ] || fail "the replay showed $(shown_bars) bars for $bar presses"
done
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
start
wait_for '[ -n "$(window "^$replay_question 1$")" ]' 30 || fail "the replay with its open position was not resumed"
[ "$(shown_bars)" -eq 3 ] || fail "the replay was resumed with $(shown_bars) bars, not 3"
press Right '[ "$(shown_bars)" -ge 4 ]' "$replaying" || fail "the resumed replay did not go on from its 3 bars"
[ "$(shown_bars)" -eq 4 ] || fail "the resumed replay showed $(shown_bars) bars, not 4"
press c '[ ! -s "$user/replayposition.txt" ]' "$replaying" || fail "the closed position was still kept as open"
replay_answer() { tail -n 1 "$user/replay.txt" | tr -d '\r' | cut -d, -f12; }
wait_for '[ "$(replay_answer)" = 0 ]' 20 || fail "the closed LONG did not reach replay.txt"
[ ! -f "$user/score.txt" ] || fail "a replay reached score.txt"
key ctrl+q "$replaying"
wait_for '! kill -0 '"$pid" 30 || fail "the program did not end on Ctrl+Q"

if [ "$with_wm" = 1 ]; then echo "end to end under a window manager: 1 passed, 0 failed"; else echo "end to end: 1 passed, 0 failed"; fi
