#!/bin/sh
# Runs a command and checks its exit status and that its output (stdout and stderr together)
# has a line matching an extended regular expression.
#   expect.sh STATUS PATTERN COMMAND [ARGS...]
status=$1
pattern=$2
shift 2
output=$("$@" 2>&1)
actual=$?
printf '%s\n' "$output"
if [ "$actual" -ne "$status" ]; then
    echo "expected exit status $status, got $actual" >&2
    exit 1
fi
if ! printf '%s\n' "$output" | grep -Eq -- "$pattern"; then
    echo "no line matches: $pattern" >&2
    exit 1
fi
