# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the X11 tests of the voice list: a folder `work` removed at exit,
# `fail`, and `openList`, which starts a display with a window manager and
# Sonavik on $work/set.arc playing into the disk driver's capture, then opens
# its voice list as a user does and waits until it is the active window. It
# sets `main`, `list` and `capture`; `sounded` tells whether anything played.
#   source ListSession.sh SONAVIK
sonavik=$1
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/app.log" >&2 2>/dev/null; exit 1; }
sounded() { [ -f "$capture" ] && [ "$(tr -d '\0' <"$capture" | head -c 1 | wc -c)" -eq 1 ]; }

# A visible window named NAME; xdotool's own --sync stumbles over windows that go away meanwhile.
findWindow() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

openList() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=:$(cat "$work/display")
  openbox >/dev/null 2>&1 &
  pids+=($!)

  # A window mapped before the window manager runs stays unmanaged: wait for its check window.
  for _ in $(seq 100); do xdotool search --name '^Openbox$' >/dev/null 2>&1 && break; sleep 0.1; done

  capture=$work/capture.raw
  # On this display, whatever platform the other tests run on.
  QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$capture "$sonavik" "$work/set.arc" >"$work/app.log" 2>&1 &
  pids+=($!)
  main=$(findWindow '^Sonavik$') || fail "no main window"
  # The menu button, at the window's top left, then L; again while the set may still be opening.
  list=""
  for _ in $(seq 10); do
    xdotool mousemove --window "$main" 10 17 click 1
    sleep 0.5
    xdotool key l
    sleep 0.5
    list=$(xdotool search --onlyvisible --name '^音声の一覧 - set.arc$' 2>/dev/null | head -1) || true
    [ -n "$list" ] && break
    xdotool key Escape
  done
  [ -n "$list" ] || fail "no voice list"
  # Keys go where the focus is: as a user, wait until the list is the active window.
  for _ in $(seq 50); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$list" ] && break
    sleep 0.1
  done
}
