#!/usr/bin/env bash
# Checks the tracked C++ files against .clang-format without rewriting anything. To fix a file:
# clang-format -i FILE (the same clang-format major version as here: the style can drift
# between versions).
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
    echo "clang-format is not installed (tools/deps.sh --test installs it)" >&2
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
    echo "not formatted as .clang-format says (${#bad[@]} files):"
    printf '  %s\n' "${bad[@]}"
    echo "fix with: $format -i FILE"
    exit 1
fi
echo "${#files[@]} C++ files formatted as .clang-format says"
