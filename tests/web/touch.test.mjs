// The page on a touch screen and its first paint, in headless Chromium: the strip of buttons
// below the board upright and beside it on its side, End by touch asked once more, the data
// counter's day hints tapped, and a board laid out from the first byte that never moves.
//   SITE=build-web/site [SHOTS=folder] node --test touch.test.mjs
import assert from "node:assert/strict";
import { join } from "node:path";
import { describe, test } from "node:test";
import { servedInBrowser } from "./browser.mjs";

const site = process.env.SITE;
const shots = process.env.SHOTS;
const Upright = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const OnItsSide = { ...Upright, width: 844, height: 390 };
const StartCentre = { x: 652 + 22, y: 164 + 12 };  // the drawn Start, board pixels
// The counter's day hints to tap, at their centres in the counter's own pixels.
const EarlierHint = { x: 60, y: 671 }, LaterHint = { x: 176, y: 671 };
const Day = 86400000;

let server, chromium;

async function open(context, viewport, query = "", { daysAgo = 0 } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  if (viewport) await page.setViewport(viewport);
  if (daysAgo) {
    await page.evaluateOnNewDocument((shift) => {
      const now = Date.now;
      Date.now = () => now() - shift;
    }, daysAgo * Day);
  }
  // Every layout shift, and where the board and the strip were before any script ran.
  await page.evaluateOnNewDocument(() => {
    window.shifts = [];
    new PerformanceObserver((list) => window.shifts.push(...list.getEntries().map((e) => e.value)))
      .observe({ type: "layout-shift", buffered: true });
    document.addEventListener("DOMContentLoaded", () => {
      const box = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return [r.x, r.y, r.width, r.height];
      };
      window.firstByte = { board: box("canvas"), strip: box("strip"),
                           face: getComputedStyle(document.getElementById("canvas")).backgroundColor };
    });
  });
  await page.goto(server.url + query);
  await page.waitForFunction(() => document.body.dataset.state === "ready", { timeout: 30000 });
  await page.waitForFunction(() => document.querySelectorAll("#strip button").length === 12, { timeout: 30000 });
  page.errors = errors;
  return page;
}

// The strip's buttons as the screen shows them: name, box, pressed state; the board's box.
const look = (page) => page.evaluate(() => {
  const box = (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  };
  const buttons = [...document.querySelectorAll("#strip button")]
    .filter((b) => b.getClientRects().length > 0 && getComputedStyle(b).visibility === "visible")
    .map((b) => ({ action: b.dataset.action, name: b.getAttribute("aria-label") || b.textContent.trim(),
                   pressed: b.getAttribute("aria-pressed"), disabled: b.disabled, ...box(b) }));
  const corner = document.getElementById("fullscreen");
  return { buttons, board: box(document.getElementById("canvas")), strip: box(document.getElementById("strip")),
           fullscreen: corner.hidden ? null : box(corner), view: { w: innerWidth, h: innerHeight } };
});

const gap = (a, b) => Math.max(b.x - (a.x + a.w), a.x - (b.x + b.w), b.y - (a.y + a.h), a.y - (b.y + b.h));
const byAction = (m, name) => m.buttons.find((b) => b.action === name);
const tapOn = (page, b) => page.touchscreen.tap(b.x + b.w / 2, b.y + b.h / 2);
const confirming = (page) => page.evaluate(() => document.getElementById("confirm").open);
const frames = (page, n = 2) => page.evaluate((k) => new Promise((r) => {
  const next = (left) => (left ? requestAnimationFrame(() => next(left - 1)) : r());
  next(k);
}), n);

// Every button a finger can hit, named, apart from the others, on the screen, off the board.
function checkStrip(m, where) {
  const sizes = JSON.stringify(m);
  for (const b of m.buttons) {
    assert.ok(b.w >= 44 && b.h >= 44, `${where}: ${b.action} is ${b.w} x ${b.h}`);
    assert.ok(b.name.length > 0, `${where}: ${b.action} has a name`);
    assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.w <= m.view.w + 0.5 && b.y + b.h <= m.view.h + 0.5,
              `${where}: ${b.action} on the screen: ${sizes}`);
    assert.ok(gap(b, m.board) >= 0, `${where}: ${b.action} off the board`);
    if (m.fullscreen) assert.ok(gap(b, m.fullscreen) >= 0, `${where}: ${b.action} clear of the fullscreen control`);
  }
  for (let i = 0; i < m.buttons.length; i++) {
    for (let j = i + 1; j < m.buttons.length; j++) {
      const [a, b] = [m.buttons[i], m.buttons[j]];
      assert.ok(gap(a, b) >= 8 - 0.01, `${where}: ${a.action} and ${b.action} ${gap(a, b)} px apart`);
    }
  }
}

