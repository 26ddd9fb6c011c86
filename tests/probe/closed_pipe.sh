#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the probe with its standard output into a pipe whose reader leaves after one byte, as
# `| head -c 1` does, and prints what it wrote to standard error and its exit status.
#   closed_pipe.sh PROBE ARGS...
probe=$1
shift
errors=$(mktemp)
status=$(mktemp)
{ "$probe" "$@" 2>"$errors"; echo "$?" >"$status"; } | head -c 1 >/dev/null
cat "$errors"
echo "exit status $(cat "$status")"
rm -f "$errors" "$status"
