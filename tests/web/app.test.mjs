// The page as an app in headless Chromium: installable, offline after one visit, a new
// build replacing the cache, at home on a phone's screen upright and on its side, the
// screen kept on while playing, and a first board that needs at most 1 MB.
//   SITE=build-web/site [SHOTS=folder] node --test app.test.mjs
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { launch } from "./browser.mjs";
import { serve } from "./server.mjs";

const site = process.env.SITE;
const shots = process.env.SHOTS;
const here = new URL(".", import.meta.url).pathname;
const workerSource = join(here, "..", "..", "web", "sw.js");
const Theme = [0x1d, 0x2a, 0x1f];
const LightYellow = [255, 255, 128];
const Reel = { x: 180 + 10, y: 236 + 10 };  // inside the left reel window, board pixels
const StartButton = { x: 652 + 22, y: 164 + 12 };
const MB = 1e6;

// What a build's worker says of it: the hash that names its cache and the files it holds.
function buildOf(folder) {
  const text = readFileSync(join(folder, "sw.js"), "utf8");
  return JSON.parse(text.match(/const Build = (\{[\s\S]*?\});/)[1]);
}

async function open(page, url) {
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state === "ready", { timeout: 30000 });
  return errors;
}

// The colour of board pixel (x, y) on the canvas, whatever its size on the screen.
function boardPixel(page, x, y) {
  return page.evaluate((bx, by) => {
    ForestPage.paintNow();
    const c = document.getElementById("canvas");
    const k = c.width / 709;
    const d = c.getContext("2d").getImageData(Math.floor((bx + 0.5) * k), Math.floor((by + 0.5) * k), 1, 1).data;
    return [d[0], d[1], d[2]];
  }, x, y);
}

const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null,
                                                   { timeout: 30000 });
const reelsMove = async (page) => {
  const before = await page.evaluate(() => ForestPage.boardState());
  await page.waitForFunction((b) => ForestPage.boardState() !== b, { timeout: 10000 }, before);
};

