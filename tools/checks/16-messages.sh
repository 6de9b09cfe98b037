#!/usr/bin/env bash
# The committed messages.h and messages.cpp must be exactly what the generator makes of the
# message list.
set -euo pipefail
python3 tools/gen_messages.py --check
