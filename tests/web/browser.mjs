// Debian's Chromium, headless, in a profile of its own, driven through puppeteer-core.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import assert from "node:assert/strict";
import { after, before } from "node:test";
import puppeteer from "puppeteer-core";
import { serve } from "./server.mjs";

export async function launch({ scale = 1, width = 1024, height = 768 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "forest-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    // Chromium will not start its sandbox as root; any other user keeps it.
    args: [...(process.getuid?.() === 0 ? ["--no-sandbox"] : []), "--disable-gpu", "--disable-quic",
           "--no-first-run", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", `--user-data-dir=${profile}`, "--autoplay-policy=user-gesture-required"],
    defaultViewport: { width, height, deviceScaleFactor: scale },
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// For a describe block: the built site served and a browser started before its tests, both
// closed after them; `use(server, chromium)` hands the two to the block.
export function servedInBrowser(site, use) {
  let server, chromium;
  before(async () => {
    assert.ok(site, "SITE is the built page's folder");
    server = await serve(site);
    chromium = await launch();
    use(server, chromium);
  });
  after(async () => {
    await chromium?.close();
    await server?.close();
  });
}

// A new page of `target` (a browser or a browser context) at `url`, once the page says it is
// ready (the first board is up). `setup(page)` runs before it loads, to script the page
// (evaluateOnNewDocument, a viewport). The page comes back with page.errors, the page's
// uncaught errors, and page.warnings, the game's own console warnings ("forest-spring: ...").
export async function openPage(target, url, setup = null) {
  const page = await target.newPage();
  page.errors = [];
  page.warnings = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  page.on("console", (m) => {
    if (["warn", "warning"].includes(m.type()) && m.text().startsWith("forest-spring")) page.warnings.push(m.text());
  });
  if (setup) await setup(page);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state === "ready", { timeout: 30000 });
  return page;
}
