#!/usr/bin/env bash
# Checks that every #include runs down the layers, never up or sideways:
#   scripts/check_layers.sh          (run by ctest as layering_test)
#
# Every folder that holds .h or .cpp files has a line in cmake/layers.txt, the
# layer graph (read there what each kind of line means): it may include itself
# and what its line names, a folder (its own files, not its sub-folders, which
# have lines of their own) or a single header. A folder without a line fails
# the check, so a new folder gets its place when it is made; a line whose
# folder holds no code any more fails too.
#
# Test-only code is *_test.cpp, *_test_*.h, *_test_*.cpp and every file of the
# test folders. It may also include testing/, the test helpers of the folders
# it may include and what the table's "also" line names for its folder; a
# test-only header (*_test_*.h) is included by test-only code alone.
# The build refuses the same includes (brevora_headers, cmake/BrevoraHeaders.cmake):
# a target sees only the headers of what it links, and a layer links only
# layers its line names (brevora_layer, cmake/BrevoraLayers.cmake).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The table (cmake/layers.txt): its entries, continuation lines joined, with
# the names of "let" entries expanded.
table=cmake/layers.txt
declare -A allowed=() tests_also=() names=()
tests_only=" "
helpers=""
expand() {
  local word out=""
  for word in $1; do
    if [[ $word == \$* ]]; then out+=" ${names[${word#\$}]-}"; else out+=" $word"; fi
  done
  echo "$out"
}
while IFS= read -r entry; do
  kind=${entry%% *}
  rest=${entry#* }
  folder=${rest%%:*}
  [ "$kind" = "helpers:" ] && { helpers=${entry#helpers:}; continue; }
  # $layers: the folders of the layer entries, which come first.
  [[ $kind == layer || $kind == let || -n ${names[layers]+set} ]] || names[layers]="${!allowed[*]}"
  value=$(expand "${rest#*:}")
  case $kind in
    let) names[$folder]=$value ;;
    layer | top) allowed[$folder]=$value ;;
    tests) allowed[$folder]=$value; tests_only+="$folder " ;;
    also) tests_also[$folder]=$value ;;
    *) echo "$table: an entry of unknown kind: $entry" >&2; exit 1 ;;
  esac
done < <(sed -e '/^#/d' -e '/^[[:space:]]*$/d' "$table" | awk '/^ /{line = line $0; next} {if (line != "") print line; line = $0} END {if (line != "") print line}')
for folder in $helpers; do
  allowed[$folder/testing]="$folder ${allowed[$folder]} ${tests_also[$folder]:-}"
  tests_only+="$folder/testing "
done

# One space around and between the names of each line.
for folder in "${!allowed[@]}"; do allowed[$folder]=" $(echo $folder ${allowed[$folder]}) "; done
for folder in "${!tests_also[@]}"; do tests_also[$folder]=" $(echo ${tests_also[$folder]}) "; done

status=0
fail() {
  echo "$1" >&2
  status=1
}

# Every folder with code has a line, and every line a folder with code.
files=()
declare -A has_code=()
while IFS= read -r file; do
  [ -f "$file" ] || continue
  folder=${file%/*}
  if [ "$folder" = "$file" ] || [ -z "${allowed[$folder]+set}" ]; then
    fail "$file is in a folder $table does not know: give the folder its line there"
    continue
  fi
  files+=("$file")
  has_code[$folder]=1
done < <(git ls-files '*.h' '*.cpp')
for folder in "${!allowed[@]}"; do
  [ -n "${has_code[$folder]:-}" ] || fail "$table has a line for $folder, which holds no code"
done

# Each include of a file of the tree, as "file<TAB>included".
declare -A helpers_of=()
while IFS=$'\t' read -r file target; do
  folder=${file%/*}
  ok=${allowed[$folder]}
  test_only=0
  case $file in *_test.cpp|*_test_*.h|*_test_*.cpp) test_only=1 ;; esac
  [[ $tests_only == *" $folder "* ]] && test_only=1
  if [ $test_only -eq 1 ]; then
    if [ -z "${helpers_of[$folder]+set}" ]; then
      helpers_of[$folder]=" "
      for name in $ok ${tests_also[$folder]:-}; do helpers_of[$folder]+="$name/testing "; done
    fi
    ok="${ok}testing${tests_also[$folder]:- }${helpers_of[$folder]# }"
  fi
  target=${target//\/\//\/}  # "a//b.h" is "a/b.h"
  if [[ $test_only -eq 0 && ${target##*/} == *_test_*.h ]]; then
    fail "$file includes \"$target\", a header of the tests"
  elif [[ $ok != *" ${target%/*} "* && $ok != *" $target "* ]]; then
    fail "$file includes \"$target\" from a layer it may not use"
  fi
done < <(printf '%s\0' "${files[@]}" | xargs -0 grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/' |
         sed -n 's/^\([^:]*\):[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\/[^"]*\)".*/\1\t\2/p')
exit $status
