#!/usr/bin/env bash
# What a game waiting for a key costs in the terminal host: the game runs in a tmux pane of its
# own on the demo directory, and the CPU time of its process (all threads) is read from /proc
# over 10 seconds at the title screen, at a question and on the boss screen, whose cursor
# blinks. A measurement, not a test: it prints the figures.
#   tests/terminal/idle_cpu.sh [build directory, default build/release] [seconds, default 10]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build/release}")
seconds=${2:-10}
quiz=$build/host/apps/quiz
play=$build/demo/play
[ -x "$quiz" ] && [ -f "$play/quiz.cfg" ] || { echo "build the quiz and demo targets in $build first" >&2; exit 1; }

dir=$(mktemp -d)
tmux_() { tmux -S "$dir/sock" -f "$dir/conf" "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT
echo "set -g status off" > "$dir/conf"
tmux_ new-session -d -s idle -x 80 -y 25 \
  "cd '$play' && PC98_FRONTEND=terminal sh -c 'echo \$\$ > $dir/pid; exec $quiz'; sleep 600"

wait_for() {
  for _ in $(seq 200); do
    tmux_ capture-pane -p -t idle | grep -q "$1" && return 0
    sleep 0.05
  done
  echo "the screen never showed: $1" >&2
  exit 1
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
measure() {
  sleep 1 # let it settle
  local before after
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" -v what="$1" \
    'BEGIN { printf "%-16s %5.2f s of CPU in %d s: %.2f%% of one core\n", what, t / hz, s, 100 * t / hz / s }'
}

wait_for "PALISANDER"
pid=$(cat "$dir/pid")
measure "title screen"
tmux_ send-keys -t idle 1
wait_for "答え"
measure "question"
tmux_ send-keys -t idle Tab
wait_for "seek"
measure "boss screen"
