#!/usr/bin/env bash
# The options dialog: time from the GetOptionFromOptionsDialog call with ten
# options to the first complete paint, beside the message box and the
# platform's standard box (the anchor). Goal: under 100 ms.
set -euo pipefail
wine "$TAV_BUILD_DIR/bench/bench_optionsdialog.exe" | tr -d '\r'
