// Measures the page's budgets in headless Chromium and prints them: what the whole page
// transfers and what of it comes before the first board, the time from navigation to the
// first board (fresh, and from the service worker's cache), the CPU of play, and the JS heap
// over a long play. Reports only; it asserts nothing.
//   node tests/web/measure_budgets.mjs SITE_DIR [--minutes M] [--cpu-seconds S] [--loads N]
import { readdirSync, readFileSync } from "node:fs";
import { launch } from "./browser.mjs";
import { serve } from "./server.mjs";

const args = process.argv.slice(2);
const site = args[0];
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const minutes = option("--minutes", 10);
const cpuSeconds = option("--cpu-seconds", 30);
const loads = option("--loads", 5);
if (!site) {
  console.error("usage: measure_budgets.mjs SITE_DIR [--minutes M] [--cpu-seconds S] [--loads N]");
  process.exit(2);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The kind of a Chromium process, from its --type= switch: the browser itself has none.
function kindOf(pid) {
  try {
    const argv = readFileSync(`/proc/${pid}/cmdline`, "utf8").split(/[\0 ]/);
    const type = argv.find((a) => a.startsWith("--type="));
    if (!type) return "browser";
    const service = argv.find((a) => a.startsWith("--utility-sub-type="));
    return service ? service.slice(service.lastIndexOf(".") + 1) : type.slice(7);
  } catch {
    return "gone";
  }
}

// CPU seconds used so far by a process and all its descendants (the browser's processes),
// in all and by kind of process.
function cpuOfTree(root) {
  const tick = 100;  // USER_HZ on Linux
  const children = new Map();
  const times = new Map();
  for (const d of readdirSync("/proc")) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = readFileSync(`/proc/${d}/stat`, "utf8");
      const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const ppid = +f[1];
      times.set(+d, (+f[11] + +f[12]) / tick);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(+d);
    } catch { /* gone */ }
  }
  const byKind = new Map();
  let total = 0;
  const walk = (pid) => {
    const t = times.get(pid) || 0;
    total += t;
    const kind = kindOf(pid);
    byKind.set(kind, (byKind.get(kind) || 0) + t);
    for (const c of children.get(pid) || []) walk(c);
  };
  walk(root);
  return { total, byKind };
}

async function metrics(cdp) {
  const { metrics: list } = await cdp.send("Performance.getMetrics");
  return Object.fromEntries(list.map((m) => [m.name, m.value]));
}

// The CPU over a span: the page's main thread, and every Chromium process by kind. The page
// counts its painted frames in ForestPage.stats.frames; returns the frames a second.
async function cpuOver(page, cdp, what, seconds) {
  const frames = () => page.evaluate(() => ForestPage.stats.frames);
  const m0 = await metrics(cdp);
  const c0 = cpuOfTree(pid);
  const f0 = await frames();
  const t0 = Date.now();
  await sleep(seconds * 1000);
  const m1 = await metrics(cdp);
  const c1 = cpuOfTree(pid);
  const f1 = await frames();
  const wall = (Date.now() - t0) / 1000;
  const percent = (s) => (100 * s / wall).toFixed(1) + " %";
  const kinds = [...c1.byKind].filter(([kind, t]) => t - (c0.byKind.get(kind) || 0) > 0)
    .map(([kind, t]) => `${kind} ${percent(t - (c0.byKind.get(kind) || 0))}`);
  const fps = (f1 - f0) / wall;
  console.log(`CPU ${what} (${seconds} s): page's main thread ${percent(m1.TaskDuration - m0.TaskDuration)} of a core; all Chromium processes ${percent(c1.total - c0.total)} (${kinds.join(", ")}); ${fps.toFixed(1)} frames/s`);
  return fps;
}

// The browser's own cost of a frame: a canvas of the board's size that changes an 8-pixel
// square as often as the game painted. What the page costs beyond it is the page's own.
const FloorPage = (fps) => `<!DOCTYPE html><body style="margin:0">
<canvas id="c" width="709" height="688"></canvas><script>
const ctx = document.getElementById("c").getContext("2d", { alpha: false });
ctx.fillRect(0, 0, 709, 688);
window.ForestPage = { stats: { frames: 0 } };
let n = 0;
setInterval(() => requestAnimationFrame(() => {
  ctx.fillStyle = n++ & 1 ? "#f00" : "#0f0";
  ctx.fillRect(5, 5, 8, 8);
  ForestPage.stats.frames++;
}), 1000 / ${fps});
</script>`;

const server = await serve(site);
const { browser, close } = await launch();
const pid = browser.process().pid;
const mb = (b) => (b / 1e6).toFixed(2) + " MB";

