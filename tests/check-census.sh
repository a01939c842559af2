#!/usr/bin/env bash
# scripts/census on a made-up tree: check-census.sh <top>
# Braces inside strings, characters, raw strings and comments are no braces;
# a function of 151 lines is listed and one of 150 is not, by its qualified
# name (a namespace's, a class's inline member, one defined out of its class
# with a lambda inside); a file of 1,001 lines is listed and one of 1,000 not.
set -u
top=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/a"
python3 - "$tree/src/a" <<'EOF'
import sys
at = sys.argv[1]
def body(k): return "".join(f"  x += {i};\n" for i in range(k))
f = "namespace Outer {\n"
f += ("int Long(int x) {\n" + '  const char* s = "}}}"; // }\n' + "  /* { */ char c = '}';\n" +
      '  const char* r = R"(})";\n' + body(151 - 6) + "  return x;\n}\n")
f += "int Short(int x) {\n" + body(150 - 3) + "  return x;\n}\n"
f += "}  // namespace Outer\n"
f += "class Box {\n public:\n  int Inline(int x) {\n" + body(160 - 3) + "    return x;\n  }\n};\n"
f += "int Box::Out(int x) const {\n  auto f = [&](int y) {\n" + body(155 - 5) + "    return y; };\n  return f(x);\n}\n"
open(f"{at}/long.cpp", "w").write(f)
open(f"{at}/big.h", "w").write("// x\n" * 1001)
open(f"{at}/edge.h", "w").write("// x\n" * 1000)
EOF
expected="Functions over 150 lines: 3
    160  src/a/long.cpp:306  Box::Inline
    155  src/a/long.cpp:467  Box::Out
    151  src/a/long.cpp:2  Outer::Long
Source files over 1000 lines: 1
   1001  src/a/big.h"
actual=$(cd "$tree" && "$top/scripts/census" src)
if [ "$actual" != "$expected" ]; then
  echo "census of the made-up tree:"
  echo "$actual"
  echo "expected:"
  echo "$expected"
  exit 1
fi
echo "census lists what it should"
