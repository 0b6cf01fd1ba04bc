#!/usr/bin/env bash
# The core and the painter must build anywhere: no SDL, X11, browser or POSIX header in board/,
# reels/, reach/, notices/, machine/, paint/; nor in records/ and settings/, which the page
# builds too.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
pattern='#[[:space:]]*include[[:space:]]*[<"](SDL|X11/|unistd\.h|sys/|pthread\.h|fcntl\.h|dlfcn\.h|signal\.h|poll\.h|termios\.h|spawn\.h|dirent\.h|fontconfig/|emscripten)'
if hits=$(grep -rnE "$pattern" board reels reach notices machine paint records settings); then
  echo "platform headers in the core or the painter:"
  echo "$hits"
  exit 1
fi
echo "core and painter are free of platform headers"
