"use strict";
// The data counter's module (forest-counter.js, web/counter_main.cpp) and what the page asks
// of it: the days from the store (records.js), the session being played, its paints and
// modes, ←/→/Home and the export. Loaded after the first board.
const ForestCounter = (() => {
  let C = null, heldTimer = 0;
  let size = null;  // the counter's own pixels

  function readBad(bad) {
    if (bad > 0) console.warn(`forest-spring: ${bad} stored sessions could not be read and are left out`);
  }

  // The module, the glyphs of the counter's words (which the board's fonts leave out) and the
  // day's records; `live` tells the session being played by then.
  async function load(M, facts, live) {
    size = facts.counter;
    // Each face of the page's style sheet has its counter's cut beside it (make_site.sh), a
    // family of its own that only the counter's fonts name.
    const chars = [...new Set(facts.counterTexts.join(""))].filter((c) => c.codePointAt(0) > 0x7f);
    const range = chars.map((c) => "U+" + c.codePointAt(0).toString(16)).join(",");
    const faces = [];
    for (const sheet of document.styleSheets) {
      for (const rule of sheet.cssRules) {
        if (!(rule instanceof CSSFontFaceRule)) continue;
        const family = rule.style.getPropertyValue("font-family").replace(/"/g, "");
        const src = rule.style.getPropertyValue("src").replace(/\.woff2\b/, "-counter.woff2");
        const weight = rule.style.getPropertyValue("font-weight") || "400";
        const face = new FontFace(family + " Counter", src, { weight, unicodeRange: range });
        document.fonts.add(face);
        faces.push(face.load());
      }
    }
    const [module] = await Promise.all([createCounterModule(), ...faces]);
    // Every kept line is read once here, so that a day is offered only when it holds a
    // session, and what cannot be read is counted in one warning.
    const today = M.ccall("forest_records_today", "string", [], []);
    const kept = await ForestRecords.all();
    readBad(kept.unreadable + module.ccall("forest_counter_load", "number", ["string", "string"],
                                           [today, kept.lines.join("\n")]));
    C = module;
    // On a touch screen its day hints are buttons, and say so.
    const coarse = matchMedia("(pointer: coarse)");
    C._forest_counter_touch(coarse.matches ? 1 : 0);
    coarse.addEventListener("change", () => C._forest_counter_touch(coarse.matches ? 1 : 0));
    if (live()) liveLine(live());  // ... which may be of another day
    return C;
  }

  const liveLine = (line) => C.ccall("forest_counter_live", "number", ["string"], [line]) === 1;

  // ←, →, Home: an earlier day is read from the store, then shown.
  function key(k, repaint) {
    const day = C.ccall("forest_counter_key", "string", ["number"], [k]);
    repaint();
    if (!day) return;
    // Its unreadable lines were counted at load.
    ForestRecords.sessions(day).then((lines) => {
      C.ccall("forest_counter_day", "number", ["string", "string"], [day, lines.join("\n")]);
      repaint();
    });
  }

  // A tap (or click) on a day hint does its action: act(name) is the page's.
  function listen(canvas, act) {
    canvas.addEventListener("click", (e) => {
      const r = canvas.getBoundingClientRect();
      const x = Math.floor((e.clientX - r.left) * size.width / r.width);
      const y = Math.floor((e.clientY - r.top) * size.height / r.height);
      const action = C.ccall("forest_counter_hint_at", "string", ["number", "number"], [x, y]);
      if (action) act(action);
    });
  }

  // Every session kept, as the desktop's --export-records FILE.json writes them; the file's name.
  async function exportRecords(M) {
    M._forest_records_flush();
    const { lines } = await ForestRecords.all();
    const json = C.ccall("forest_records_export", "string", ["string"], [lines.join("\n")]);
    const link = document.createElement("a");
    link.download = "forest-spring-records.json";
    link.href = URL.createObjectURL(new Blob([json], { type: "application/json" }));
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    return link.download;
  }

  // Paints what changed; a change calm mode held back is painted when it may be, by
  // requestPaint() then. Whether anything was painted.
  function paint(requestPaint) {
    const painted = C._forest_counter_paint(performance.now()) === 1;
    if (heldTimer) clearTimeout(heldTimer);
    const held = C._forest_counter_next_held();
    heldTimer = held >= 0 ? setTimeout(() => { heldTimer = 0; requestPaint(); },
                                       Math.max(0, held - performance.now())) : 0;
    return painted;
  }

  return {
    load, live: liveLine, key, exportRecords, paint, listen,
    needsPaint: () => C._forest_counter_needs_paint(performance.now()) !== 0,
    show: (on) => C._forest_counter_show(on ? 1 : 0),
    modes: (legible, calm) => C._forest_counter_modes(legible, calm),
    repaintAll: () => C._forest_counter_repaint_all(),
    // The day shown in words, or today's figures alone (brief).
    words: (brief) => C.ccall("forest_counter_words", "string", ["number"], [brief ? 1 : 0]),
    // The day it shows, as the tests read it.
    state: () => JSON.parse(C.UTF8ToString(C._forest_counter_state())),
  };
})();
