# Sourced by the scripts of a run. step <name> <command...>: runs one step and
# prints how long it took, so a slow run shows which part grew.
step() {
  local name="$1" t0
  shift
  t0=$(date +%s)
  "$@"
  echo "step: $name $(($(date +%s) - t0))s"
}
# quiet <command...>: runs a command with its output dropped (inside a step,
# so that the step's time still shows).
quiet() { "$@" >/dev/null; }
