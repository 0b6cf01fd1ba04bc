// The page in headless Chromium: the first board as the desktop paints it, play with sound
// after Start, the sprites of a scripted super reach, End and a new start.
//   SITE=build-web/site [SHOTS=folder] node --test page.test.mjs
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import { openPage, servedInBrowser } from "./browser.mjs";

const site = process.env.SITE;
const shots = process.env.SHOTS;
const here = new URL(".", import.meta.url).pathname;
const pictures = join(here, "..", "..", "assets", "pictures");

// Board colours as RGB.
const LightYellow = [255, 255, 128], Black = [0, 0, 0], Green = [0, 255, 0];
const Navy = [0, 0, 128], DarkGreen = [0, 128, 0], Silver = [192, 192, 192], Blue = [0, 0, 255];
const Magenta = [255, 0, 255], Purple = [192, 0, 192];
const Reels = [0, 1, 2].map((k) => ({ x: (2700 + 1950 * k) / 15, y: 236, w: 89, h: 93 }));
const Lamp = { x: 308, y: 8, w: 93, h: 85 };
const Button = { HP: { x: 652, y: 128, w: 45, h: 25 }, Start: { x: 652, y: 164, w: 45, h: 25 },
                 End: { x: 652, y: 196, w: 45, h: 25 } };
// A super reach with the group notice ending in a jackpot: left reel "７", the right one
// copies it, the lottery hits, the lamp is armed, the group notice is drawn.
const SuperGroupDraws = [6.5 / 14, 1.5 / 12, 0.5 / 9, 1.5 / 15, 9.5 / 20].join(",");

function near(a, b, tolerance = 0) {
  return a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
}

// Background 0 as shipped, pixel (x, y) as RGB.
function bmpReader(file) {
  const d = readFileSync(file);
  const offset = d.readUInt32LE(10), w = d.readInt32LE(18), h = d.readInt32LE(22);
  const stride = (w * 3 + 3) & ~3;
  return (x, y) => {
    const at = offset + (h - 1 - y) * stride + x * 3;
    return [d[at + 2], d[at + 1], d[at]];
  };
}

// The canvas as the board sees it: pixels at the device's ratio, read at board pixel (x, y).
// paint: paint what changed first, so the canvas and the board state tell the same moment;
// without it, the canvas as the page's own frames left it.
async function grab(page, { paint = true } = {}) {
  const { width, height, pixels, state } = await page.evaluate((paintFirst) => {
    if (paintFirst) ForestPage.paintNow();
    const c = document.getElementById("canvas");
    const bytes = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, pixels: btoa(binary), state: ForestPage.boardState() };
  }, paint);
  const data = Buffer.from(pixels, "base64");
  const ratio = width / 709;
  const at = (x, y) => {
    const i = (Math.floor((y + 0.5) * ratio) * width + Math.floor((x + 0.5) * ratio)) * 4;
    return [data[i], data[i + 1], data[i + 2]];
  };
  const count = (r, colour, tolerance) => {
    let n = 0;
    for (let y = r.y; y < r.y + r.h; y++)
      for (let x = r.x; x < r.x + r.w; x++) if (near(at(x, y), colour, tolerance)) n++;
    return n;
  };
  return { width, height, at, count, elements: parseState(state) };
}

function parseState(state) {
  return state.split("\n").filter((l) => /^\d/.test(l)).map((l) => {
    const [slot, name, kind, x, y, w, h, ...caption] = l.split(" ");
    return { slot: +slot, name, kind, x: +x, y: +y, w: +w, h: +h, caption: caption.join(" ") };
  });
}

const open = (browser, server, query = "") => openPage(browser, server.url + query);

async function clickButton(page, name) {
  const b = Button[name];
  await page.mouse.click(b.x + b.w / 2 + 158, b.y + b.h / 2 + 40);  // board at (158, 40) in 1024 × 768
}

async function shoot(page, name) {
  if (!shots) return;
  const box = await (await page.$("#board")).boundingBox();
  await page.screenshot({ path: join(shots, name), clip: box, captureBeyondViewport: false });
}

