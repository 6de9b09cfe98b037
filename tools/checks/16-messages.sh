#!/usr/bin/env bash
# The committed messages.h, messages.cpp and the check's report_texts.h must be exactly what the
# generator makes of the list of texts.
set -euo pipefail
python3 tools/gen_messages.py --check
