#!/usr/bin/env bash
# Processes: FindProcessByName per process against a bare enumeration loop
# (goal below 1.3), and the processor time of RunProcess while it waits for
# a child that sleeps 2 s (goal below 2% of the wall time).
set -euo pipefail
wine "$TAV_BUILD_DIR/bench/bench_processes.exe" | tr -d '\r'
