// The data counter and the records in the page, in headless Chromium: a jackpot played on one
// day is counted, kept in IndexedDB past a reload, browsed back to from the next day and
// exported; the counter stands beside the board on a wide screen and below it on a narrow one.
//   SITE=build-web/site [SHOTS=folder] node --test counter.test.mjs
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { launch } from "./browser.mjs";
import { serve } from "./server.mjs";

const site = process.env.SITE;
let server;
const shots = process.env.SHOTS;
// A super reach with the group notice ending in a jackpot on the first spin (page.test.mjs).
const SuperGroupDraws = [6.5 / 14, 1.5 / 12, 0.5 / 9, 1.5 / 15, 9.5 / 20].join(",");
const Day = 86400000;

async function open(context, query, { daysAgo = 0, broken = null } = {}) {
  const page = await context.newPage();
  const errors = [], warnings = [];
  page.on("pageerror", (e) => errors.push(e.message));
  // The game's own warnings (a store that failed, records left out), not the browser's.
  page.on("console", (m) => {
    if (["warn", "warning"].includes(m.type()) && m.text().startsWith("forest-spring")) warnings.push(m.text());
  });
  // The wall clock moved back: the records take their days from Date.now.
  if (daysAgo) {
    await page.evaluateOnNewDocument((shift) => {
      const now = Date.now;
      Date.now = () => now() - shift;
    }, daysAgo * Day);
  }
  // Storage that fails as a private window or a full disk makes it fail; the signs the board
  // shows meanwhile are noted, frame by frame, in window.signsSeen.
  if (broken) {
    await page.evaluateOnNewDocument(() => {
      window.signsSeen = new Set();
      const look = () => {
        const state = typeof ForestPage !== "undefined" ? ForestPage.boardState() : "";
        for (const line of state.split("\n")) {
          const text = line.startsWith("sign ") ? line.split(" ").slice(5).join(" ") : "";
          if (text) window.signsSeen.add(text);
        }
        requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
    await page.evaluateOnNewDocument((local) => {
      indexedDB.open = () => { throw new DOMException("not in this window", "InvalidStateError"); };
      if (local) Storage.prototype.setItem = () => { throw new DOMException("full", "QuotaExceededError"); };
    }, broken === "both");
  }
  await page.goto(server.url + query);
  await page.waitForFunction(() => ForestPage.counterState() !== null, { timeout: 30000 });
  page.errors = errors;
  page.warnings = warnings;
  return page;
}

const state = (page) => page.evaluate(() => ForestPage.counterState());
const waitState = (page, check, arg) =>
  page.waitForFunction(check, { timeout: 120000, polling: 100 }, arg);

// The counter canvas's pixels in a rectangle of its own pixels (device ratio 1), after a paint.
function pixels(page, r) {
  return page.evaluate(({ x, y, w, h }) => {
    ForestPage.paintNow();
    const c = document.getElementById("counter");
    return [...c.getContext("2d").getImageData(x, y, w, h).data];
  }, r);
}

function colours(data) {
  const set = new Set();
  for (let i = 0; i < data.length; i += 4) set.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
  return set.size;
}

async function boxes(page) {
  return page.evaluate(() => {
    const box = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    };
    return { board: box("canvas"), counter: box("counter") };
  });
}

describe("the data counter in the page", { timeout: 300000 }, () => {
  let chromium, downloads;
  before(async () => {
    assert.ok(site, "SITE is the built page's folder");
    server = await serve(site);
    chromium = await launch();
    downloads = mkdtempSync(join(tmpdir(), "forest-downloads-"));
  });
  after(async () => {
    await chromium?.close();
    await server?.close();
    if (downloads) rmSync(downloads, { recursive: true, force: true });
  });

  test("a jackpot is counted, kept past a reload, browsed back to and exported", async () => {
    const context = await chromium.browser.createBrowserContext();
    // Played yesterday.
    const played = await open(context, `?seed=3&draws=${SuperGroupDraws}&data`, { daysAgo: 1 });
    const before = await state(played);
    assert.deepEqual([before.spins, before.lastJackpots.length, before.daysBack], [0, 0, 0]);
    const face = await pixels(played, { x: 0, y: 0, w: 236, h: 480 });
    assert.ok(colours(face) > 4, "the counter is painted");
    await played.keyboard.press("Enter");  // Start
    await waitState(played, () => ForestPage.counterState().lastJackpots.length === 1);
    const after = await state(played);
    assert.equal(after.lastJackpots[0].spinsTook, 1, JSON.stringify(after));
    assert.equal(after.kakuhenJackpots + after.normalJackpots, 1);
    assert.equal(after.spinsSinceLastJackpot, after.spins - 1);
    assert.notDeepEqual(await pixels(played, { x: 0, y: 0, w: 236, h: 480 }), face,
                        "the jackpot shows on the counter");
    await shoot(played, "counter-jackpot.png");

    // E: the records as the desktop exports them.
    const cdp = await played.createCDPSession();
    await cdp.send("Page.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    await played.keyboard.press("e");
    const file = join(downloads, "forest-spring-records.json");
    for (let i = 0; i < 100 && !readdirSync(downloads).includes("forest-spring-records.json"); i++)
      await new Promise((r) => setTimeout(r, 100));
    const exported = JSON.parse(readFileSync(file, "utf8"));
    assert.equal(exported.sessions.length, 1);
    const [session] = exported.sessions;
    assert.equal(session.ended, null, "still playing");
    assert.deepEqual(session.jackpots.map((j) => [j.spin, j.spins_since_previous, j.kakuhen_after]),
                     [[1, 1, after.kakuhenJackpots === 1]]);
    assert.equal(session.day, after.day);
    assert.deepEqual([played.errors, played.warnings], [[], []]);
    await played.close();

    // Today, in a new page: nothing played yet, yesterday one ← away, read from the store.
    const today = await open(context, "?data");
    const fresh = await state(today);
    assert.deepEqual([fresh.spins, fresh.daysBack, fresh.earlier, fresh.later], [0, 0, true, false]);
    assert.notEqual(fresh.day, after.day);
    await today.keyboard.press("ArrowLeft");
    await waitState(today, (day) => ForestPage.counterState().day === day &&
                                    ForestPage.counterState().lastJackpots.length === 1, after.day);
    const yesterday = await state(today);
    assert.deepEqual([yesterday.daysBack, yesterday.later, yesterday.lastJackpots],
                     [1, true, after.lastJackpots]);
    await today.keyboard.press("Home");
    await waitState(today, () => ForestPage.counterState().daysBack === 0);

    // D hides it and is kept for the next visit.
    await today.keyboard.press("d");
    assert.equal(await today.evaluate(() => document.getElementById("counter").hidden), true);
    await today.goto(server.url);  // without ?data, which holds for one visit
    await today.waitForFunction(() => document.body.dataset.state === "ready");
    assert.equal(await today.evaluate(() => ForestPage.counterShown()), false);
    assert.deepEqual([today.errors, today.warnings], [[], []]);
    await context.close();
  });

  test("without IndexedDB the records go to localStorage; without either, one warning, a sign, and play goes on", async () => {
    for (const [broken, kept, warnings, signs] of [["indexedDB", 1, 0, []],
                                                   ["both", 0, 1, ["Records off: this browser keeps none"]]]) {
      const context = await chromium.browser.createBrowserContext();
      const page = await open(context, "?data", { broken });
      await page.keyboard.press("Enter");  // Start: the session is written at once
      await waitState(page, () => ForestPage.counterState().spins >= 1);
      const keys = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("forest-spring/session/")));
      assert.equal(keys.length, kept, `${broken}: ${keys}`);
      assert.equal(page.warnings.length, warnings, `${broken}: ${page.warnings}`);
      assert.deepEqual(await page.evaluate(() => [...window.signsSeen]), signs, broken);
      assert.deepEqual(page.errors, []);
      await context.close();
    }
  });

  test("the counter stands beside the board on a wide screen and below it on a narrow one", async () => {
    const context = await chromium.browser.createBrowserContext();
    const page = await open(context, "?data");
    for (const [width, height, where] of [[1600, 800, "beside"], [600, 1000, "below"]]) {
      await page.setViewport({ width, height });
      await page.waitForFunction(() => new Promise((r) => requestAnimationFrame(() => r(true))));
      const { board, counter } = await boxes(page);
      const sizes = `board ${JSON.stringify(board)}, counter ${JSON.stringify(counter)}`;
      if (where === "beside") {
        assert.ok(counter.left >= board.right - 1 && counter.top < board.bottom, sizes);
      } else {
        assert.ok(counter.top >= board.bottom - 1 && counter.left < board.right, sizes);
      }
      assert.ok(counter.right <= width + 1 && counter.bottom <= height + 1, `on the screen: ${sizes}`);
      // The same scale as the board: as tall as it beside it, painted.
      assert.ok(Math.abs((counter.bottom - counter.top) - (board.bottom - board.top)) <= 1, sizes);
      const c = await page.evaluate(() => {
        ForestPage.paintNow();
        const el = document.getElementById("counter");
        const d = el.getContext("2d").getImageData(0, 0, el.width, el.height).data;
        const set = new Set();
        for (let i = 0; i < d.length; i += 16) set.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
        return set.size;
      });
      assert.ok(c > 4, `the counter is painted ${where}`);
      await shoot(page, `counter-${where}.png`);
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

async function shoot(page, name) {
  if (!shots) return;
  await page.screenshot({ path: join(shots, name) });
}
