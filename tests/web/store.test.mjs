// What the page keeps in the browser, in headless Chromium: every spin the panel showed
// survives a reload, a closed tab and a navigation; stored rows that cannot be read are
// counted in one warning and offer no day; a store that is not the page's is kept aside and a
// fresh one made; a stored settings text that begins with a NUL byte is bad text.
//   SITE=build-web/site node --test store.test.mjs
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { servedInBrowser } from "./browser.mjs";

const site = process.env.SITE;
let server, chromium;

const GoodLine = (id, day) => `session 1 ${id} ${day} 1577923200000 1577923500000 1577923500000 40 -440 0`;

// The game's page; its own warnings noted. `before` runs in the page before its scripts.
async function open(context, query = "", before = null) {
  const page = await context.newPage();
  page.errors = [];
  page.warnings = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  page.on("console", (m) => {
    if (["warn", "warning"].includes(m.type()) && m.text().startsWith("forest-spring")) page.warnings.push(m.text());
  });
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(server.url + query);
  await page.waitForFunction(() => document.body.dataset.state === "ready", { timeout: 30000 });
  return page;
}

// The counter's day once its module and the store are in.
async function counter(page) {
  await page.waitForFunction(() => ForestPage.counterState() !== null, { timeout: 30000 });
  return page.evaluate(() => ForestPage.counterState());
}

// Something done in the site's origin before the game's page opens: a file of the site, not
// the game, so nothing of the game touches the storage meanwhile.
async function inOrigin(context, fn, arg) {
  const page = await context.newPage();
  await page.goto(server.url + "manifest.webmanifest");
  const result = await page.evaluate(fn, arg);
  await page.close();
  return result;
}

// A database "forest-spring" as another program (or a damaged one) might have left it.
function makeStore({ version, store, options, index, rows }) {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open("forest-spring", version);
    request.onupgradeneeded = () => {
      const s = request.result.createObjectStore(store, options);
      if (index) s.createIndex(index, index);
    };
    request.onsuccess = () => {
      const d = request.result;
      const tx = d.transaction(store, "readwrite");
      for (const row of rows) tx.objectStore(store).put(row);
      tx.oncomplete = () => { d.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
    request.onerror = () => reject(request.error);
  });
}

// Every row of every object store of a database, by store.
function readDatabase(name) {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(name);
    request.onsuccess = async () => {
      const d = request.result, out = {};
      for (const s of d.objectStoreNames) {
        out[s] = await new Promise((r) => {
          const all = d.transaction(s, "readonly").objectStore(s).getAll();
          all.onsuccess = () => r(all.result);
        });
      }
      d.close();
      resolve(out);
    };
    request.onerror = () => reject(request.error);
  });
}

