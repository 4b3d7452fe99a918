#!/usr/bin/env bash
# Installs Quillmere into a temporary prefix and studies with the installed
# program as a person would, under Xvfb with xdotool: the first run opens on the
# samples; sets a question file in the options dialog with 更新, answers, ends
# with 終了; a second run answers
# again. english.ini and its backups must be in the user's configuration
# folder, and nothing new under the prefix.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
# Xvfb is waited for, so a run straight after this one finds its display free.
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
prefix="$work/prefix"
export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cmake --install "$build" --prefix "$prefix" >/dev/null
printf 'Hello.\tこんにちは。\r\n' >"$work/hello.txt"

# Xvfb picks a free display itself and names it once it is ready, so a
# display left taken or a slow start on a busy machine is no failure.
# -noreset: the server does not start over when xdotool, its first and
# last client, disconnects; a program connecting during such a reset fails.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
unset QT_QPA_PLATFORM

# The guide and both manual pages are where a reader looks for them.
for f in share/doc/quillmere/guide-ja.md share/doc/quillmere/images/word-buttons.png \
    share/man/man1/quillmere.1.gz share/man/ja/man1/quillmere.1.gz; do
    [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done

before=$(cd "$prefix" && find . | sort)

# Waits for a window whose name is $1 and prints its id.
window() {
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window named $1" >&2
    return 1
}
# Clicks at x y (pixels) inside window $1.
click() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + $2)) $((Y + $3)) click 1
    sleep 0.3
}

run() {
    "$prefix/bin/quillmere" &
    pid=$!
    main=$(window Quillmere)
    sleep 1
}

# First run: it opens on the bundled samples and names them in english.ini;
# then the options dialog sets our own file.
run
sed -n 6p "$XDG_CONFIG_HOME/Quillmere/english.ini" | grep -qF "$prefix/share/quillmere/samples/questions.txt" ||
    { echo "the first run did not open the samples"; cat "$XDG_CONFIG_HOME/Quillmere/english.ini"; exit 1; }
click "$main" 28 11                         # ﾌｧｲﾙ(F)
click "$main" 73 109                        # オプション設定 (after 開く, インポート, 混ぜる)
options=$(window オプション設定)
sleep 0.3
click "$options" 400 52                     # the 問題 box (Text1)
xdotool key ctrl+a
xdotool type --delay 5 "$work/hello.txt"
click "$options" 488 352                    # 更新
# 更新 writes english.ini and shows the first question; a busy machine may
# take a moment.
for _ in $(seq 50); do
    sed -n 6p "$XDG_CONFIG_HOME/Quillmere/english.ini" 2>/dev/null | grep -qF "$work/hello.txt" && break
    sleep 0.1
done
sleep 0.5
click "$main" 30 214                        # the one word button: a right answer
click "$main" 580 464                       # 終了
wait "$pid"

# Second run: one more right answer; the first rewrite keeps a backup.
run
click "$main" 30 214
click "$main" 580 464
wait "$pid"

ini="$XDG_CONFIG_HOME/Quillmere/english.ini"
[ -f "$ini" ] || { echo "no english.ini in $XDG_CONFIG_HOME/Quillmere"; exit 1; }
sed -n 6p "$ini" | grep -qF "$work/hello.txt" || { echo "question file not in line 6"; cat "$ini"; exit 1; }
grep -q '^3: 1 1 13 0 2 0' "$ini" || { echo "the two answers are not in english.ini"; cat "$ini"; exit 1; }
ls "$XDG_CONFIG_HOME"/Quillmere/backup/english-*.ini >/dev/null || { echo "no backup"; exit 1; }
after=$(cd "$prefix" && find . | sort)
[ "$before" = "$after" ] || { echo "files appeared under the prefix:"; diff <(echo "$before") <(echo "$after"); exit 1; }
echo "installed program: english.ini and backups in $XDG_CONFIG_HOME/Quillmere, prefix unchanged"
