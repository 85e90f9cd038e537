#!/bin/sh
# Every replay and test script played by the browser build's brisko-script
# under node ends in the state hash the native build records.
# usage: tests/web/script_hashes.sh NODE BRISKO_SCRIPT_JS
set -eu
node=$1
script=$(realpath "$2")
cd "$(dirname "$0")/../.."
expected=$(mktemp)
trap 'rm -f "$expected"' EXIT
grep 'state hash' tests/state-hashes.txt >"$expected"
"$node" "$script" --hash replays/*.bsk tests/scripts/*.bsk | grep 'state hash' | diff -u "$expected" -
