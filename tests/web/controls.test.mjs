// The player's controls in the page, in headless Chromium: keys and gamepad buttons go to the
// module's bindings and rules (the desktop's), the player's own bindings from the stored
// settings, and the short sign an unseen change shows.
//   SITE=build-web/site node --test controls.test.mjs
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { openPage, servedInBrowser } from "./browser.mjs";

const site = process.env.SITE;
const Key = "forest-spring/settings.ini";

// The page with `stored` as its settings text; gamepad: a scripted pad in the standard mapping
// that the page finds at load (window.testPad; press a button by setting its `pressed`).
const open = (browser, server, { stored = "", gamepad = false, query = "" } = {}) =>
  openPage(browser, server.url + "?seed=2" + query, (page) => page.evaluateOnNewDocument((key, text, pad) => {
    if (sessionStorage.getItem("stored") === null) {  // once: a reload keeps what the page kept
      sessionStorage.setItem("stored", "1");
      localStorage.clear();
      if (text) localStorage.setItem(key, text);
    }
    if (pad) {
      window.testPad = {
        id: "scripted", index: 0, connected: true, mapping: "standard", timestamp: 0, axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
      };
      navigator.getGamepads = () => [window.testPad, null, null, null];
    }
  }, Key, stored, gamepad));

const settings = (page) => page.evaluate(() => ({
  mute: ForestSettings.on("mute"), volume: ForestSettings.get("volume"), level: ForestPage.sound.level(),
  speed: ForestSettings.get("speed"),
  stored: localStorage.getItem("forest-spring/settings.ini") || "",
}));
// The sign shown now, as the module lists it: { x, y, w, h, text } or null.
const signShown = (page) => page.evaluate(() => {
  const line = ForestPage.boardState().split("\n").find((l) => l.startsWith("sign "));
  if (!line) return null;
  const [, x, y, w, h, ...text] = line.split(" ");
  return { x: +x, y: +y, w: +w, h: +h, text: text.join(" ") };
});
// The sign once the page's next frames have painted it, whenever they come on a busy machine.
const signPainted = async (page) => {
  await page.waitForFunction(() => ForestPage.boardState().includes("\nsign "), { timeout: 5000 });
  return signShown(page);
};
// The board as the page's own frames left it (device ratio 1), kept to compare with later:
// window.changedSinceKept(r) then counts the pixels in r that differ from it.
const keepBoard = (page) => page.evaluate(() => {
  const c = document.getElementById("canvas");
  const kept = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
  window.changedSinceKept = ({ x, y, w, h }) => {
    const now = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let j = y; j < y + h; j++) {
      for (let i = x; i < x + w; i++) {
        const at = (j * c.width + i) * 4;
        if (now[at] !== kept[at] || now[at + 1] !== kept[at + 1] || now[at + 2] !== kept[at + 2]) n++;
      }
    }
    return n;
  };
});
const frames = (page, n) => page.evaluate((k) => new Promise((resolve) => {
  const next = () => (k-- > 0 ? requestAnimationFrame(next) : resolve());
  next();
}), n);

