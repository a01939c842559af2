#!/usr/bin/env bash
# The layering of src/: check-layering.sh <top> qt|arrows|headers|selftest
#   qt       fails when a file outside src/platform includes a Qt header;
#   arrows   fails when a file of src/ includes a header of a layer that
#            src/layers.txt does not allow its own layer to reach;
#   headers  fails when a file of src/ outside src/platform includes a
#            header that is not one of the C++ library's own, or one of the
#            C++ library's headers that reach the operating system;
#   selftest runs the headers check on small made-up trees and fails when
#            it lets a forbidden include through or stops an allowed one.
set -u
top=$1
mode=${2:-qt}

# Ends the check: with the first text and a failure when $1 > 0, else with
# the second.
finish() {
  if [ "$1" -gt 0 ]; then
    echo "$2"
    exit 1
  fi
  echo "$3"
  exit 0
}

if [ "$mode" = selftest ]; then
  self=$(readlink -f "$0")
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  failures=0
  cases=0
  # file below src/ | the include line | caught (1) or let through (0)
  while IFS='|' read -r file line caught; do
    [ -z "$file" ] && continue
    cases=$((cases + 1))
    tree="$scratch/$cases"
    mkdir -p "$(dirname "$tree/src/$file")"
    printf '#include <vector>\n%s\nint f();\n' "$line" > "$tree/src/$file"
    "$self" "$tree" headers > "$tree/out" 2>&1
    got=$(( $? != 0 ))
    if [ "$got" != "$caught" ]; then
      echo "src/$file with '$line': expected caught=$caught, got $got:"
      cat "$tree/out"
      failures=$((failures + 1))
    elif [ "$caught" = 1 ] && ! grep -q "^src/$file" "$tree/out"; then
      echo "src/$file with '$line': failed without naming the file:"
      cat "$tree/out"
      failures=$((failures + 1))
    fi
  done <<'CASES'
data/datafile.cpp|#include <unistd.h>|1
data/mapping.h|#include <sys/mman.h>|1
data/trim.cpp|  #  include <malloc.h>|1
plot/save.cpp|#include <fstream>|1
analysis/open.cpp|#include <filesystem>|1
app/errors.cpp|#include <cerrno>|1
edit/load.cpp|#include <dlfcn.h>|1
learn/sum.cpp|#include <math.h>|1
main.cpp|#include <pthread.h>|1
platform/files.cpp|#include <unistd.h>|0
platform/qt/files.cpp|#include <sys/stat.h>|0
data/sum.cpp|#include <cmath>|0
dialogue/run.cpp|#include <thread>|0
analysis/text.cpp|#include <cstdio>|0
data/old.cpp|// #include <unistd.h>|0
data/local.cpp|#include "data/unistd.h"|0
CASES
  finish $failures "layering (self-test of the headers check): $failures of $cases cases wrong" \
         "layering (self-test of the headers check): $cases cases right"
fi

if [ "$mode" = headers ]; then
  # The C++ library's headers, which every layer may include.
  declare -A standard
  for h in algorithm any array atomic barrier bit bitset charconv chrono compare complex concepts \
           condition_variable coroutine deque exception execution format forward_list functional future \
           initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map memory \
           memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex \
           scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept \
           stop_token streambuf string string_view syncstream system_error thread tuple type_traits \
           typeindex typeinfo unordered_map unordered_set utility valarray variant vector version \
           cassert cctype cfenv cfloat cinttypes climits clocale cmath cstdarg cstddef cstdint cstdio \
           cstdlib cstring cuchar cwchar cwctype; do
    standard[$h]=1
  done
  # The C++ library's headers that reach the operating system, and why the
  # platform layer keeps them: the program's files, errors and signals
  # behave as the platform layer says, the same on every system.
  declare -A platform_only=(
    [filesystem]="paths, sizes and folders are the platform's: platform/files.h"
    [fstream]="files are read and written by platform/files.h (the save that never loses the old file)"
    [cerrno]="errno is a system call's error: the call and its words belong in src/platform"
    [csignal]="signals are the operating system's"
    [csetjmp]="jumps that skip destructors are the operating system's business, not the program's"
    [ctime]="the clock and the calendar are platform/clock.h and platform/dates.h"
  )
  # Any other header (<unistd.h>, <fcntl.h>, <sys/mman.h>, <malloc.h>,
  # <pthread.h>, <dirent.h>, <dlfcn.h>, <math.h> ...) is a system or C
  # header: a system call made through it ties the program to one system,
  # so it lives behind a function of src/platform (platform/files.h for
  # reading and saving, platform/memory.h for the heap, platform/largememory.h
  # for mappings). Tests and benchmarks may use them to set up what they check.
  failures=0
  checked=0
  while IFS= read -r hit; do
    file=${hit%%:*}
    file=${file#"$top/src/"}
    [[ $file == platform/* ]] && continue
    [[ $hit =~ \#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]] || continue
    header=${BASH_REMATCH[1]}
    checked=$((checked + 1))
    if [ -n "${platform_only[$header]+x}" ]; then
      echo "src/$file includes <$header>: ${platform_only[$header]}"
    elif [ -z "${standard[$header]+x}" ]; then
      echo "src/$file includes <$header>: a system header, for src/platform only"
    else
      continue
    fi
    failures=$((failures + 1))
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' "$top/src" --include='*.h' --include='*.cpp')
  finish $failures "layering (system headers): $failures forbidden of $checked" \
         "layering (system headers): $checked includes, none forbidden"
fi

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

finish $failures "layering (include arrows): $failures forbidden includes of $checked" \
       "layering (include arrows): $checked includes, 0 forbidden"
