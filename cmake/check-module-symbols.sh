#!/bin/sh
# Fails when the module $1 needs one of the program's own functions (defined
# in the static libraries $3...) that the program $2 was linked without:
# loading the module would fail. The libraries' own exports are always there.
set -e
module=$1
program=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
nm -D --undefined-only "$module" | awk '{ print $NF }' | sed 's/@.*//' | sort -u > "$tmp/needed"
nm --defined-only "$@" 2>/dev/null | awk 'NF == 3 && $2 ~ /[TDBRVW]/ { print $3 }' | sort -u > "$tmp/ours"
nm -D --defined-only "$program" | awk '{ print $NF }' | sed 's/@.*//' | sort -u > "$tmp/exported"
missing=$(comm -12 "$tmp/needed" "$tmp/ours" | comm -23 - "$tmp/exported")
if [ -n "$missing" ]; then
    echo "$module needs symbols the program does not have (add their sources to the module):" >&2
    echo "$missing" | sed 's/^/  /' >&2
    exit 1
fi