describe("the page", { timeout: 360000 }, () => {
  let server, chromium;
  servedInBrowser(site, (s, c) => {
    server = s;
    chromium = c;
  });

  test("the first board matches the desktop's at its probe points", async () => {
    const page = await open(chromium.browser, server);
    const board = await grab(page);
    assert.equal(board.width, 709);
    for (const r of Reels) {
      assert.deepEqual(board.at(r.x + 2, r.y + 2), LightYellow);
      assert.deepEqual(board.at(r.x, r.y + r.h / 2), Black);
      assert.deepEqual(board.at(r.x + r.w - 1, r.y + 2), Black);
      assert.ok(board.count(r, Green, 8) > 300, "a green symbol on the reel");
    }
    const cx = Lamp.x + Lamp.w / 2, cy = Lamp.y + Lamp.h / 2;
    assert.ok(near(board.at(cx, Lamp.y), Navy, 60), `lamp rim ${board.at(cx, Lamp.y)}`);
    assert.deepEqual(board.at(cx, Lamp.y + 3), DarkGreen);
    assert.deepEqual(board.at(cx - 38, cy), DarkGreen);
    assert.notDeepEqual(board.at(Lamp.x + 1, Lamp.y + 2), DarkGreen);
    assert.ok(board.count(Lamp, Silver, 8) > 200, "the letter on the lamp");

    // Start has the focus frame; HP and End show their faces.
    assert.deepEqual(board.at(Button.Start.x, Button.Start.y), Black);
    assert.notDeepEqual(board.at(Button.End.x, Button.End.y), Black);
    assert.ok(board.count(Button.HP, Magenta, 0) > 300);
    assert.ok(board.count(Button.End, Purple, 0) > 300);
    for (const name of ["Date1(0)", "Date1(1)", "Date1(9)", "Date1(19)", "Date1(21)"]) {
      const e = board.elements.find((el) => el.name === name);
      assert.ok(e && board.count(e, Blue, 40) > 4, `${name} in blue`);
    }

    // Where nothing is shown the shipped picture shows: near-lossless, every channel within
    // 4 levels of it.
    const background = bmpReader(join(pictures, "background0.bmp"));
    const covered = (x, y) => board.elements.some((e) => x >= e.x - 1 && y >= e.y - 1 &&
        x <= e.x + e.w && y <= e.y + e.h) ||
      // The buttons, and the focus ring four pixels round the focused one.
      Object.values(Button).some((b) => x >= b.x - 5 && y >= b.y - 5 && x <= b.x + b.w + 4 && y <= b.y + b.h + 4);
    let checked = 0, off = 0;
    for (let y = 3; y < 688; y += 17) {
      for (let x = 3; x < 709; x += 13) {
        if (covered(x, y)) continue;
        checked++;
        if (!near(board.at(x, y), background(x, y), 4)) off++;
      }
    }
    assert.ok(checked > 1000, `${checked} background probes`);
    assert.equal(off, 0, `${off} of ${checked} background probes differ from the picture`);

    // The bird is the pointer over the buttons, the arrow elsewhere.
    const cursor = () => page.evaluate(() => document.getElementById("canvas").style.cursor);
    await page.mouse.move(Button.HP.x + 10 + 158, Button.HP.y + 10 + 40);
    assert.match(await cursor(), /bird32\.png/);
    await page.mouse.move(300 + 158, 500 + 40);
    assert.equal(await cursor(), "default");

    // Nothing moves and nothing sounds before Start.
    await new Promise((r) => setTimeout(r, 1000));
    const later = await grab(page);
    for (const r of Reels) assert.equal(later.count(r, Green, 8), board.count(r, Green, 8));
    assert.equal(await page.evaluate(() => ForestPage.sound.ctx), null);
    await shoot(page, "web-initial.png");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("sharp at a device pixel ratio of 2; scaled down to fit a small window, clicks still land", async () => {
    const page = await chromium.browser.newPage();
    await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 2 });
    await page.goto(server.url + "?seed=9");
    await page.waitForFunction(() => document.body.dataset.state === "ready");
    let board = await grab(page);
    assert.equal(board.width, 1418, "the canvas has two device pixels to a board pixel");
    for (const r of Reels) assert.deepEqual(board.at(r.x + 2, r.y + 2), LightYellow);
    await shoot(page, "web-hidpi.png");

    await page.setViewport({ width: 400, height: 360, deviceScaleFactor: 1 });
    await page.waitForFunction(() => document.getElementById("canvas").width < 709);
    const box = await (await page.$("#canvas")).boundingBox();
    assert.ok(box.width <= 400 && box.height <= 360, `the board fits: ${box.width} × ${box.height}`);
    // The new size cleared the canvas; the page's next frames paint it whole by themselves.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    board = await grab(page, { paint: false });
    assert.deepEqual(board.at(Reels[0].x + 10, Reels[0].y + 10), LightYellow);
    const k = box.width / 709, b = Button.Start;
    await page.mouse.click(box.x + (b.x + b.w / 2) * k, box.y + (b.y + b.h / 2) * k);
    await page.waitForFunction(() => ForestPage.sound.ctx !== null, { timeout: 5000 });
    assert.deepEqual(page.errors ?? [], []);
    await page.close();
  });

  test("Start makes the reels move and the audio context run", async () => {
    const page = await open(chromium.browser, server, "?seed=7");
    // The keyboard: Start has the focus; Enter clicks it.
    await page.keyboard.press("Enter");
    // The reels step through their symbols: many different faces within a few seconds.
    const captions = new Set();
    for (let i = 0; i < 100 && captions.size <= 5; i++) {
      const elements = parseState(await page.evaluate(() => ForestPage.boardState()));
      captions.add(elements.filter((e) => e.name.startsWith("Waku")).map((e) => e.caption).join(""));
      await new Promise((r) => setTimeout(r, 50));
    }
    assert.ok(captions.size > 5, `the reels showed only ${[...captions]} in 5 s`);
    const audio = await page.evaluate(() => ForestPage.sound.ctx && ForestPage.sound.ctx.state);
    assert.equal(audio, "running");
    await page.waitForFunction(() => ForestPage.sound.buffers.size === 5, { timeout: 10000 });
    const board = await grab(page);
    // Start is greyed (no black caption) and the focus moved on to End.
    assert.equal(board.count({ ...Button.Start, x: Button.Start.x + 3, y: Button.Start.y + 3,
                               w: Button.Start.w - 6, h: Button.Start.h - 6 }, Black, 0), 0);
    assert.deepEqual(board.at(Button.End.x, Button.End.y), Black);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("M mutes the cues while the machine plays on; Ctrl+Up and Ctrl+Down step the volume", async () => {
    const page = await open(chromium.browser, server, "?seed=2");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => ForestPage.sound.ctx && ForestPage.sound.ctx.state === "running",
                               { timeout: 5000 });
    const gain = () => page.evaluate(() => ForestPage.sound.master.gain.value);
    const settled = async (want) => {
      await page.waitForFunction((w) => Math.abs(ForestPage.sound.master.gain.value - w) < 0.01,
                                 { timeout: 3000 }, want);
      return gain();
    };
    assert.ok(Math.abs((await settled(1)) - 1) < 0.01);
    await page.keyboard.press("m");
    assert.ok((await settled(0)) < 0.01, "muted");
    // Muted, the machine plays on: the reels turn from the first spin, 1.5 s after Start.
    await new Promise((r) => setTimeout(r, 2000));
    const before = await page.evaluate(() => ForestPage.boardState());
    await new Promise((r) => setTimeout(r, 300));
    assert.notEqual(await page.evaluate(() => ForestPage.boardState()), before);
    await page.keyboard.press("m");
    assert.ok(Math.abs((await settled(1)) - 1) < 0.01, "unmuted");
    await page.keyboard.down("Control");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.up("Control");
    assert.ok(Math.abs((await settled(0.64)) - 0.64) < 0.01, "two steps down: 80 %, squared");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("a tab frozen in the background catches up without a burst of firings", async () => {
    const page = await open(chromium.browser, server, "?seed=2");
    await page.keyboard.press("Enter");
    await new Promise((r) => setTimeout(r, 1500));
    const cdp = await page.createCDPSession();
    const playing = await page.evaluate(() => ForestPage.mostFirings());
    await cdp.send("Page.setWebLifecycleState", { state: "frozen" });
    await new Promise((r) => setTimeout(r, 4000));
    await cdp.send("Page.setWebLifecycleState", { state: "active" });
    await new Promise((r) => setTimeout(r, 1000));
    // Four seconds of 30 ms reel steps would be over 130 firings if replayed; a stall that
    // long is waited through instead: the machine's clock goes on from where it stopped. A
    // busy machine's late wakes (well under a second) are caught up exactly, a few dozen
    // firings at most, so the bound lies between the two.
    const back = await page.evaluate(() => ForestPage.mostFirings());
    assert.ok(playing > 0 && back > 0, `timers fired (${playing}, ${back})`);
    assert.ok(back < 100, `${back} firings in one catch-up`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("a scripted super reach shows the group's sprites over the reels", async () => {
    const page = await open(chromium.browser, server, `?seed=3&draws=${SuperGroupDraws}`);
    await clickButton(page, "Start");
    // Wait until a sprite of the group stands wholly on the board.
    await page.waitForFunction(() => ForestPage.boardState().split("\n").some((l) => {
      const [, name, kind, x, , w] = l.split(" ");
      return kind === "picture" && name.startsWith("Gun") && +x >= 0 && +x + +w <= 709;
    }), { timeout: 60000, polling: 50 });
    const Pictures = { "Gun(0)": "fish_left", "Gun(1)": "bird", "Gun(2)": "hibiscus",
                       "Gun(3)": "butterfly", "Gun(4)": "squirrel", "Gun(5)": "morning_glories" };
    // The sprites as shipped, decoded before the moment is taken.
    await page.evaluate(async (pictures) => {
      window.testSprites = {};
      for (const [name, file] of Object.entries(pictures)) {
        const img = new Image();
        img.src = `pictures/${file}.gif`;
        await img.decode();
        window.testSprites[name] = img;
      }
    }, Pictures);
    // The focused button's ring stands 4 px outside it, in front of a sprite passing by.
    const ringed = Object.values(Button).map((b) => ({ x: b.x - 4, y: b.y - 4, w: b.w + 8, h: b.h + 8 }));
    // One moment: the board painted and read without yielding to the page's own frames.
    const result = await page.evaluate((buttons) => {
      ForestPage.paintNow();
      const ctx = document.getElementById("canvas").getContext("2d");
      const lines = ForestPage.boardState().split("\n").map((l) => l.split(" "));
      const out = [];
      for (const [slot, name, kind, sx, sy, sw, sh] of lines) {
        const x = +sx, y = +sy, w = +sw, h = +sh;
        if (kind !== "picture" || !name.startsWith("Gun") || x < 0 || x + w > 709) continue;
        // The sprite as the desktop scales it (nearest pixel), to compare with the canvas.
        const probe = document.createElement("canvas");
        probe.width = w;
        probe.height = h;
        const pc = probe.getContext("2d");
        pc.imageSmoothingEnabled = false;
        pc.drawImage(window.testSprites[name], 0, 0, w, h);
        const s = pc.getImageData(0, 0, w, h).data;
        const b = ctx.getImageData(x, y, w, h).data;  // device ratio 1 in this test
        // Pixels under what stands in front of the sprite are left out.
        const front = [...buttons, ...lines.filter((l) => +l[0] > +slot)
          .map(([, , , fx, fy, fw, fh]) => ({ x: +fx, y: +fy, w: +fw, h: +fh }))];
        const hidden = (px, py) => front.some((f) => px >= f.x && py >= f.y && px < f.x + f.w && py < f.y + f.h);
        const differ = (i) => Math.abs(s[i] - b[i]) + Math.abs(s[i + 1] - b[i + 1]) + Math.abs(s[i + 2] - b[i + 2]) > 6;
        let opaque = 0, same = 0, clear = 0, through = 0;
        for (let i = 0; i < s.length; i += 4) {
          if (hidden(x + (i / 4) % w, y + Math.floor(i / 4 / w))) continue;
          if (s[i + 3] === 255) {
            opaque++;
            if (!differ(i)) same++;
          } else if (s[i + 3] === 0) {
            clear++;
            if (differ(i)) through++;
          }
        }
        out.push({ name, opaque, same, clear, through });
      }
      return out;
    }, ringed);
    assert.ok(result.length > 0, "a sprite on the board");
    for (const r of result) {
      assert.ok(r.opaque > 100 && r.same / r.opaque > 0.98, `${r.name}: ${r.same} of ${r.opaque} opaque pixels drawn`);
      assert.ok(r.clear === 0 || r.through > 0, `${r.name}: what is under the clear pixels shows through`);
    }
    await shoot(page, "web-super-reach.png");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("L and ?legible put a halo under the small texts and change nothing else", async () => {
    const page = await open(chromium.browser, server, "?seed=4");
    const plain = await grab(page);
    assert.deepEqual(await page.evaluate(() => ForestPage.modes()), { legible: false, calm: false });
    await page.keyboard.press("l");
    const legible = await grab(page);
    assert.equal((await page.evaluate(() => ForestPage.modes())).legible, true);
    await page.keyboard.press("l");
    const off = await grab(page);
    const around = (board, e) => {
      const out = [];
      for (let y = e.y - 1; y <= e.y + e.h; y++)
        for (let x = e.x - 1; x <= e.x + e.w; x++) out.push(board.at(x, y).join());
      return out;
    };
    const changed = (a, b, e) => {
      const before = around(b, e);
      return around(a, e).filter((p, i) => p !== before[i]).length;
    };
    // Every small caption and counter of the panel gets its halo; the reels keep their looks.
    for (const name of ["Date1(0)", "Date1(10)", "Date1(20)", "Date1(22)", "Siyou(0)", "Han(3)"]) {
      const e = plain.elements.find((el) => el.name === name);
      assert.ok(e, name);
      assert.ok(changed(plain, legible, e) > 10, `${name} has a halo`);
      assert.equal(changed(plain, off, e), 0, `${name} as before once legible is off`);
    }
    for (const r of Reels) assert.equal(changed(plain, legible, r), 0, "the reels are as they were");
    await page.close();

    const asked = await open(chromium.browser, server, "?seed=4&legible");
    assert.equal((await asked.evaluate(() => ForestPage.modes())).legible, true);
    const shown = await grab(asked);
    const date = plain.elements.find((el) => el.name === "Date1(0)");
    assert.equal(changed(legible, shown, date), 0, "?legible shows what L shows");
    await shoot(asked, "web-legible.png");
    assert.deepEqual(asked.errors, []);
    await asked.close();
  });

  test("calm, from C, ?calm or a system asking for less motion, shows no colour change more often than three times a second", async () => {
    // How often the lamp's colour changes on the canvas during a scripted super reach, frame
    // by frame: the most changes within any one second of the board's clock, the time calm
    // mode counts in (the page's frames come a little early or late against it).
    const lampChanges = async (query) => {
      const page = await open(chromium.browser, server, `?seed=3&draws=${SuperGroupDraws}${query}`);
      await clickButton(page, "Start");
      const times = await page.evaluate((lamp) => new Promise((resolve) => {
        const ctx = document.getElementById("canvas").getContext("2d");
        const out = [];
        let was = "";
        const start = performance.now();
        const frame = () => {
          ForestPage.paintNow();
          const c = ctx.getImageData(lamp.x + lamp.w / 2 - 38, lamp.y + lamp.h / 2, 1, 1).data.join();
          if (c !== was) {
            was = c;
            out.push(ForestPage.boardNow());
          }
          if (performance.now() - start < 16000) requestAnimationFrame(frame);
          else resolve(out);
        };
        requestAnimationFrame(frame);
      }), Lamp);
      const modes = await page.evaluate(() => ForestPage.modes());
      assert.deepEqual(page.errors, []);
      await page.close();
      let most = 0;
      for (let i = 0, j = 0; j < times.length; j++) {
        while (times[j] - times[i] >= 1000) i++;
        most = Math.max(most, j - i + 1);
      }
      return { most, modes };
    };
    const plain = await lampChanges("");
    assert.equal(plain.modes.calm, false);
    assert.ok(plain.most > 3, `the lamp flashes: ${plain.most} changes in a second`);
    const calm = await lampChanges("&calm");
    assert.equal(calm.modes.calm, true);
    assert.ok(calm.most <= 3 && calm.most >= 2, `calm: ${calm.most} changes in a second`);

    // C switches it; a system that asks for reduced motion starts the page calm.
    const page = await open(chromium.browser, server);
    await page.keyboard.press("c");
    assert.equal((await page.evaluate(() => ForestPage.modes())).calm, true);
    await page.keyboard.press("c");
    assert.equal((await page.evaluate(() => ForestPage.modes())).calm, false);
    await page.close();
    const reduced = await chromium.browser.newPage();
    await reduced.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "reduce" }]);
    await reduced.goto(server.url);
    await reduced.waitForFunction(() => document.body.dataset.state === "ready", { timeout: 30000 });
    assert.deepEqual(await reduced.evaluate(() => ForestPage.modes()), { legible: false, calm: true });
    await reduced.close();
  });

  test("End stops the machine and its sounds and offers a new start; HP opens a tab", async () => {
    const page = await open(chromium.browser, server, "?seed=5");
    // A touch on Start, then play for a while.
    await page.touchscreen.tap(Button.Start.x + 20 + 158, Button.Start.y + 12 + 40);
    await new Promise((r) => setTimeout(r, 1500));
    const opened = new Promise((resolve) => chromium.browser.once("targetcreated", resolve));
    await clickButton(page, "HP");
    // The game's own page, served beside it, whose every link and picture is there.
    const home = await (await opened).page();
    assert.equal(home.url(), new URL("home/index.html", server.url).href);
    await home.waitForFunction(() => document.readyState === "complete");
    const broken = await home.evaluate(async () => {
      const targets = [...document.querySelectorAll("a[href], img[src]")]
        .map((e) => e.href || e.src).filter((u) => !u.includes("#"));
      const bad = [];
      for (const u of new Set(targets)) {
        if (!(await fetch(u)).ok) bad.push(u);
      }
      return { bad, count: targets.length, title: document.title };
    });
    assert.deepEqual(broken.bad, []);
    assert.ok(broken.count >= 8, "the credits link to the licences");
    assert.match(broken.title, /Forest Spring/);
    await home.close();
    await page.bringToFront();
    await clickButton(page, "End");
    await page.waitForFunction(() => document.body.dataset.state === "ended", { timeout: 5000 });
    const ended = await page.evaluate(() => ({
      shown: getComputedStyle(document.getElementById("ended")).display !== "none",
      voices: ForestPage.sound.playing().length,
      audio: ForestPage.sound.ctx && ForestPage.sound.ctx.state,
      board: ForestPage.boardState(),
    }));
    assert.ok(ended.shown, "the ended notice is shown");
    assert.equal(ended.voices, 0);
    assert.notEqual(ended.audio, "running");
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal(await page.evaluate(() => ForestPage.boardState()), ended.board, "the machine stopped");
    await shoot(page, "web-ended.png");

    await page.click("#again");
    await page.waitForFunction(() => document.body.dataset.state === "ready");
    const board = await grab(page);
    assert.ok(board.count(Button.Start, Black, 0) > 20, "Start can be clicked again");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => ForestPage.sound.ctx.state === "running", { timeout: 5000 });
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("settings are kept in the browser's storage, the address overrides them for a visit, " +
       "bad ones are reported and survived", async () => {
    const Key = "forest-spring/settings.ini";
    const sound = (page) => page.evaluate(() => [ForestSettings.on("mute"), ForestSettings.get("volume")]);
    const stored = (page, key = Key) => page.evaluate((k) => localStorage.getItem(k), key);
    let page = await open(chromium.browser, server, "?seed=3");
    await page.evaluate(() => localStorage.clear());  // what the tests before left
    await page.close();
    page = await open(chromium.browser, server, "?seed=3");
    await page.keyboard.press("m");
    await page.keyboard.down("Control");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.up("Control");
    await page.keyboard.press("b");
    assert.match(await stored(page), /^mute = true$/m);
    assert.match(await stored(page), /^volume = 90$/m);
    assert.match(await stored(page), /^mute_in_background = true$/m);
    await page.close();

    // The next visit as it was left; a hidden tab is silent, and sounds again when shown.
    page = await open(chromium.browser, server, "?seed=3");
    assert.deepEqual(await sound(page), [true, 90]);
    await page.keyboard.press("m");
    const hidden = (on) => page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { value: h, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
      return ForestPage.sound.level();
    }, on);
    assert.equal(await hidden(true), 0);
    assert.ok(await hidden(false) > 0.8);
    await page.close();

    // The address holds for one visit and is not stored; a bad value is reported.
    const before = await (async () => {
      const p = await open(chromium.browser, server, "?seed=3");
      const text = await stored(p);
      await p.close();
      return text;
    })();
    page = await open(chromium.browser, server, "?seed=3&mute&volume=30&calm=maybe");
    assert.deepEqual(await sound(page), [true, 30]);
    assert.deepEqual(page.warnings, ["forest-spring: ?calm: 'calm' takes true or false, not 'maybe'; " +
                                     "it stays at its default"]);
    assert.equal(await stored(page), before);

    // Garbage stored: reported, the good lines used, kept aside at the first change.
    const garbage = "volume = loud\nmute = true\n\u0001junk\n";
    await page.evaluate((k, g) => localStorage.setItem(k, g), Key, garbage);
    await page.close();
    page = await open(chromium.browser, server, "?seed=3");
    assert.deepEqual(page.warnings, [
      `forest-spring: ${Key}:1: 'volume' takes a whole number from 0 to 100, not 'loud'; it stays at its default`,
      `forest-spring: ${Key}:3: '\\x01junk' is not of the form key = value`]);
    assert.deepEqual(await sound(page), [true, 100]);
    assert.equal(await stored(page), garbage);
    await page.keyboard.press("m");
    assert.equal(await stored(page, Key + ".bad"), garbage);
    assert.match(await stored(page), /^mute = false$/m);
    assert.deepEqual(page.errors, []);
    await page.evaluate(() => localStorage.clear());
    await page.close();
  });
});
