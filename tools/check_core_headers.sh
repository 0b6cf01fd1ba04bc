#!/usr/bin/env bash
# The core must build anywhere: no SDL, X11 or POSIX header in board/, reels/, reach/, notices/,
# machine/; nor in records/, which the page builds too.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
pattern='#[[:space:]]*include[[:space:]]*[<"](SDL|X11/|unistd\.h|sys/|pthread\.h|fcntl\.h|dlfcn\.h|signal\.h|poll\.h|termios\.h|spawn\.h|dirent\.h|fontconfig/)'
if hits=$(grep -rnE "$pattern" board reels reach notices machine records); then
  echo "platform headers in the core:"
  echo "$hits"
  exit 1
fi
echo "core is free of platform headers"
