// The page for a keyboard alone and for a screen reader, in headless Chromium: Tab through the
// board's buttons and out to the page's controls and back, before, in and after play; the
// drawn focus where the page's is; the buttons in the accessibility tree by name and state;
// the live region's words for the tour's jackpots and the counter's figures on request.
//   SITE=build-web/site node --test access.test.mjs
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import { servedInBrowser } from "./browser.mjs";

const site = process.env.SITE;
const here = new URL(".", import.meta.url).pathname;
const tour = readFileSync(join(here, "..", "catalogue", "tour.draws"), "utf8").trim().split(/\s+/).join(",");

// Where the board draws its buttons (board pixels).
const Button = { HP: { x: 652, y: 128, w: 45, h: 25 }, Start: { x: 652, y: 164, w: 45, h: 25 },
                 End: { x: 652, y: 196, w: 45, h: 25 } };

async function open(browser, server, query) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  // Every line the live region is given, as a screen reader would hear them.
  await page.evaluateOnNewDocument(() => {
    window.heard = [];
    document.addEventListener("DOMContentLoaded", () => {
      new MutationObserver((changes) => {
        for (const c of changes) for (const n of c.addedNodes) window.heard.push(n.textContent);
      }).observe(document.getElementById("news"), { childList: true });
    });
  });
  await page.goto(server.url + query);
  await page.waitForFunction(() => document.body.dataset.state === "ready", { timeout: 30000 });
  page.errors = errors;
  return page;
}

// What has the page's focus: a board button by its name, another control by its id, or
// "out" when nothing of the page has it.
const focusedNow = (page) => page.evaluate(() => {
  const a = document.activeElement;
  if (!a || a === document.body) return "out";
  if (a.parentElement && a.parentElement.id === "canvas") return a.textContent;
  return a.id || a.tagName;
});

// Which of the board's buttons has the drawn ring: the light band just left of it.
const ringOn = (page) => page.evaluate((buttons) => {
  ForestPage.paintNow();
  const g = document.getElementById("canvas").getContext("2d");
  const lit = Object.entries(buttons).filter(([, b]) => {
    const [r, gr, bl] = g.getImageData(b.x - 2, b.y + b.h / 2, 1, 1).data;
    return r === 255 && gr === 255 && bl === 255;
  });
  return lit.map(([name]) => name).join(",") || "none";
}, Button);

async function walk(page, keys) {
  const seen = [];
  for (const key of keys) {
    if (key === "Shift+Tab") {
      await page.keyboard.down("Shift");
      await page.keyboard.press("Tab");
      await page.keyboard.up("Shift");
    } else {
      await page.keyboard.press(key);
    }
    seen.push(await focusedNow(page));
  }
  return seen;
}