describe("the page as an app", { timeout: 480000 }, () => {
  let server, chromium, copy;
  before(async () => {
    assert.ok(site, "SITE is the built page's folder");
    // A copy, so that a new build can be served at the same address.
    copy = mkdtempSync(join(tmpdir(), "forest-site-"));
    cpSync(site, copy, { recursive: true });
    server = await serve(copy);
    chromium = await launch();
  });
  after(async () => {
    await chromium?.close();
    await server?.close();
    if (copy) rmSync(copy, { recursive: true, force: true });
  });

  test("the first board comes after at most 1 MB, before the other sceneries and the cues", async () => {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
    const errors = await open(page, server.url);
    await page.waitForFunction(() => ForestPage.sound.fetched !== null);
    const loads = await page.evaluate(() => {
      const board = performance.getEntriesByName("forest-first-board")[0].startTime;
      const all = [performance.getEntriesByType("navigation")[0], ...performance.getEntriesByType("resource")];
      return all.map((e) => ({ name: new URL(e.name).pathname, start: e.startTime, bytes: e.transferSize,
                               before: e.startTime < board }));
    });
    const first = loads.filter((l) => l.before);
    const bytes = first.reduce((sum, l) => sum + l.bytes, 0);
    console.log(`first board after ${(bytes / MB).toFixed(3)} MB in ${first.length} requests`);
    assert.ok(bytes > 0.3 * MB && bytes <= 1 * MB, `${bytes} bytes before the first board`);
    const later = first.filter((l) => /background[1-9]|sounds\/|sw\.js/.test(l.name));
    assert.deepEqual(later, [], "asked for before the first board");
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("a scenery whose picture is late shows the picture before it until it comes", async () => {
    // Draws of 1/8 make every spin a normal reach that misses: the scenery changes to
    // background 1 about 17 s after Start, and the 14th draw turns the next change, about
    // 32 s after Start, to background 8 (the simulator's board log of the same draws).
    const [Early, Late] = [1, 8];
    const list = Array(300).fill(0.125);
    list[13] = 0.85;
    const draws = list.join(",");
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.setRequestInterception(true);
    page.on("request", async (request) => {
      if (request.url().endsWith(`background${Late}.webp`)) await held;
      request.continue();
    });
    const errors = await open(page, server.url + `?draws=${draws}`);
    // Probes where no element ever stands: the background alone shows there.
    const probes = [];
    for (let y = 300; y < 420; y += 9) for (let x = 20; x < 160; x += 11) probes.push([x, y]);
    const read = () => page.evaluate((points) => {
      ForestPage.paintNow();
      const c = document.getElementById("canvas");
      const g = c.getContext("2d");
      return points.map(([x, y]) => [...g.getImageData(x, y, 1, 1).data.slice(0, 3)]);
    }, probes);
    const scenery = (k) => page.waitForFunction((n) => ForestPage.boardState().startsWith(`background ${n}\n`),
                                                { timeout: 60000, polling: 50 }, k);
    const initial = await read();
    await page.keyboard.press("Enter");
    await scenery(Early);
    const first = await read();
    assert.notDeepEqual(first, initial, `background ${Early} shows`);
    await scenery(Late);
    assert.deepEqual(await read(), first, "the old picture while the new one is on its way");
    release();
    await page.waitForFunction((points, old) => {
      ForestPage.paintNow();
      const g = document.getElementById("canvas").getContext("2d");
      return points.filter(([x, y], i) => g.getImageData(x, y, 1, 1).data[1] !== old[i][1]).length > points.length / 2;
    }, { timeout: 10000 }, probes, first);
    // And it is that background that shows now, as served.
    const shown = await read();
    const expected = await page.evaluate(async (points, k) => {
      const img = new Image();
      img.src = `pictures/background${k}.webp`;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = 709;
      c.height = 688;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return points.map(([x, y]) => [...g.getImageData(x, y, 1, 1).data.slice(0, 3)]);
    }, probes, Late);
    const off = shown.filter((p, i) => p.some((v, j) => Math.abs(v - expected[i][j]) > 2));
    assert.equal(off.length, 0, `${off.length} of ${probes.length} probes are not background ${Late}`);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("installable: a valid manifest, the bird at 192 and 512 pixels and a maskable one, a worker in control", async () => {
    const page = await chromium.browser.newPage();
    const errors = await open(page, server.url);
    const cdp = await page.createCDPSession();
    const manifest = await cdp.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, []);
    const data = JSON.parse(manifest.data);
    assert.equal(data.display, "standalone");
    assert.ok(data.name && data.short_name && data.description && data.start_url);
    const icons = data.icons.map((i) => `${i.sizes} ${i.purpose}`).sort();
    assert.deepEqual(icons, ["192x192 any", "512x512 any", "512x512 maskable"]);

    // Each icon is the size it says; the maskable one keeps the bird inside the circle that
    // a launcher may cut it to (40 % of its size from the centre), the theme colour around.
    const checked = await page.evaluate(async (list) => {
      const out = [];
      for (const icon of list) {
        const img = new Image();
        img.src = icon.src;
        await img.decode();
        const c = document.createElement("canvas");
        c.width = img.naturalWidth;
        c.height = img.naturalHeight;
        const g = c.getContext("2d");
        g.drawImage(img, 0, 0);
        const d = g.getImageData(0, 0, c.width, c.height).data;
        let outside = [], opaque = 0;
        for (let y = 0; y < c.height; y++) {
          for (let x = 0; x < c.width; x++) {
            const i = (y * c.width + x) * 4;
            if (d[i + 3] > 0) opaque++;
            if (Math.hypot(x + 0.5 - c.width / 2, y + 0.5 - c.height / 2) > 0.4 * c.width)
              outside.push([d[i], d[i + 1], d[i + 2], d[i + 3]]);
          }
        }
        const distinct = new Set(outside.map((p) => p.join())).size;
        out.push({ sizes: icon.sizes, purpose: icon.purpose, size: `${c.width}x${c.height}`,
                   opaque: opaque / (c.width * c.height), outside: distinct === 1 ? outside[0] : distinct });
      }
      return out;
    }, data.icons.map((i) => ({ ...i, src: new URL(i.src, manifest.url).href })));
    for (const icon of checked) {
      assert.equal(icon.size, icon.sizes);
      assert.ok(icon.opaque > 0.2, `${icon.sizes} ${icon.purpose}: the bird is drawn`);
    }
    const maskable = checked.find((i) => i.purpose === "maskable");
    assert.deepEqual(maskable.outside, [...Theme, 255], "only the theme colour outside the safe circle");

    await controlled(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    // The whole build in one cache named by its hash.
    const build = buildOf(copy);
    const cache = await page.evaluate(async () => {
      const names = await caches.keys();
      const entries = await (await caches.open(names[0])).keys();
      return { names, files: entries.map((r) => new URL(r.url).pathname.slice(1)).sort() };
    });
    assert.deepEqual(cache.names, [`forest-${build.hash}`]);
    assert.deepEqual(cache.files, [...build.files].sort());
    assert.ok(build.files.includes("forest.wasm") && build.files.includes("home/index.html"));
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("with the network cut, a reload paints the board from the cache and Start plays with sound", async () => {
    const page = await chromium.browser.newPage();
    await open(page, server.url + "?seed=4");
    await controlled(page);
    server.offline = true;
    try {
      const errors = await open(page, server.url + "?seed=4");
      assert.deepEqual(await boardPixel(page, Reel.x, Reel.y), LightYellow);
      await page.keyboard.press("Enter");
      await reelsMove(page);
      await page.waitForFunction(() => ForestPage.sound.buffers.size === 5, { timeout: 10000 });
      const from = await page.evaluate(() => performance.getEntriesByType("resource")
        .filter((e) => e.workerStart === 0).map((e) => e.name));
      assert.deepEqual(from, [], "every file came through the worker");
      assert.deepEqual(errors, []);
    } finally {
      server.offline = false;
    }
    await page.close();
  });

  test("a new build replaces the cache, and the page says once that it is ready", async () => {
    const page = await chromium.browser.newPage();
    await open(page, server.url);
    await controlled(page);
    const old = buildOf(copy);
    // The new build: one file changed, the worker written again.
    appendFileSync(join(copy, "page.js"), "\n// the second build\n");
    execFileSync("/usr/bin/python3", [join(here, "..", "..", "web", "tools", "service_worker.py"),
                                      workerSource, copy]);
    const build = buildOf(copy);
    assert.notEqual(build.hash, old.hash);

    // The reload runs the old build from its cache; its worker is replaced meanwhile.
    const errors = await open(page, server.url);
    await page.waitForFunction(() => !document.getElementById("update").hidden, { timeout: 30000 });
    const shown = await page.evaluate(async () => ({
      caches: await caches.keys(),
      page: await (await caches.match("page.js")).text(),
      count: ForestApp.updateShown,
    }));
    assert.deepEqual(shown.caches, [`forest-${build.hash}`], "the old cache is deleted");
    assert.match(shown.page, /the second build/);
    assert.equal(shown.count, 1);
    if (shots) await page.screenshot({ path: join(shots, "web-update.png") });

    // The next load is the new build, with nothing more to say.
    await open(page, server.url);
    const again = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      await registration.update();
      const script = await (await fetch("page.js")).text();
      return { waiting: Boolean(registration.installing || registration.waiting),
               hidden: document.getElementById("update").hidden, count: ForestApp.updateShown,
               newPage: script.includes("the second build") };
    });
    assert.deepEqual(again, { waiting: false, hidden: true, count: 0, newPage: true });
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("on a phone upright the board fills the width, on its side the height; no scrolling; Start by touch", async () => {
    const page = await chromium.browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const errors = await open(page, server.url + "?seed=6");
    const measure = () => page.evaluate(() => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      const f = document.getElementById("fullscreen");
      const b = f.hidden ? null : f.getBoundingClientRect();
      const e = document.scrollingElement;
      return { board: { x: r.x, y: r.y, w: r.width, h: r.height }, pixels: document.getElementById("canvas").width,
               view: { w: innerWidth, h: innerHeight, scale: visualViewport.scale },
               scroll: { w: e.scrollWidth, h: e.scrollHeight },
               fullscreen: b && { x: b.x, y: b.y, w: b.width, h: b.height } };
    });
    const apart = (a, b) => a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
    const checkScreen = (m) => {
      assert.equal(m.view.scale, 1);
      assert.ok(m.scroll.w <= m.view.w && m.scroll.h <= m.view.h, `nothing to scroll: ${JSON.stringify(m)}`);
      assert.ok(m.board.x >= 0 && m.board.y >= 0 && m.board.x + m.board.w <= m.view.w + 0.5 &&
                m.board.y + m.board.h <= m.view.h + 0.5, "the board lies wholly on the screen");
      if (m.fullscreen) {
        assert.ok(m.fullscreen.w >= 44 && m.fullscreen.h >= 44, "a fullscreen control a finger can hit");
        assert.ok(apart(m.fullscreen, m.board), "the control leaves the board's buttons alone");
      }
    };

    let m = await measure();
    assert.ok(Math.abs(m.board.w - 390) < 0.5, `upright: the board is ${m.board.w} wide`);
    assert.equal(m.pixels, 1170, "three device pixels to a CSS pixel");
    checkScreen(m);
    assert.deepEqual(await boardPixel(page, Reel.x, Reel.y), LightYellow);
    if (shots) await page.screenshot({ path: join(shots, "web-phone-upright.png") });
    const k = m.board.w / 709;
    await page.touchscreen.tap(m.board.x + StartButton.x * k, m.board.y + StartButton.y * k);
    await page.waitForFunction(() => ForestPage.sound.ctx !== null, { timeout: 5000 });
    await reelsMove(page);

    // The fullscreen control: one touch in, one out.
    assert.ok(m.fullscreen, "the browser allows fullscreen: the control shows");
    const control = [m.fullscreen.x + m.fullscreen.w / 2, m.fullscreen.y + m.fullscreen.h / 2];
    await page.touchscreen.tap(...control);
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement &&
                               document.getElementById("fullscreen").getAttribute("aria-pressed") === "true");
    await page.touchscreen.tap(...control);
    await page.waitForFunction(() => document.fullscreenElement === null);

    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.waitForFunction((w) => document.getElementById("canvas").getBoundingClientRect().width !== w,
                               {}, m.board.w);
    m = await measure();
    assert.ok(Math.abs(m.board.h - 390) < 0.5, `on its side: the board is ${m.board.h} high`);
    checkScreen(m);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    if (shots) await page.screenshot({ path: join(shots, "web-phone-side.png") });
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("the screen is kept on while the machine plays, and let go when hidden and at End", async () => {
    const context = await chromium.browser.createBrowserContext();
    const browserCdp = await chromium.browser.target().createCDPSession();
    await browserCdp.send("Browser.setPermission", { permission: { name: "screen-wake-lock" },
      setting: "granted", origin: server.url.slice(0, -1), browserContextId: context.id });
    const page = await context.newPage();
    const errors = await open(page, server.url + "?seed=8");
    assert.equal(await page.evaluate(() => ForestApp.awake()), false, "not before Start");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => ForestApp.awake(), { timeout: 5000 });
    // Another tab in front hides the page; back in front, the lock is asked for again.
    const other = await context.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden && !ForestApp.awake(), { timeout: 5000 });
    await page.bringToFront();
    await page.waitForFunction(() => !document.hidden && ForestApp.awake(), { timeout: 5000 });
    await other.close();
    await page.click("#canvas", { offset: { x: 652 + 22, y: 196 + 12 } });  // End
    await page.waitForFunction(() => document.body.dataset.state === "ended", { timeout: 5000 });
    assert.equal(await page.evaluate(() => ForestApp.awake()), false, "let go at End");
    assert.deepEqual(errors, []);
    await context.close();
  });
});
