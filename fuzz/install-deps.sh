#!/usr/bin/env bash
# What the fuzz build needs beyond the normal build: clang with libFuzzer and the sanitizer
# runtimes. Kept apart from the build's own list so players never need them.
exec "$(dirname "$0")/../tools/install-deps.sh" clang libclang-rt-14-dev