describe("the page for a keyboard and a screen reader", { timeout: 300000 }, () => {
  let server, chromium;
  servedInBrowser(site, (s, c) => {
    server = s;
    chromium = c;
  });

  test("Tab leaves the board for the page's controls and Shift+Tab comes back, before, in and after play", async () => {
    const page = await open(chromium.browser, server, "?seed=2");
    assert.equal(await focusedNow(page), "Start");
    assert.equal(await ringOn(page), "Start");
    // Before play: Start, End, HP, then the fullscreen control; back onto the board's last.
    assert.deepEqual(await walk(page, ["Tab", "Tab", "Tab"]), ["End", "HP", "fullscreen"]);
    assert.equal(await ringOn(page), "none", "no ring while the focus is off the board");
    assert.deepEqual(await walk(page, ["Shift+Tab"]), ["HP"]);
    assert.equal(await ringOn(page), "HP");
    assert.deepEqual(await walk(page, ["Shift+Tab", "Shift+Tab"]), ["End", "Start"]);
    const before = await walk(page, ["Shift+Tab"]);
    assert.ok(!["Start", "End", "HP"].includes(before[0]), `Shift+Tab on Start left to ${before[0]}`);

    // In play: Enter clicks Start, which is disabled; the focus goes on to End.
    await page.focus("#fullscreen");
    await walk(page, ["Shift+Tab", "Shift+Tab", "Shift+Tab"]);
    assert.equal(await focusedNow(page), "Start");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => ForestPage.boardState() && document.activeElement.textContent === "End");
    assert.equal(await ringOn(page), "End");
    assert.deepEqual(await walk(page, ["Tab", "Tab", "Shift+Tab", "Shift+Tab"]),
                     ["HP", "fullscreen", "HP", "End"]);
    const out = await walk(page, ["Shift+Tab"]);
    assert.ok(!["Start", "End", "HP"].includes(out[0]), "Start disabled: Shift+Tab on End leaves the board");

    // After End: もう一度遊ぶ has the focus, and is reached again both ways.
    await page.focus("#fullscreen");
    await walk(page, ["Shift+Tab", "Shift+Tab"]);
    assert.equal(await focusedNow(page), "End");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.body.dataset.state === "ended");
    assert.equal(await focusedNow(page), "again");
    assert.deepEqual(await walk(page, ["Tab", "Shift+Tab", "Tab", "Shift+Tab"]),
                     ["fullscreen", "again", "fullscreen", "again"]);
    const gone = await walk(page, ["Shift+Tab"]);
    assert.ok(!["Start", "End", "HP"].includes(gone[0]), "the ended board's buttons take no focus");
    await page.focus("#again");
    await page.keyboard.press("Enter");
    assert.equal(await focusedNow(page), "Start");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("the accessibility tree has the board's buttons by name, Start disabled in play, and the counter in words", async () => {
    const page = await open(chromium.browser, server, "?seed=2&data");
    const buttons = async () => {
      const tree = await page.accessibility.snapshot({ interestingOnly: true });
      const found = {};
      const walkTree = (n) => {
        if (n.role === "button") found[n.name] = { disabled: Boolean(n.disabled), focused: Boolean(n.focused) };
        for (const c of n.children || []) walkTree(c);
      };
      walkTree(tree);
      return found;
    };
    const first = await buttons();
    for (const name of ["HP", "Start", "End"]) assert.ok(first[name], `a button named ${name}: ${JSON.stringify(first)}`);
    assert.equal(first.Start.disabled, false);
    assert.equal(first.Start.focused, true);
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => ForestPage.boardState() && document.activeElement.textContent === "End");
    const inPlay = await buttons();
    assert.equal(inPlay.Start.disabled, true);
    assert.equal(inPlay.End.disabled, false);

    // The counter's canvas is a picture whose name says what it shows.
    await page.waitForFunction(() => /総スタート \d+/.test(document.getElementById("counter").getAttribute("aria-label") || ""),
                               { timeout: 20000 });
    const { tree, label } = await page.evaluate(() => ({
      label: document.getElementById("counter").getAttribute("aria-label"),
      tree: document.getElementById("counter").getAttribute("aria-hidden"),
    }));
    assert.equal(tree, null);
    assert.match(label, /^データ 本日 /);
    const client = await page.createCDPSession();
    const { nodes } = await client.send("Accessibility.getFullAXTree");
    const counter = nodes.find((n) => n.role?.value === "image" && /総スタート/.test(n.name?.value || ""));
    assert.ok(counter, "the counter as an image with its words");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("Space, Return and a screen reader's click each click a board button once", async () => {
    const page = await chromium.browser.newPage();
    await page.evaluateOnNewDocument(() => {
      window.opened = 0;
      window.open = () => { window.opened++; return null; };
    });
    await page.goto(server.url + "?seed=2");
    await page.waitForFunction(() => document.body.dataset.state === "ready", { timeout: 30000 });
    await walk(page, ["Tab", "Tab"]);
    assert.equal(await focusedNow(page), "HP");
    const opened = () => page.evaluate(() => window.opened);
    await page.keyboard.press("Space");
    await page.waitForFunction(() => window.opened >= 1);
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.opened >= 2);
    await page.evaluate(() => document.activeElement.click());  // what a reader's activation does
    await new Promise((r) => setTimeout(r, 300));
    assert.equal(await opened(), 3);
    await page.close();
  });

  test("the live region says the tour's reach and jackpot, never every spin, and the counter's figures on request", async () => {
    const page = await open(chromium.browser, server, `?draws=${tour}&speed=8`);
    const live = await page.$eval("#news", (n) => n.getAttribute("aria-live"));
    assert.equal(live, "polite");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.heard.some((w) => w.startsWith("大当り")), { timeout: 60000, polling: 100 });
    const heard = await page.evaluate(() => window.heard);
    assert.ok(heard.includes("リーチ"), heard.join(" / "));
    assert.ok(heard.indexOf("リーチ") < heard.findIndex((w) => w.startsWith("大当り")));
    const spins = Number(/Date1\(10\) label \S+ \S+ \S+ \S+ (\d+)/.exec(await page.evaluate(() => ForestPage.boardState()))?.[1]);
    assert.ok(heard.length <= 2 * spins, `${heard.length} lines for ${spins} spins`);

    // The counter's figures when asked (its module comes after the first board).
    await page.waitForFunction(() => ForestPage.counterState() !== null, { timeout: 20000 });
    await page.keyboard.press("r");
    await page.waitForFunction(() => window.heard.some((w) => w.startsWith("本日の大当り後スタート")), { timeout: 5000 });
    const figures = await page.evaluate(() => window.heard.find((w) => w.startsWith("本日の")));
    assert.match(figures, /総スタート \d+、大当り [1-9]\d*回/);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