describe("the page on a touch screen", { timeout: 300000 }, () => {
  servedInBrowser(site, (s, c) => {
    server = s;
    chromium = c;
  });

  test("upright: a tap 12 px below Start does not end the game; End from the strip ends it only when said twice", async () => {
    const context = await chromium.browser.createBrowserContext();
    const page = await open(context, Upright, "?seed=5");
    let m = await look(page);
    assert.ok(m.strip.y >= m.board.y + m.board.h - 0.5, `the strip below the board: ${JSON.stringify(m)}`);
    checkStrip(m, "upright");
    const start = byAction(m, "start"), end = byAction(m, "end");
    assert.ok(start && end, "Start and End in the strip");
    assert.ok(gap(start, end) >= 8);
    const names = m.buttons.map((b) => b.action);
    for (const name of ["start", "end", "data_counter", "mute", "legible", "calm", "speed"])
      assert.ok(names.includes(name), `${name} in the strip`);
    for (const name of ["earlier_day", "later_day", "today", "export_records"])
      assert.ok(!names.includes(name), `${name} only with the counter shown`);
    // The accessibility tree names them as the screen does.
    const tree = await page.accessibility.snapshot();
    const named = new Set();
    const walk = (n) => { if (n.role === "button") named.add(n.name); (n.children || []).forEach(walk); };
    walk(tree);
    for (const b of m.buttons) assert.ok(named.has(b.name), `"${b.name}" is a named button`);

    // The slip: 12 px below the drawn Start's centre lies End. Nothing ends.
    const k = m.board.w / 709;
    await page.touchscreen.tap(m.board.x + StartCentre.x * k, m.board.y + StartCentre.y * k + 12);
    await page.waitForFunction(() => document.getElementById("confirm").open, { timeout: 5000 });
    const [keep] = await page.$$("#confirm button[value=keep]");
    await keep.tap();
    await frames(page, 10);
    assert.equal(await confirming(page), false);
    assert.notEqual(await page.evaluate(() => document.body.dataset.state), "ended", "the slip ended the game");

    // Start on the board, by touch, plays; the strip's Start is then disabled.
    await page.touchscreen.tap(m.board.x + StartCentre.x * k, m.board.y + StartCentre.y * k);
    await page.waitForFunction(() => ForestPage.sound.ctx !== null, { timeout: 5000 });
    await page.waitForFunction(() => document.querySelector("#strip [data-action=start]").disabled);

    // End from the strip: asked, and ended only at the second step.
    m = await look(page);
    await tapOn(page, byAction(m, "end"));
    await page.waitForFunction(() => document.getElementById("confirm").open, { timeout: 5000 });
    await frames(page, 10);
    assert.notEqual(await page.evaluate(() => document.body.dataset.state), "ended", "ended at the first step");
    const confirm = await page.$("#confirm button[value=end]");
    const box = await confirm.boundingBox();
    assert.ok(box.width >= 44 && box.height >= 44, `the answer is ${box.width} x ${box.height}`);
    await confirm.tap();
    await page.waitForFunction(() => document.body.dataset.state === "ended", { timeout: 5000 });
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test("a mouse click on End ends at once, as before", async () => {
    const context = await chromium.browser.createBrowserContext();
    const page = await open(context, null, "?seed=5");
    await page.click("#canvas", { offset: { x: 652 + 22, y: 196 + 12 } });
    await page.waitForFunction(() => document.body.dataset.state === "ended", { timeout: 5000 });
    assert.equal(await confirming(page), false);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test("the strip's buttons carry out their actions and show what is on", async () => {
    const context = await chromium.browser.createBrowserContext();
    const page = await open(context, OnItsSide, "?seed=5");
    let m = await look(page);
    assert.ok(m.strip.x >= m.board.x + m.board.w - 0.5, `the strip beside the board: ${JSON.stringify(m)}`);
    checkStrip(m, "on its side");
    for (const name of ["mute", "legible", "calm", "data_counter"]) {
      assert.equal(byAction(m, name).pressed, "false", name);
      await tapOn(page, byAction(m, name));
      await page.waitForFunction((n) => document.querySelector(`#strip [data-action=${n}]`)
        .getAttribute("aria-pressed") === "true", { timeout: 5000 }, name);
    }
    const on = await page.evaluate(() => ({ ...ForestPage.modes(), counter: ForestPage.counterShown(),
                                            muted: ForestSettings.on("mute") }));
    assert.deepEqual(on, { legible: true, calm: true, counter: true, muted: true });

    // With the counter shown: its days and the export, and everything still apart and on the screen.
    await frames(page);
    m = await look(page);
    for (const name of ["earlier_day", "later_day", "today", "export_records"])
      assert.ok(byAction(m, name), `${name} with the counter shown`);
    checkStrip(m, "on its side, with the counter");
    if (shots) await page.screenshot({ path: join(shots, "touch-side-counter.png") });

    // The speed: a step up each press, from 8x back to 1x.
    const speeds = [];
    for (let i = 0; i < 4; i++) {
      await tapOn(page, byAction(await look(page), "speed"));
      speeds.push(await page.evaluate(() => document.querySelector("#strip [data-action=speed]").textContent));
    }
    assert.deepEqual(speeds.map((s) => s.match(/\d+/)[0]), ["2", "4", "8", "1"]);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test("a tap on the counter's day hint goes to the day before and back", async () => {
    const context = await chromium.browser.createBrowserContext();
    // Played yesterday: Start from the strip writes the session.
    const played = await open(context, Upright, "?seed=3", { daysAgo: 1 });
    await tapOn(played, byAction(await look(played), "start"));
    await played.waitForFunction(() => ForestPage.counterState()?.spins >= 1, { timeout: 30000 });
    await played.evaluate(() => ForestPage.paintNow());
    await played.close();

    const page = await open(context, Upright, "?data");
    await page.waitForFunction(() => ForestPage.counterState()?.earlier === true, { timeout: 30000 });
    const tapHint = async (hint) => {
      const r = await page.evaluate(() => {
        const b = document.getElementById("counter").getBoundingClientRect();
        return { x: b.x, y: b.y, w: b.width, h: b.height };
      });
      await page.touchscreen.tap(r.x + hint.x * r.w / 236, r.y + hint.y * r.h / 688);
    };
    checkStrip(await look(page), "upright, with the counter");
    await tapHint(EarlierHint);
    await page.waitForFunction(() => ForestPage.counterState().daysBack === 1, { timeout: 10000 });
    if (shots) {
      await frames(page);
      await page.screenshot({ path: join(shots, "touch-upright-counter.png") });
    }
    await tapHint(LaterHint);
    await page.waitForFunction(() => ForestPage.counterState().daysBack === 0, { timeout: 10000 });
    // The strip's earlier day does the same.
    await tapOn(page, byAction(await look(page), "earlier_day"));
    await page.waitForFunction(() => ForestPage.counterState().daysBack === 1, { timeout: 10000 });
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test("the board and the strip stand where they will from the first byte: no layout shift", async () => {
    for (const [where, viewport] of [["upright", Upright], ["on its side", OnItsSide], ["desktop", null]]) {
      const context = await chromium.browser.createBrowserContext();
      const page = await open(context, viewport, "?seed=5");
      await page.evaluate(() => new Promise((r) => setTimeout(r, 2000)));
      const m = await look(page);
      const seen = await page.evaluate(() => ({ shifts: window.shifts, firstByte: window.firstByte }));
      assert.deepEqual(seen.shifts, [], `${where}: layout shifts`);
      const close = (a, b) => a.every((v, i) => Math.abs(v - b[i]) < 0.5);
      assert.ok(close(seen.firstByte.board, [m.board.x, m.board.y, m.board.w, m.board.h]),
                `${where}: the board at the first byte ${seen.firstByte.board}, now ${JSON.stringify(m.board)}`);
      if (viewport) {
        assert.ok(close(seen.firstByte.strip, [m.strip.x, m.strip.y, m.strip.w, m.strip.h]),
                  `${where}: the strip's room at the first byte ${seen.firstByte.strip}, now ${JSON.stringify(m.strip)}`);
      } else {
        assert.equal(m.buttons.length, 0, "no strip with a mouse");
      }
      assert.notEqual(seen.firstByte.face, "rgba(0, 0, 0, 0)", `${where}: the face colour before the board`);
      if (shots && viewport) await page.screenshot({ path: join(shots, `touch-${where.replace(/ /g, "-")}.png`) });
      assert.deepEqual(page.errors, []);
      await context.close();
    }
  });
});