try {
  // 1. Weight and time to the first board, five fresh loads.
  const firsts = [], firstBytes = [];
  let transferred = 0, requests = 0;
  for (let run = 0; run < loads; run++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
    let bytes = 0, count = 0;
    cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; count++; });
    await page.goto(server.url, { waitUntil: "networkidle0" });
    await page.waitForFunction(() => document.body.dataset.state === "ready");
    const [first, before] = await page.evaluate(() => {
      const board = performance.getEntriesByName("forest-first-board")[0].startTime;
      const loads = [performance.getEntriesByType("navigation")[0], ...performance.getEntriesByType("resource")];
      return [board, loads.filter((e) => e.startTime < board).reduce((sum, e) => sum + e.transferSize, 0)];
    });
    firsts.push(first);
    firstBytes.push(before);
    if (run === 0) { transferred = bytes; requests = count; }
    await context.close();
  }
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  const runs = (list) => list.map((f) => f.toFixed(0)).join(", ");
  if (loads > 0) {
    console.log(`page weight: ${mb(transferred)} transferred in ${requests} requests (everything the page loads before and after the first board)`);
    console.log(`first board after navigation: median ${median(firsts).toFixed(0)} ms (runs: ${runs(firsts)}), after ${mb(median(firstBytes))} (runs: ${firstBytes.map(mb).join(", ")})`);

    // The same from the service worker's cache: one visit, then loads with the worker in
    // control. What the server sends then is the browser's check of the worker script.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 60000 });
    const sentNow = () => [...server.sent.values()].reduce((a, b) => a + b, 0);
    const cached = [], cachedBytes = [];
    for (let run = 0; run < loads; run++) {
      const sent = sentNow();
      await page.reload({ waitUntil: "networkidle0" });
      await page.waitForFunction(() => document.body.dataset.state === "ready");
      cached.push(await page.evaluate(() => performance.getEntriesByName("forest-first-board")[0].startTime));
      cachedBytes.push(sentNow() - sent);
    }
    console.log(`first board from the worker's cache: median ${median(cached).toFixed(0)} ms (runs: ${runs(cached)}); the server sent ${cachedBytes.map((b) => b + " B").join(", ")}`);
    await context.close();
  }

  // 2. CPU before Start and while spinning (Start, then play settles before the measure).
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  await page.goto(server.url + "?seed=1");
  await page.waitForFunction(() => document.body.dataset.state === "ready");
  await sleep(1000);
  await cpuOver(page, cdp, "before Start", Math.max(5, cpuSeconds / 3));
  await page.mouse.click(652 + 22 + 158, 164 + 12 + 40);
  await sleep(3000);
  const playingFps = await cpuOver(page, cdp, "while playing", cpuSeconds);
  // The same play with the data counter shown (D, to the board's canvas, which has the focus).
  await page.keyboard.press("d");
  const shown = await page.waitForFunction(
    () => ForestPage.counterShown() && !document.getElementById("counter").hidden &&
      ForestPage.counterState() !== null, { timeout: 30000 }).then(() => true, () => false);
  await sleep(2000);
  if (shown) await cpuOver(page, cdp, "while playing, the data counter shown", cpuSeconds);
  else console.log("the data counter did not show: no measure with it");

  // 3. The JS heap over a long play, after a collection at each sample.
  const heap = async () => {
    await cdp.send("HeapProfiler.collectGarbage");
    const m = await metrics(cdp);
    const wasm = await page.evaluate(() => ForestPage.wasmBytes());
    return { js: m.JSHeapUsedSize, wasm };
  };
  await cdp.send("HeapProfiler.enable");
  const samples = [await heap()];
  for (let k = 1; k <= minutes; k++) {
    await sleep(60000);
    samples.push(await heap());
  }
  console.log(`JS heap used over ${minutes} min of play, after a collection each minute: ${samples.map((s) => mb(s.js)).join(" → ")}`);
  console.log(`wasm memory: ${mb(samples[0].wasm)} at the start, ${mb(samples[samples.length - 1].wasm)} at the end`);
  const caches = await page.evaluate(() => ForestPage.cacheSizes());
  console.log(`the page's caches at the end: ${caches.widths} text widths (at most 256), ${caches.captions} rendered captions (at most 192)`);

  // 4. The floor: the same browser painting next to nothing at the game's frame rate.
  await page.close();
  const floor = await browser.newPage();
  const floorCdp = await floor.createCDPSession();
  await floorCdp.send("Performance.enable");
  await floor.setContent(FloorPage(playingFps));
  await sleep(2000);
  await cpuOver(floor, floorCdp, "of a bare canvas changing 8 x 8 pixels as often", cpuSeconds);
} finally {
  await close();
  await server.close();
}