describe("the player's controls in the page", { timeout: 240000 }, () => {
  let server, chromium;
  servedInBrowser(site, (s, c) => {
    server = s;
    chromium = c;
  });

  test("the volume steps as on the desktop: from 35, Ctrl+Up gives 40, kept and heard so", async () => {
    const page = await open(chromium.browser, server, { stored: "volume = 35\n" });
    assert.equal((await settings(page)).volume, 35);
    await page.keyboard.down("Control");
    await page.keyboard.press("ArrowUp");
    await page.keyboard.up("Control");
    const s = await settings(page);
    assert.equal(s.volume, 40);
    assert.ok(Math.abs(s.level - 0.16) < 1e-9, `gain ${s.level}`);
    assert.match(s.stored, /^volume = 40$/m);
    assert.equal((await signPainted(page))?.text, "Volume 40");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("bind.mute = k: K mutes and M does not; a key bound twice is reported and left out", async () => {
    const page = await open(chromium.browser, server, { stored: "bind.mute = k\nbind.calm = k\n" });
    assert.equal(page.warnings.length, 1, page.warnings.join("\n"));
    assert.match(page.warnings[0], /^forest-spring: forest-spring\/settings\.ini:2: /);
    assert.match((await signPainted(page))?.text ?? "", /line 2/, "a sign says a binding was not used");
    await page.keyboard.press("m");
    assert.equal((await settings(page)).mute, false, "M no longer mutes");
    await page.keyboard.press("k");
    assert.deepEqual([(await settings(page)).mute, (await settings(page)).level], [true, 0]);
    // The line left out: C keeps its own default, and K does not switch calm.
    assert.equal((await page.evaluate(() => ForestPage.modes())).calm, false);
    await page.keyboard.press("c");
    assert.equal((await page.evaluate(() => ForestPage.modes())).calm, true);
    // What the player bound stays in the stored text with what the key changed.
    const { stored } = await settings(page);
    assert.match(stored, /^bind\.mute = k$/m);
    assert.match(stored, /^mute = true$/m);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("a gamepad: A clicks the focused Start, the left shoulder turns the volume down", async () => {
    const page = await open(chromium.browser, server, { gamepad: true });
    await page.waitForFunction(() => typeof ForestGamepads !== "undefined", { timeout: 30000 });
    const button = async (index) => {
      await page.evaluate((i) => { window.testPad.buttons[i].pressed = true; }, index);
      await frames(page, 3);
      await page.evaluate((i) => { window.testPad.buttons[i].pressed = false; }, index);
      await frames(page, 3);
    };
    const before = await page.evaluate(() => ForestPage.boardState());
    await button(0);
    await page.waitForFunction(() => ForestPage.sound.ctx !== null, { timeout: 5000 });
    await page.waitForFunction((b) => ForestPage.boardState() !== b, { timeout: 10000 }, before);
    await button(4);
    assert.equal((await settings(page)).volume, 90);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("?speed=8 runs the machine's clock 8 times the page's; ] steps the speed and keeps it", async () => {
    // The board's clock against the page's over two seconds of play. The board's clock moves
    // only when a timer fires: each end is read just as it moves, not a firing's gap late,
    // and after a second for the page to load what follows the first board.
    const rate = (page) => page.evaluate(() => new Promise((resolve) => {
      const moved = (then) => {
        const was = ForestPage.boardNow();
        const look = () => {
          const now = ForestPage.boardNow();
          if (now !== was) then(now, performance.now());
          else setTimeout(look, 0);
        };
        look();
      };
      const measure = () => moved((b0, p0) => setTimeout(() => moved((b1, p1) => resolve((b1 - b0) / (p1 - p0))), 2000));
      setTimeout(measure, 1000);
    }));
    const fast = await open(chromium.browser, server, { query: "&speed=8" });
    await fast.keyboard.press("Enter");
    const r8 = await rate(fast);
    assert.ok(r8 > 7.6 && r8 < 8.4, `board clock at ${r8.toFixed(2)}x`);
    assert.equal((await settings(fast)).stored, "", "the address's speed is not stored");
    assert.deepEqual(fast.errors, []);
    await fast.close();

    const page = await open(chromium.browser, server, { stored: "speed = 2\n" });
    await page.keyboard.press("Enter");
    assert.ok(Math.abs((await rate(page)) - 2) < 0.2, "the stored speed holds");
    await page.keyboard.press("]");
    assert.equal((await signPainted(page))?.text, "Speed 4x");
    const s = await settings(page);
    assert.equal(s.speed, 4);
    assert.match(s.stored, /^speed = 4$/m);
    assert.ok(Math.abs((await rate(page)) - 4) < 0.3, "the new speed runs");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("M before Start shows a sign on the board, gone again after two seconds", async () => {
    const page = await open(chromium.browser, server);
    await frames(page, 2);
    assert.equal(await signShown(page), null);
    await keepBoard(page);
    await page.keyboard.press("m");
    const shownAt = Date.now();
    const sign = await signPainted(page);
    assert.equal(sign?.text, "Sound off");
    await page.waitForFunction((r) => window.changedSinceKept(r) > 20, { timeout: 5000 }, sign);
    // Nothing is pressed again: the page wakes by itself to take the sign away, and paints
    // the board as it was before the sign.
    await page.waitForFunction((r) => !ForestPage.boardState().includes("\nsign ") &&
                                      window.changedSinceKept(r) === 0, { timeout: 10000 }, sign);
    assert.ok(Date.now() - shownAt > 1500, `gone after ${Date.now() - shownAt} ms`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("a sign shown as End is clicked goes all the same", async () => {
    const page = await open(chromium.browser, server);
    const listed = () => page.evaluate(() => ForestPage.boardState().includes("\nsign "));
    await page.keyboard.press("m");
    await page.waitForFunction(() => ForestPage.boardState().includes("\nsign "), { timeout: 5000 });
    await page.mouse.click(652 + 22 + 158, 196 + 12 + 40);  // End; the board at (158, 40)
    await page.waitForFunction(() => document.body.dataset.state === "ended", { timeout: 5000 });
    assert.equal(await listed(), true, "still shown just after End");
    await page.waitForFunction(() => !ForestPage.boardState().includes("\nsign "), { timeout: 10000 });
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
