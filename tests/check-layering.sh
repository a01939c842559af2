#!/usr/bin/env bash
# Fails when a file outside src/platform includes a Qt header.
set -u
top=$1
hits=$(grep -rnE '#\s*include\s*[<"](Q[A-Za-z]+|qt[a-z]*/)' "$top/src" "$top/tests" "$top/bench" 2>/dev/null \
       | grep -v "^$top/src/platform/" | grep -v "^$top/tests/support/qt/" || true)
if [ -n "$hits" ]; then
  echo "Qt headers outside the platform layer:"
  echo "$hits"
  exit 1
fi
echo "layering: 1 passed, 0 failed"
