#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# usage: tests/scripts/release_keeps_the_earlier_release.sh FOLDER
#
# scripts/release/make-release never leaves less than a whole release in its folder.  FOLDER holds a
# release that scripts/release/make-release wrote; this script runs scripts/release/make-release
# into it again and stops it after 2 s (SIGTERM, as Ctrl-C or a CI timeout does) and as it starts on
# the Debian packages (SIGKILL, which no script can catch), runs it while another run holds the
# folder, and runs it with files limited to half the size of the largest artefact, as a full disk
# would stop it.  After each, the folder's checksums verify and SHA256SUMS is the one it had, and no
# file of the release is under a final name that it did not have before.  A last run into the folder
# then gives the same bytes and leaves nothing of the stopped runs behind.  One line per check, as
# scripts/release/check-release prints them.
set -uo pipefail
. "$(dirname "$0")/../../scripts/usage.sh"
usage_options -- "$@"
if (($# != 1)); then usage_error "give FOLDER"; fi
if [ ! -f "$1/SHA256SUMS" ]; then usage_error "$1 holds no release"; fi
folder=$(cd -- "$1" && pwd)
cd "$(dirname "$0")/../.."
log=$folder.stop-tests.log
: >"$log"
sums=$(mktemp)
trap 'rm -f -- "$sums"' EXIT
cp -- "$folder/SHA256SUMS" "$sums"
listing() { (cd -- "$folder" && ls -A | grep -v '^\.tolmarex-release\.'); }
before=$(listing)
failed=0

check() {  # check WHAT [PROBLEM...]: the folder still holds the release it held
  local what=$1 problems=("${@:2}")
  if ! (cd -- "$folder" && sha256sum -c --quiet SHA256SUMS) >>"$log" 2>&1; then
    problems+=("its checksums do not verify")
  fi
  cmp -s -- "$sums" "$folder/SHA256SUMS" || problems+=("SHA256SUMS changed")
  [ "$(listing)" = "$before" ] || problems+=("its files changed: $(listing | tr '\n' ' ')")
  if ((${#problems[@]})); then
    echo "release: FAILED  $what: ${problems[*]} (see $log)"
    failed=1
  else
    echo "release: ok      $what"
  fi
}

echo "--- stopped by SIGTERM after 2 s" >>"$log"
timeout -s TERM 2 scripts/release/make-release "$folder" >>"$log" 2>&1
check "a run stopped after 2 s leaves the earlier release whole"
# Killed once its archives are staged and it builds the Debian packages, with every process of
# its session, as a machine that goes down kills them.
echo "--- killed with SIGKILL as it starts on the Debian packages" >>"$log"
run_log=$folder.run.log
setsid scripts/release/make-release "$folder" >"$run_log" 2>&1 &
run=$!
for _ in $(seq 3000); do
  if grep -q '^=== Debian packages' "$run_log" || ! kill -0 "$run" 2>/dev/null; then break; fi
  sleep 0.1
done
kill -KILL -- "-$run" 2>/dev/null
{ wait "$run"; } 2>/dev/null
cat -- "$run_log" >>"$log"
rm -f -- "$run_log"
check "a run killed half-way leaves the earlier release whole"

echo "--- while another run holds the folder" >>"$log"
busy=()
if flock -n "$folder" scripts/release/make-release "$folder" >>"$log" 2>"$folder.busy.log"; then
  busy+=("it went ahead")
elif ! grep -q 'is busy' "$folder.busy.log"; then
  busy+=("it does not say that the folder is busy")
fi
cat -- "$folder.busy.log" >>"$log"
rm -f -- "$folder.busy.log"
check "a run into a folder that another run holds stops and says it is busy" "${busy[@]}"

largest=$(cd -- "$folder" && stat -c %s -- * | sort -n | tail -1)
echo "--- files limited to $((largest / 2048)) KiB" >>"$log"
(ulimit -f $((largest / 2048)) && exec scripts/release/make-release "$folder") >>"$log" 2>&1
check "a run that cannot write its largest file leaves the earlier release whole"

echo "--- and once more, to the end" >>"$log"
if scripts/release/make-release "$folder" >>"$log" 2>&1 && cmp -s -- "$sums" "$folder/SHA256SUMS" &&
   [ -z "$(cd -- "$folder" && ls -A | grep '^\.tolmarex-release\.')" ]; then
  echo "release: ok      after the stopped runs, a run gives the same bytes and leaves nothing else"
else
  echo "release: FAILED  after the stopped runs, a run did not give the same release (see $log)"
  failed=1
fi
exit "$failed"
