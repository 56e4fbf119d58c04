#!/usr/bin/env bash
# The message box: time from the ShowMessageBox call to the first complete
# paint of MsgBoxForm, beside the platform's standard box shown by the same
# call (the anchor). Goal: under 100 ms.
set -euo pipefail
wine "$TAV_BUILD_DIR/bench/bench_msgbox.exe" | tr -d '\r'
