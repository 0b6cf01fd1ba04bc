// The page's main-thread tasks from navigation until everything after the first board is in,
// with the CPU slowed down 4 times (as Lighthouse's phone): the longest tasks and what each
// spent its time on, from a Chrome trace. Reports only; it asserts nothing.
//   node tests/web/measure_long_tasks.mjs SITE_DIR [--loads N] [--rate R] [--top K]
import { launch } from "./browser.mjs";
import { serve } from "./server.mjs";

const args = process.argv.slice(2);
const site = args[0];
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const loads = option("--loads", 3), rate = option("--rate", 4), top = option("--top", 3);
if (!site) {
  console.error("usage: measure_long_tasks.mjs SITE_DIR [--loads N] [--rate R] [--top K]");
  process.exit(2);
}

const Categories = ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8.execute",
                    "blink", "loading", "toplevel", "disabled-by-default-v8.compile", "v8"];
const TaskNames = new Set(["RunTask", "ThreadControllerImpl::RunTask"]);

// The events of one trace, from Tracing.dataCollected until Tracing.tracingComplete.
async function traced(cdp, during) {
  const events = [];
  cdp.on("Tracing.dataCollected", (e) => events.push(...e.value));
  const complete = new Promise((r) => cdp.once("Tracing.tracingComplete", r));
  await cdp.send("Tracing.start", { transferMode: "ReportEvents", traceConfig: { includedCategories: Categories } });
  await during();
  await cdp.send("Tracing.end");
  await complete;
  return events;
}

// The page's main thread: the one that evaluated the page's own scripts.
function mainThread(events, origin) {
  const own = events.find((e) => e.name === "EvaluateScript" && (e.args?.data?.url || "").startsWith(origin));
  return own ? { pid: own.pid, tid: own.tid } : null;
}

// A task's time by what ran inside it: the events nested in it by their own time (without
// what they ran in turn), the largest first, in ms.
function breakdown(task, inside) {
  const within = inside.filter((e) => e !== task && e.ts >= task.ts && e.ts + (e.dur || 0) <= task.ts + task.dur)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const own = new Map();  // event -> own time
  const stack = [];
  for (const e of within) {
    while (stack.length && stack.at(-1).ts + stack.at(-1).dur <= e.ts) stack.pop();
    own.set(e, e.dur || 0);
    if (stack.length) own.set(stack.at(-1), own.get(stack.at(-1)) - (e.dur || 0));
    stack.push(e);
  }
  const by = new Map();
  for (const [e, t] of own) {
    let name = e.name;
    if (["FunctionCall", "EvaluateScript", "v8.compile"].includes(e.name))
      name += ` ${(e.args?.data?.url || "").split("/").pop()}:${e.args?.data?.functionName || ""}`;
    by.set(name, (by.get(name) || 0) + t / 1000);
  }
  return [...by].sort((a, b) => b[1] - a[1]).slice(0, 8)
    .map(([n, ms]) => `${n.trim()} ${ms.toFixed(0)}`).join("; ");
}

const server = await serve(site);
const chromium = await launch({ width: 412, height: 823 });
try {
  for (let load = 1; load <= loads; load++) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate });
    const events = await traced(cdp, async () => {
      const loaded = page.evaluateOnNewDocument(() => addEventListener("forest-loaded", () => { window.forestLoaded = true; }));
      await loaded;
      await page.goto(server.url);
      await page.waitForFunction(() => window.forestLoaded === true, { timeout: 120000, polling: 200 });
      await new Promise((r) => setTimeout(r, 2000));
    });
    const main = mainThread(events, server.url);
    const inside = events.filter((e) => e.pid === main.pid && e.tid === main.tid && e.ph === "X");
    const tasks = inside.filter((e) => TaskNames.has(e.name) && e.dur)
      // Only outermost tasks.
      .filter((t, _, all) => !all.some((o) => o !== t && o.ts <= t.ts && o.ts + o.dur >= t.ts + t.dur && o.dur > t.dur));
    tasks.sort((a, b) => b.dur - a.dur);
    const firstBoard = await page.evaluate(() => ForestPage.stats.firstBoardMs);
    const blocking = tasks.reduce((sum, t) => sum + Math.max(0, t.dur / 1000 - 50), 0);
    console.log(`load ${load} at ${rate}x: first board at ${firstBoard.toFixed(0)} ms; ` +
                `${tasks.filter((t) => t.dur > 50000).length} tasks over 50 ms, ` +
                `blocking (sum over 50 ms) ${blocking.toFixed(0)} ms; longest:`);
    const start = Math.min(...inside.map((e) => e.ts));
    for (const t of tasks.slice(0, top))
      console.log(`  ${(t.dur / 1000).toFixed(0)} ms at ${((t.ts - start) / 1000).toFixed(0)} ms: ${breakdown(t, inside)}`);
    await context.close();
  }
} finally {
  await chromium.close();
  await server.close();
}
