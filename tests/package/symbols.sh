#!/usr/bin/env bash
# What our shared libraries and plugins export, as the dynamic linker sees it
# (nm -D, demangled). Fails, naming each symbol, on
#   - a library symbol outside namespace SevenSegment (a std:: template
#     instantiated over our types, a Qt inline function, a global name): it
#     would become part of our ABI and could stand in for another library's;
#     the one exception is qml_register_types_SevenSegment(), which Qt names
#     after the module and the module's plugin calls;
#   - an exported internal: SevenSegment::detail (the widgets' glue),
#     SevenSegment::quick (the items' glue), or a d-pointer class (…Private);
#   - a plugin symbol other than Qt's two plugin entry points;
#   - a file that is no shared object, or a library that exports nothing of ours.
#
# Usage: symbols.sh [--plugin FILE]... LIBRARY...
set -euo pipefail
libraries=()
plugins=()
while [ $# -gt 0 ]; do
  case $1 in
    --plugin) plugins+=("$2"); shift 2 ;;
    *) libraries+=("$1"); shift ;;
  esac
done
[ ${#libraries[@]} -gt 0 ] || { echo "usage: symbols.sh [--plugin FILE]... LIBRARY..."; exit 2; }

# Defined dynamic symbols, demangled, one a line. The linker defines the
# first three in every object it links; the version script keeps them out of a
# library, but not out of a plugin.
exported() {
  nm -D --defined-only --format=posix "$1" | cut -d' ' -f1 | c++filt
}
linker_defined='^(__bss_start|_edata|_end)$'
# Prefixes the demangler puts before the class a symbol belongs to.
owner() {
  sed -E 's/^(vtable for |typeinfo for |typeinfo name for |VTT for |construction vtable for |guard variable for |(non-)?virtual thunk to |covariant return thunk to )+//'
}

failed=0
report() { # FILE REASON SYMBOL
  echo "FAIL $(basename "$1"): $2: $3"
  failed=1
}
check_elf() {
  if ! file -L "$1" | grep -q 'ELF.*shared object'; then
    report "$1" "no shared object" "$(file -L "$1")"
    return 1
  fi
}

total=0
for lib in "${libraries[@]}"; do
  check_elf "$lib" || continue
  ours=0
  while IFS= read -r symbol; do
    total=$((total + 1))
    name=$(owner <<< "$symbol")
    if [ "$name" = "qml_register_types_SevenSegment()" ]; then
      continue
    elif [[ "$name" != SevenSegment::* ]]; then
      report "$lib" "outside namespace SevenSegment" "$symbol"
    elif [[ "$name" =~ ^SevenSegment::(detail|quick):: ]]; then
      report "$lib" "internal namespace" "$symbol"
    elif [[ "$name" =~ ^[^\(]*[A-Za-z0-9_]Private(::|$|\() || "$name" =~ ^[^\(]*::Private(::|$|\() ]]; then
      report "$lib" "d-pointer class" "$symbol"
    else
      ours=$((ours + 1))
    fi
  done < <(exported "$lib")
  [ "$ours" -gt 0 ] || report "$lib" "exports nothing of ours" "(none)"
done

for plugin in "${plugins[@]}"; do
  check_elf "$plugin" || continue
  while IFS= read -r symbol; do
    total=$((total + 1))
    if ! [[ "$symbol" =~ ^(qt_plugin_instance|qt_plugin_query_metadata_v2)$ || "$symbol" =~ $linker_defined ]]; then
      report "$plugin" "not a Qt plugin entry point" "$symbol"
    fi
  done < <(exported "$plugin")
done

if [ "$failed" = 0 ]; then
  echo "ok   $total symbols from ${#libraries[@]} libraries and ${#plugins[@]} plugins, all inside SevenSegment or Qt's plugin entry points"
fi
exit "$failed"