describe("what the page keeps", { timeout: 300000 }, () => {
  servedInBrowser(site, (s, c) => {
    server = s;
    chromium = c;
  });

  test("after 8 s of play a reload, a closed tab or a navigation keeps every spin the panel showed", async () => {
    // The panel's spins as the page goes: noted before the page's own pagehide runs.
    const notePanel = () => addEventListener("pagehide", () => {
      const line = ForestPage.boardState().split("\n").find((l) => / Date1\(10\) /.test(l));
      localStorage.setItem("test/panel-spins", line.split(" ").pop());
    });
    for (const leave of ["reload", "close", "navigate"]) {
      const context = await chromium.browser.createBrowserContext();
      const page = await open(context, "?speed=8&seed=4", notePanel);
      await page.keyboard.press("Enter");  // Start
      await new Promise((r) => setTimeout(r, 8000));
      if (leave === "reload") await page.reload();
      else if (leave === "navigate") await page.goto(server.url + "home/");
      await page.close();
      const again = await open(context, "?data");
      const shown = Number(await again.evaluate(() => localStorage.getItem("test/panel-spins")));
      assert.ok(shown > 5, `${leave}: played ${shown} spins`);
      assert.equal((await counter(again)).spins, shown, leave);
      assert.deepEqual([again.errors, again.warnings], [[], []], leave);
      await context.close();
    }
  });

  test("rows that cannot be read are counted in one warning and offer no day", async () => {
    // The day with a session between days whose rows are garbage, a row of something else,
    // a line cut by a NUL; in IndexedDB, and in localStorage where IndexedDB is not to be had.
    const rows = [{ id: 3, day: "2020-01-01", text: "garbage" }, { id: 7, day: "2020-01-02", text: GoodLine(7, "2020-01-02") },
                  { id: 9, day: "2020-01-03", text: null }, { id: 11, day: "2020-01-04", text: GoodLine(11, "2020-01-04") + "\0 1" }];
    for (const where of ["IndexedDB", "localStorage"]) {
      const context = await chromium.browser.createBrowserContext();
      let noIndexedDB = null;
      if (where === "IndexedDB") {
        await inOrigin(context, makeStore, { version: 1, store: "sessions", options: { keyPath: "id" }, index: "day", rows });
      } else {
        await inOrigin(context, (rows) => {
          for (const r of rows) localStorage.setItem(`forest-spring/session/${r.id}`, JSON.stringify(r));
          localStorage.setItem("forest-spring/session/13", "{ not json");
        }, rows);
        noIndexedDB = () => { indexedDB.open = () => { throw new DOMException("not here", "InvalidStateError"); }; };
      }
      const page = await open(context, "?data", noIndexedDB);
      const today = await counter(page);
      assert.equal(today.earlier, true, where);
      await page.keyboard.press("ArrowLeft");
      await page.waitForFunction(() => ForestPage.counterState().day === "2020-01-02" &&
                                       ForestPage.counterState().spins === 40, { timeout: 10000 });
      assert.equal((await counter(page)).earlier, false, `${where}: no day before it is offered`);
      const unread = where === "IndexedDB" ? 3 : 4;
      assert.deepEqual(page.warnings, [`forest-spring: ${unread} stored sessions could not be read and are left out`], where);
      // The records go on: a game played now is kept.
      await page.keyboard.press("Home");
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => ForestPage.counterState().daysBack === 0 && ForestPage.counterState().spins >= 1);
      assert.deepEqual(page.errors, [], where);
      await context.close();
    }
  });

  test("a store that is not the page's is kept aside and a fresh one made", async () => {
    for (const [why, store] of [
      ["another program's, at another version", { version: 3, store: "notes", options: { autoIncrement: true }, rows: [{ note: "theirs" }] }],
      ["sessions without the index by day", { version: 1, store: "sessions", options: { keyPath: "id" },
                                              rows: [{ id: 7, day: "2020-01-02", text: GoodLine(7, "2020-01-02") }] }],
    ]) {
      const context = await chromium.browser.createBrowserContext();
      await inOrigin(context, makeStore, store);
      const page = await open(context, "?data");
      await counter(page);
      assert.equal(page.warnings.length, 1, `${why}: ${page.warnings}`);
      const name = page.warnings[0].match(/kept aside as the IndexedDB database "(forest-spring\.bad-\d{8}-\d{6})"/)?.[1];
      assert.ok(name, `${why}: ${page.warnings[0]}`);
      const aside = await page.evaluate(readDatabase, name);
      assert.deepEqual(aside.rows.filter((r) => r.store === store.store).map((r) => r.value), store.rows, why);
      assert.ok(aside.rows.some((r) => r.key === "version" && r.value === store.version), why);
      // A game is kept in the fresh store.
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => ForestPage.counterState().spins >= 1);
      await page.waitForFunction(() => new Promise((resolve) => {
        const r = indexedDB.open("forest-spring");
        r.onsuccess = () => {
          const d = r.result;
          const all = d.transaction("sessions", "readonly").objectStore("sessions").index("day").getAll();
          all.onsuccess = () => { d.close(); resolve(all.result.length === 1); };
        };
      }), { timeout: 10000 });
      assert.deepEqual(page.errors, [], why);
      await page.close();
      // ... and the next visit finds it as it is: nothing more put aside.
      const next = await open(context, "?data");
      await counter(next);
      assert.deepEqual([next.warnings, (await next.evaluate(() => indexedDB.databases())).length], [[], 2], why);
      await context.close();
    }
  });

  test("a stored settings text beginning with a NUL byte is bad text like any other", async () => {
    for (const text of ["\0volume = 30\nmute = on\n", "volume = loud\nmute = on\n"]) {
      const context = await chromium.browser.createBrowserContext();
      await inOrigin(context, (t) => localStorage.setItem("forest-spring/settings.ini", t), text);
      const page = await open(context);
      assert.equal(page.warnings.length, 1, JSON.stringify([text, page.warnings]));
      assert.match(page.warnings[0], /^forest-spring: forest-spring\/settings\.ini:1: /);
      // The lines after it are read: mute is on, so M turns it off, a change kept...
      await page.keyboard.press("m");
      const kept = await page.evaluate(() => [localStorage.getItem("forest-spring/settings.ini.bad"),
                                              localStorage.getItem("forest-spring/settings.ini")]);
      // ... with the text as it was kept aside.
      assert.equal(kept[0], text);
      assert.match(kept[1], /\nmute = false\n/);
      await context.close();
    }
  });
});
