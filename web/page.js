"use strict";
// The page around the machine: boots the module once the first board's fonts and picture
// are in, feeds it the real clock, carries out the player's actions, and loads the rest
// after the first board. Drawing is canvas.js's, sound sound.js's, input input.js's, the
// data counter's glue counter.js's and the records' store records.js's. The modules call
// ForestPage (web/*.cpp).
const ForestPage = (() => {
  const params = new URLSearchParams(location.search);
  let M = null;  // the module
  // What the game's own tables say: the board's size, the pictures by id, the cues, the
  // fonts, the pointer codes, the gamepad's buttons (web/facts.h). Read from the module
  // once it is up.
  let facts = null;
  let canvas = null, board = null;
  // The data counter: whether it is shown, its glue once loaded (after the first board), and
  // the session being played as the board's module last told it.
  let counterShown = false, counter = null, liveSession = "";
  let timer = 0, frame = 0, soundArmed = false;
  let input = null;  // what input.js hands the player's input to
  let tabStops = null;  // the board's buttons as the page's tab stops (input.js)
  const stats = { frames: 0, wakes: 0, firstBoardMs: 0 };

  const page = { ...ForestCanvas.draw, sound: ForestSound };

  // --- The clock: timers from setTimeout on the real clock, paints on animation frames.
  function wake() {
    timer = 0;
    stats.wakes++;
    const due = M._forest_advance(performance.now());
    schedule(due);
    afterChange();
  }

  function schedule(due) {
    if (timer) clearTimeout(timer);
    timer = 0;
    if (due < 0) return;
    timer = setTimeout(wake, Math.max(0, due - performance.now()));
  }

  function requestPaint() {
    if (warming || frame || !(M._forest_needs_paint() || (counter && counter.needsPaint()))) return;
    frame = requestAnimationFrame(() => {
      frame = 0;
      paintCounter();
      if (M._forest_paint()) {
        stats.frames++;
        if (stats.frames === 1) {
          stats.firstBoardMs = performance.now();
          performance.mark("forest-first-board");
          document.body.dataset.state = "ready";
          setTimeout(loadTheRest);
        }
      }
    });
  }

  function paintCounter() {
    if (!counter) return;
    // Its text for a screen reader says what it shows now (access.js).
    if (counter.paint(requestPaint) && typeof ForestAccess !== "undefined") ForestAccess.counterPainted();
    page.use(0);
  }

  function afterChange() {
    requestPaint();
    // Once a game, within the click on Start: the audio context is created or woken.
    if (!soundArmed && M._forest_started()) {
      soundArmed = true;
      ForestSound.unlock();
      window.dispatchEvent(new Event("forest-start"));  // app_shell.js keeps the screen on
    }
    if (M._forest_ended() && !board.classList.contains("ended")) {
      ForestSound.stopAll();
      if (ForestSound.ctx) ForestSound.ctx.suspend();
      board.classList.add("ended");
      document.body.dataset.state = "ended";
      document.getElementById("again").focus();
      window.dispatchEvent(new Event("forest-end"));
    }
    if (tabStops) tabStops.sync();
  }

  // After input: the timers it enabled are due from now.
  function reschedule() {
    schedule(M._forest_advance(performance.now()));
    afterChange();
  }

  const layout = () => ForestCanvas.layout();

  function setCounter(on) {
    counterShown = on;
    M._forest_counter_shown(on ? 1 : 0);  // the day keys act only while it is shown
    if (counter) counter.show(on);
    layout();
  }
  function counterModes() {
    if (counter) counter.modes(M._forest_legible(), M._forest_calm());
  }
  const soundLevel = () => ForestSound.setLevel(M._forest_sound_level(document.hidden ? 1 : 0));
  // Legible and calm hold for the counter too; calm off shows at once what it held back.
  function modesChanged() {
    M._forest_repaint_all();
    counterModes();
  }

  // A short sign on the board for what the page did that the board does not show.
  function sign(text) {
    M.ccall("forest_sign", null, ["string", "number"], [text, performance.now()]);
    reschedule();
  }

  // --- What is left to the page of an action the module has done (web/controls.h).
  const pageActions = {
    mute: soundLevel,
    volume_up: soundLevel,
    volume_down: soundLevel,
    mute_in_background: soundLevel,
    legible: modesChanged,
    calm: modesChanged,
    data_counter() { setCounter(ForestSettings.on("data_counter")); },
    fullscreen() { ForestApp.toggleFullscreen(); },
    earlier_day() { browse(0); },
    later_day() { browse(1); },
    today() { browse(2); },
    export_records() {
      if (counter) counter.exportRecords(M).then((file) => sign(`Downloaded ${file}`));
    },
    screenshot,
    speak_counter() { if (typeof ForestAccess !== "undefined") ForestAccess.speakCounter(); },
  };
  // Not again while a key is held down.
  const Once = new Set(["fullscreen", "export_records", "screenshot", "speak_counter"]);
  function done(action, down, repeat) {
    const own = pageActions[action];
    if (own && down && !(repeat && Once.has(action))) own();
    ForestSettings.keep();
    reschedule();
    window.dispatchEvent(new CustomEvent("forest-action", { detail: action }));  // strip.js
  }
  // An action of the page's own buttons (the strip, the counter's day hints): pressed and let
  // go, as a key bound to it.
  function act(name) {
    for (const down of [1, 0]) {
      const action = M.ccall("forest_action", "string", ["string", "number", "number"],
                             [name, down, performance.now()]);
      if (action) done(action, down === 1, false);
    }
  }
  function browse(key) {
    if (counter) counter.key(key, requestPaint);
  }

  // The board downloaded as a PNG.
  function screenshot() {
    const d = new Date(), two = (n) => String(n).padStart(2, "0");
    const link = document.createElement("a");
    link.download = `forest-spring-${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-` +
                    `${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}.png`;
    link.href = canvas.toDataURL("image/png");
    link.click();
    sign(`Downloaded ${link.download}`);
  }

  // --- The records and the data counter.
  // Lines wait for the store's script. Each is journalled first, synchronously: an IndexedDB
  // write begun as the page goes away may never be done (records.js folds the journal in).
  let unwritten = [];
  page.journalPrefix = "forest-spring/journal/";
  page.put = (id, day, text) => {
    try {
      localStorage.setItem(page.journalPrefix + id, JSON.stringify({ day, text, at: Date.now() }));
    } catch (e) {}
    if (unwritten) unwritten.push([id, day, text]);
    else ForestRecords.put(id, day, text);
  };
  async function openRecords() {
    await ForestRecords.open(() => sign("Records off: this browser keeps none"));
    for (const row of unwritten) ForestRecords.put(...row);
    unwritten = null;
  }

  // The board's module tells each change of the session being played.
  page.sessionChanged = (line) => {
    liveSession = line;
    if (counter && counter.live(line)) requestPaint();
  };

  // The counter's module, then what it shows.
  async function loadCounter() {
    await ForestCounter.load(M, facts, () => liveSession);
    counter = ForestCounter;
    counterModes();
    counter.show(counterShown);
    counter.listen(document.getElementById("counter"), act);
    counter.repaintAll();
    requestPaint();
  }

  function listen() {
    input = { M, facts, canvas, reschedule, requestPaint, done, act, boardPoint: ForestCanvas.boardPoint,
              // End touched on the board asks once more (strip.js); not before its script is in.
              confirmEnd: () => { if (typeof ForestStrip !== "undefined") ForestStrip.confirmEnd(); },
              // A game started from a gamepad may find the audio held back (no gesture):
              // the next key or touch lets it sound.
              gesture: () => { if (soundArmed && !M._forest_ended()) ForestSound.unlock(); } };
    tabStops = ForestInput.listen(input);
    // Back from the background: catch up at once (missed periods are skipped, not replayed).
    document.addEventListener("visibilitychange", () => {
      soundLevel();
      if (document.hidden) M._forest_records_flush();
      if (!document.hidden && !M._forest_ended()) reschedule();
    });
    window.addEventListener("resize", layout);
    window.addEventListener("pagehide", () => M._forest_records_flush());
    document.getElementById("again").addEventListener("click", () => {
      board.classList.remove("ended");
      document.body.dataset.state = "ready";
      newGame();
      canvas.focus();
    });
  }

  function newGame() {
    soundArmed = false;
    const seed = params.has("seed") ? Number(params.get("seed")) : -1;
    M.ccall("forest_new_game", null, ["number", "string", "number"],
            [seed, params.get("draws") || "", performance.now()]);
    M._forest_repaint_all();
    requestPaint();
    reschedule();
  }

  // The first board's captions rendered ahead in short tasks (in one paint they held a
  // phone's main thread half a second): a paint that draws nothing says which.
  let warming = false;
  const nextTask = () => new Promise((r) => setTimeout(r, 0));
  async function warmFirstBoard() {
    const asked = [];
    const real = { ...page };
    for (const name of ["beginClip", "endClip", "background", "fill", "lamp", "sprite"]) page[name] = () => {};
    page.text = (slot, s, c) => asked.push(() => ForestCanvas.warm(slot, s, c));
    page.textHalo = (slot, s, r, c) => asked.push(() => ForestCanvas.warm(slot, s, c));
    try {
      M._forest_paint();
    } finally {
      Object.assign(page, real);
      M._forest_repaint_all();
    }
    while (asked.length) {
      await nextTask();
      const until = performance.now() + 10;
      while (asked.length && performance.now() < until) asked.shift()();
    }
  }

  async function boot() {
    board = document.getElementById("board");
    canvas = document.getElementById("canvas");
    M = await createForestModule();
    // A task per step: none holds a phone long.
    await nextTask();
    facts = JSON.parse(M.UTF8ToString(M._forest_facts()));
    ForestCanvas.setUp(facts, {
      counterShown: () => counterShown,
      repaintBoard: () => M._forest_repaint_all(),
      repaintCounter: () => { if (counter) counter.repaintAll(); },
      requestPaint,
    });
    ForestSound.cues = facts.cues;
    await Promise.all([ForestCanvas.loadFirstBackground(),
                       ...facts.fonts.map((f) => document.fonts.load(f, "森"))]);
    await nextTask();
    ForestSettings.load(M, params);
    counterShown = ForestSettings.on("data_counter");
    M._forest_counter_shown(counterShown ? 1 : 0);
    soundLevel();
    document.getElementById("loading").remove();
    // The modes kept or asked for in the address; calm too where the system asks for less
    // motion.
    M._forest_set_legible(ForestSettings.on("legible") ? 1 : 0);
    M._forest_set_calm(ForestSettings.on("calm") || matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0);
    listen();
    warming = true;
    layout();
    newGame();
    await nextTask();
    await warmFirstBoard();
    warming = false;
    requestPaint();
    canvas.focus();
  }

  // The rest is needed only later, so it is asked for once the first board is painted: the
  // sprites, the other sceneries, the data counter, and the cues for after Start. Then
  // "forest-loaded" (app_shell.js).
  function loadTheRest() {
    ForestSound.fetchAll();
    // The sprites fly in only in a reach, after Start: the board is painted again once they
    // are in, should one stand on it by then.
    const spritesIn = ForestCanvas.loadSprites().then(() => {
      M._forest_repaint_all();
      requestPaint();
    });
    // No one plays with a gamepad before the board is there.
    const gamepadsIn = loadScript("gamepad.js").then(() => ForestGamepads.listen(
      facts.gamepadButtons, (name, down) => ForestInput.gamepad(input, name, down)));
    const stripIn = loadScript("strip.js").then(() => ForestStrip.setUp({
      facts, act, counterShown: () => counterShown, modes: page.modes,
      started: () => M._forest_started() === 1, ended: () => M._forest_ended() === 1 }));
    const counterIn = Promise.all([loadScript("records.js").then(openRecords), loadScript("counter.js"),
                                   loadScript("forest-counter.js")])
      .then(loadCounter)
      .catch((e) => console.warn(`forest-spring: the data counter could not be loaded: ${e}`));
    const sceneries = ForestCanvas.loadSceneries((k) => {
      if (M._forest_board_background() === k) {
        M._forest_repaint_all();
        requestPaint();
      }
    });
    // The live region's words and the counter's text for a screen reader; the board's
    // buttons are tab stops from the first board on (input.js).
    const accessIn = loadScript("access.js");
    Promise.allSettled([ForestSound.fetched, spritesIn, gamepadsIn, stripIn, counterIn, accessIn,
                        ...sceneries])
      .then(() => window.dispatchEvent(new Event("forest-loaded")));
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`${src} did not load`));
      document.head.appendChild(script);
    });
  }

  page.boot = () => boot().catch((e) => {
    document.body.dataset.state = "failed";
    const note = document.getElementById("loading");
    if (note) note.textContent = "読み込めませんでした: " + e;
    console.error(e);
  });
  page.stats = stats;
  page.cacheSizes = ForestCanvas.cacheSizes;
  page.wasmBytes = () => (M ? M.HEAP8.length : 0);
  page.mostFirings = () => (M ? M._forest_most_firings() : 0);
  // Paints what changed at once, so that the canvas and boardState() tell the same moment.
  page.paintNow = () => {
    if (!M) return;
    paintCounter();
    M._forest_paint();
  };
  page.boardState = () => (M ? M.UTF8ToString(M._forest_board_state()) : "");
  page.boardNow = () => (M ? M._forest_board_now() : 0);
  // The day the data counter shows (null before its module is in), and its canvas.
  page.counterState = () => (counter ? counter.state() : null);
  page.counterShown = () => counterShown;
  page.modes = () => (M ? { legible: M._forest_legible() === 1, calm: M._forest_calm() === 1 } : null);
  return page;
})();
