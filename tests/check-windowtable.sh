#!/usr/bin/env bash
# The README's table of windows is the map a newcomer reads, so it is held to
# the code: check-windowtable.sh <top> [selftest]
#   - every window the menu table opens has a row, and every row naming a menu
#     item names the class that item opens;
#   - every file a row names exists (`plots/timewindow.*` stands for the .h and
#     the .cpp of that name);
#   - the Compute module a row names is a namespace of that name, declared with
#     a Compute in the header of the same name, beside the window.
#   selftest runs the check on a made-up tree and fails when it lets a wrong
#   row through or stops a right one.
set -u
top=$1
mode=${2:-check}

check() {
  local root=$1 readme=$1/README.md menu=$1/src/app/menutable.cpp
  local failures=0 rows=0
  local -A listed=()
  # The rows of the table: | Menu > Item | `Class` | `folder/file.*`, ... | `Namespace` |
  while IFS= read -r line; do
    local item class files module
    item=$(printf '%s' "$line" | awk -F'|' '{print $2}' | sed 's/^ *//; s/ *$//')
    class=$(printf '%s' "$line" | awk -F'|' '{print $3}' | grep -o '`[A-Za-z0-9]*`' | head -n 1 | tr -d '`')
    files=$(printf '%s' "$line" | awk -F'|' '{print $4}' | tr -d '`,')
    module=$(printf '%s' "$line" | awk -F'|' '{print $5}' | tr -d '` ')
    [ -n "$class" ] || continue
    rows=$((rows + 1))
    listed[$class]=1
    # A menu item as "Menu > Item": the menu table's row of that item opens the class.
    if [[ "$item" == *" > "* ]]; then
      local menuName=${item%% > *} itemName=${item#* > }
      if ! grep -F -A1 "{\"$menuName\", \"$itemName\"," "$menu" | grep -q "<$class>"; then
        echo "README: \"$item\" does not open $class in src/app/menutable.cpp"
        failures=$((failures + 1))
      fi
    fi
    local f found
    for f in $files; do
      found=0
      if [[ "$f" == *".*" ]]; then
        for ext in h cpp; do
          if [ -f "$root/src/${f%.*}.$ext" ]; then found=$((found + 1)); fi
        done
        [ "$found" -eq 2 ] || { echo "README: $class names $f, but src/${f%.*}.h and .cpp are not both there"; failures=$((failures + 1)); }
      elif [ ! -f "$root/src/$f" ]; then
        echo "README: $class names src/$f, which is not there"
        failures=$((failures + 1))
      fi
    done
    if [ -n "$module" ] && [ "$module" != "—" ]; then
      local header lower
      lower=$(printf '%s' "$module" | tr '[:upper:]' '[:lower:]')
      header=""
      for f in $files; do
        case "$f" in */"$lower".*|*/"$lower".h) header="$root/src/${f%.*}.h" ;; esac
      done
      if [ -z "$header" ]; then
        echo "README: $class's module $module is in no file named $lower.h among its files"
        failures=$((failures + 1))
      elif ! grep -q "^namespace $module {" "$header" 2>/dev/null || ! grep -q "Compute(" "$header"; then
        echo "README: ${header#"$root"/} does not declare namespace $module with a Compute"
        failures=$((failures + 1))
      fi
    fi
  done < <(sed -n '/^### Every window/,/^###* [^E]/p' "$readme" | grep '^| ' | grep -v '^| Menu item' )
  # Every window the menu table opens is in the table.
  local c
  for c in $(grep -o 'Open[A-Za-z:]*<[A-Za-z]*>' "$menu" | sed 's/.*<\(.*\)>/\1/' | sort -u); do
    [ -n "${listed[$c]:-}" ] || { echo "README: the table of windows has no row for $c"; failures=$((failures + 1)); }
  done
  [ "$rows" -gt 0 ] || { echo "README: no table of windows under \"### Every window\""; failures=$((failures + 1)); }
  if [ "$failures" -gt 0 ]; then return 1; fi
  echo "README's table of windows: $rows rows, each as the code has it"
  return 0
}

if [ "$mode" = selftest ]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  make_tree() {
    rm -rf "$scratch/t" && mkdir -p "$scratch/t/src/app" "$scratch/t/src/plots"
    printf '%s\n' '      {"Visualize", "Time Plot", "VisualiseTimePlot", "Cmd+8", R::Tac2, OpenDataSetWindow<TimeWindow>},' \
      >"$scratch/t/src/app/menutable.cpp"
    touch "$scratch/t/src/plots/timewindow.h" "$scratch/t/src/plots/timewindow.cpp" "$scratch/t/src/plots/timeplots.cpp"
    printf 'namespace TimePlots {\nResult Compute(const DataWindow& data, const Settings& s);\n}\n' \
      >"$scratch/t/src/plots/timeplots.h"
    printf '# X\n\n### Every window\n\n| Menu item | Class | Files | Compute |\n|---|---|---|---|\n%s\n' "$1" \
      >"$scratch/t/README.md"
  }
  good='| Visualize > Time Plot | `TimeWindow` | `plots/timewindow.*`, `plots/timeplots.*` | `TimePlots` |'
  bad=('| Visualize > Time Plot | `TimeWindow` | `plots/timewindow.*`, `plots/timeplot.*` | `TimePlots` |'
       '| Visualize > Time Plot | `TimeWindow` | `plots/timewindow.*`, `plots/timeplots.*` | `TimeSeries` |'
       '| Visualize > Time Plots | `TimeWindow` | `plots/timewindow.*`, `plots/timeplots.*` | `TimePlots` |'
       '| Visualize > Time Plot | `BarWindow` | `plots/timewindow.*`, `plots/timeplots.*` | `TimePlots` |')
  make_tree "$good"
  check "$scratch/t" >/dev/null || { echo "selftest: a right row was refused"; check "$scratch/t"; exit 1; }
  for row in "${bad[@]}"; do
    make_tree "$row"
    if check "$scratch/t" >/dev/null; then echo "selftest: a wrong row was let through: $row"; exit 1; fi
  done
  echo "selftest: the check stops each wrong row and lets the right one through"
  exit 0
fi

check "$top"
