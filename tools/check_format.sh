#!/usr/bin/env bash
# Checks the tracked C++ files against .clang-format without rewriting anything, and prints the
# diff that would make each one right. The style is pinned to clang-format 14 (Debian 12's):
# other versions lay out the same file differently, so their verdict would not be ours.
#   check_format.sh [ROOT]          fix a file with: clang-format-14 -i FILE
set -euo pipefail
Pinned=14
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

major() { "$1" --version 2>/dev/null | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p'; }
format=""
for candidate in "clang-format-$Pinned" clang-format; do
    path=$(command -v "$candidate" || true)
    if [ -n "$path" ] && [ "$(major "$path")" = "$Pinned" ]; then
        format=$path
        break
    fi
done
if [ -z "$format" ]; then
    if other=$(command -v clang-format); then
        echo "clang-format $(major "$other") is installed at $other, but the format is checked with" \
            "clang-format $Pinned, whose layout .clang-format was written for: install" \
            "clang-format-$Pinned (tools/deps.sh --test does)" >&2
    else
        echo "clang-format $Pinned is not installed (tools/deps.sh --test installs it)" >&2
    fi
    exit 1
fi

if [ -d .git ] || git rev-parse --git-dir >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -name '*.cpp' -o -name '*.h' | grep -v '^./build')
fi
bad=()
for f in "${files[@]}"; do
    if ! "$format" --dry-run --Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
done
if [ ${#bad[@]} -gt 0 ]; then
    for f in "${bad[@]}"; do
        "$format" "$f" | diff -u --label "a/$f" --label "b/$f" "$f" - || true
    done
    echo "not formatted as .clang-format says (${#bad[@]} files):"
    printf '  %s\n' "${bad[@]}"
    echo "apply the diff above, or fix with: $(basename "$format") -i FILE"
    exit 1
fi
echo "${#files[@]} C++ files formatted as .clang-format says (clang-format $Pinned)"
