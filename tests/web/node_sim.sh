#!/usr/bin/env bash
# The simulator compiled to wasm, run under node like the native binary: for tests that take
# a simulator program.
exec node "${FOREST_WASM_SIM:?FOREST_WASM_SIM names the script of the wasm simulator}" "$@"
