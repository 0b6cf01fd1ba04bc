#!/usr/bin/env bash
# Lighthouse's scores and metrics for the built page, on a phone (Lighthouse's default: a
# mid-range phone's screen, slow 4G and 4× CPU slowdown) and on a desktop (--preset=desktop),
# against the system's Chromium. Not part of the test command: the figures depend on the
# machine, so run it on a quiet one (the load average is printed first).
#   tools/lighthouse.sh [SITE] [RUNS]     (SITE defaults to build-web/site, RUNS to 1)
# Installs lighthouse 12.2.3 with npm into $XDG_CACHE_HOME/forest-spring/lighthouse-12.2.3
# when missing. The reports are left in a temporary folder whose name is printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=$(realpath "${1:-$root/build-web/site}")
runs=${2:-1}
version=12.2.3
cache=${XDG_CACHE_HOME:-$HOME/.cache}/forest-spring/lighthouse-$version
chromium=${CHROMIUM:-/usr/bin/chromium}

[ -f "$site/index.html" ] || { echo "no built page in $site (tools/web_build.sh)" >&2; exit 1; }
if [ ! -x "$cache/node_modules/.bin/lighthouse" ]; then
  mkdir -p "$cache"
  npm install --prefix "$cache" --no-audit --no-fund --no-save "lighthouse@$version" >&2
fi
lighthouse=$cache/node_modules/.bin/lighthouse
"$lighthouse" --version | grep -qx "$version" || { echo "not lighthouse $version in $cache" >&2; exit 1; }

reports=$(mktemp -d "${TMPDIR:-/tmp}/forest-lighthouse-XXXXXX")
# The site from tests/web/server.mjs on a free port, for as long as this script runs.
node --input-type=module -e "
  import { serve } from '$root/tests/web/server.mjs';
  const s = await serve(process.argv[1]);
  console.log(s.url);
" "$site" >"$reports/url" &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$reports/url" ] && break; sleep 0.1; done
url=$(cat "$reports/url")
[ -n "$url" ] || { echo "the server did not start" >&2; exit 1; }

echo "lighthouse $version, $("$chromium" --version 2>/dev/null | head -1), load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "site: $site at $url; reports in $reports"
# Chromium will not start its sandbox as root; any other user keeps it.
sandbox=""
[ "$(id -u)" = 0 ] && sandbox="--no-sandbox"
for preset in mobile desktop; do
  for run in $(seq "$runs"); do
    args=()
    [ "$preset" = desktop ] && args=(--preset=desktop)
    # A fresh profile each run: nothing cached, no service worker from the run before.
    profile=$(mktemp -d "$reports/profile-XXXXXX")
    CHROME_PATH=$chromium "$lighthouse" "$url" "${args[@]}" --quiet --output=json \
      --output-path="$reports/$preset-$run.json" \
      --chrome-flags="--headless=new $sandbox --user-data-dir=$profile --no-first-run --disable-background-networking --disable-component-update --disable-sync" \
      || { echo "lighthouse failed ($preset, run $run)" >&2; exit 1; }
    rm -rf "$profile"
    node -e '
      const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
      const score = (k) => Math.round(r.categories[k].score * 100);
      const ms = (k) => r.audits[k].numericValue;
      const s = (k) => (ms(k) / 1000).toFixed(2) + " s";
      // As Lighthouse counts them: with its CPU slowdown applied.
      const tasks = r.audits["long-tasks"].details?.items || [];
      const longest = Math.round(Math.max(0, ...tasks.map((t) => t.duration)));
      console.log(`${process.argv[2].padEnd(7)} run ${process.argv[3]}: ` +
        `performance ${score("performance")}, accessibility ${score("accessibility")}, ` +
        `best practices ${score("best-practices")}, SEO ${score("seo")}; ` +
        `FCP ${s("first-contentful-paint")}, LCP ${s("largest-contentful-paint")}, ` +
        `TBT ${Math.round(ms("total-blocking-time"))} ms, CLS ${ms("cumulative-layout-shift").toFixed(3)}, ` +
        `SI ${s("speed-index")}; longest main-thread task ${longest} ms`);
      const failed = Object.values(r.audits)
        .filter((a) => a.score !== null && a.score < 0.9 && a.scoreDisplayMode !== "informative" &&
                       a.scoreDisplayMode !== "notApplicable" && a.scoreDisplayMode !== "manual")
        .map((a) => a.id);
      if (failed.length) console.log(`        below 0.9: ${failed.join(", ")}`);
    ' "$reports/$preset-$run.json" "$preset" "$run"
  done
done
