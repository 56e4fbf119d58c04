# shellcheck shell=bash
# Sourced by the scripts: one short progress line per step, the step's full
# output in a log file, and the log's tail when the step fails.

# tav_step <title> <log> <command...>: runs the command (a program, a
# function, or ". file" to source a file into this shell) with its output
# appended to the log; prints "<title> ... ok (N s)", or on failure the exit
# status and (on stderr) the log's last lines, and returns the status.
tav_step() {
  local title=$1 log=$2 start=$SECONDS status=0
  shift 2
  mkdir -p "$(dirname "$log")"
  printf '%s ... ' "$title"
  "$@" >>"$log" 2>&1 </dev/null || status=$?
  if [ "$status" -eq 0 ]; then
    echo "ok ($((SECONDS - start)) s)"
    return 0
  fi
  echo "FAILED (exit status $status after $((SECONDS - start)) s)"
  {
    echo "---- the last ${TAV_LOG_TAIL:-40} lines of $log:"
    tail -n "${TAV_LOG_TAIL:-40}" "$log"
    echo "----"
  } >&2
  return "$status"
}

# tav_new_log <log>: starts a log afresh.
tav_new_log() {
  mkdir -p "$(dirname "$1")"
  : >"$1"
}
