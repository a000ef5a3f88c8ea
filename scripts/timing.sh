# Sourced by the scripts of a run. step <name> <command...>: runs one step and
# prints how long it took, so a slow run shows which part grew. Its status is
# the command's, also where a caller goes on after a failure (step ... || ...).
step() {
  local name="$1" t0 rc=0
  shift
  t0=$(date +%s)
  "$@" || rc=$?
  echo "step: $name $(($(date +%s) - t0))s"
  return "$rc"
}
# quiet <command...>: runs a command with its output dropped (inside a step,
# so that the step's time still shows).
quiet() { "$@" >/dev/null; }
