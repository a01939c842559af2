#!/usr/bin/env bash
# The layering of src/: check-layering.sh <top> qt|arrows
#   qt      fails when a file outside src/platform includes a Qt header;
#   arrows  fails when a file of src/ includes a header of a layer that
#           src/layers.txt does not allow its own layer to reach.
set -u
top=$1
mode=${2:-qt}

if [ "$mode" = qt ]; then
  hits=$(grep -rnE '#\s*include\s*[<"](Q[A-Za-z]+|qt[a-z]*/)' "$top/src" "$top/tests" "$top/bench" 2>/dev/null \
         | grep -v "^$top/src/platform/" | grep -v "^$top/tests/support/qt/" || true)
  if [ -n "$hits" ]; then
    echo "Qt headers outside the platform layer:"
    echo "$hits"
    exit 1
  fi
  echo "layering (Qt headers): 1 passed, 0 failed"
  exit 0
fi


declare -A allowed special
while read -r line; do
  line=${line%%#*}
  [ -z "${line// /}" ] && continue
  if [[ $line == files\ * ]]; then
    rest=${line#files }
    layer=${rest%%:*}
    for stem in ${rest#*:}; do special[$stem]=$layer; done
  else
    layer=${line%%:*}
    allowed[$layer]=" ${line#*:} "
  fi
done < "$top/src/layers.txt"

# The layer of a path below src/ ("data/datawindow.h" -> data), in $layer.
layer_of() {
  local stem=${1%.*}
  if [ -n "${special[$stem]+x}" ]; then layer=${special[$stem]}; else layer=${1%%/*}; fi
}

include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
failures=0
checked=0
while IFS= read -r hit; do
  file=${hit%%:*}
  file=${file#"$top/src/"}
  content=${hit#*:*:}
  [[ $content =~ $include_pattern ]] || continue
  target=${BASH_REMATCH[1]}
  [[ $file == */* ]] || continue  # main.cpp, the program's entry, sits above everything
  layer_of "$file"; from=$layer
  layer_of "$target"; to=$layer
  checked=$((checked + 1))
  [ "$from" = "$to" ] && continue
  if [ -z "${allowed[$from]+x}" ]; then
    echo "src/$file: its layer $from has no line in src/layers.txt"
    failures=$((failures + 1))
    continue
  fi
  [[ ${allowed[$from]} == *" $to "* ]] && continue
  echo "src/$file includes $target: $from may not reach $to"
  failures=$((failures + 1))
done < <(grep -rnE '^\s*#\s*include\s*"[a-z0-9_]+/[^"]+"' "$top/src" --include='*.h' --include='*.cpp')

if [ $failures -gt 0 ]; then
  echo "layering (include arrows): $failures forbidden includes of $checked"
  exit 1
fi
echo "layering (include arrows): $checked includes, 0 forbidden"
