"use strict";
// The page around the machine: loads the fonts, pictures and cues, draws what the module
// asks on the canvas at the device's pixel ratio, feeds it the real clock and the input,
// and plays the cues through WebAudio.
const ForestPage = (() => {
  const BirdPointer = 'url(pictures/bird32.png) 16 16, pointer';

  const params = new URLSearchParams(location.search);
  let M = null;  // the module
  // What the game's own tables say: the board's size, the pictures by id, the cues, the
  // fonts, the key and pointer codes (web/facts.h). Read from the module once it is up.
  let facts = null, pictureById = new Map();
  let canvas = null, ctx = null, board = null, boardCtx = null;
  let scale = 1;
  // The data counter: its canvas, its module (loaded after the first board), whether it is
  // shown, and the session being played as the board's module last told it.
  let counterCanvas = null, counterCtx = null, C = null, counterShown = false, liveSession = "";
  let counterTimer = 0;
  let timer = 0, frame = 0, overButton = false, soundArmed = false;
  // A map that forgets its least recently used entry past a bound: the counters keep making
  // new captions, and memory must not grow with the length of play.
  class RecentMap {
    constructor(limit) {
      this.limit = limit;
      this.map = new Map();
    }
    get(key) {
      const value = this.map.get(key);
      if (value !== undefined) {
        this.map.delete(key);  // the most recently used go last
        this.map.set(key, value);
      }
      return value;
    }
    set(key, value) {
      this.map.set(key, value);
      if (this.map.size > this.limit) this.map.delete(this.map.keys().next().value);
    }
    clear() { this.map.clear(); }
    get size() { return this.map.size; }
  }

  const fonts = [];
  const widths = new RecentMap(256);
  const backgrounds = [];
  // A scenery whose picture has not arrived yet shows the picture shown before it, until it
  // comes (then the board is painted again): the machine's timing never waits for it.
  let shownBackground = 0;
  const sprites = [];  // by picture id
  const stats = { frames: 0, wakes: 0, firstBoardMs: 0 };

  const css = (c) => "#" + c.toString(16).padStart(6, "0");

  // A picture as the site serves it: make_site.sh ships the backgrounds as WebP (the
  // browsers take no BMP, and the JPEGs are lighter so).
  const served = (file) => "pictures/" + file.replace(/\.(bmp|jpg)$/, ".webp");

  function sceneryPicture(k) {
    if (backgrounds[k]) shownBackground = k;
    return backgrounds[shownBackground];
  }

  // Pictures are kept decoded: drawing them each frame must not decode them again.
  function loadImage(src) {
    const img = new Image();
    img.src = src;
    return img.decode().then(() => createImageBitmap(img));
  }

  // --- Drawing, called from the modules.
  const page = {
    // The surface the next calls draw on: 0 the board, 1 the data counter.
    use(surface) { ctx = surface === 1 ? counterCtx : boardCtx; },
    beginClip(x, y, w, h) {
      ctx.save();
      ctx.beginPath();
      ctx.rect(x, y, w, h);
      ctx.clip();
    },
    endClip() { ctx.restore(); },
    // Width and height of background k as one number (width << 16 | height); 0 if none is in.
    backgroundSize(k) {
      const img = sceneryPicture(k);
      return img ? img.width * 65536 + img.height : 0;
    },
    // The part (x, y, w, h) of background k laid at (px, py), pw × ph.
    background(k, px, py, pw, ph, x, y, w, h) {
      const img = sceneryPicture(k);
      if (!img) return;
      const sx = img.width / pw, sy = img.height / ph;
      if (Number.isInteger(scale)) {
        // Whole device pixels to a board pixel: copy just the part, pixels not smoothed,
        // so that a part repainted looks exactly as the whole board does.
        ctx.imageSmoothingEnabled = false;
        ctx.drawImage(img, (x - px) * sx, (y - py) * sy, w * sx, h * sy, x, y, w, h);
        ctx.imageSmoothingEnabled = true;
      } else {
        // Smoothed: the whole picture under the clip, for the same reason.
        ctx.drawImage(img, px, py, pw, ph);
      }
    },
    fill(x, y, w, h, c) {
      ctx.fillStyle = css(c);
      ctx.fillRect(x, y, w, h);
    },
    lamp(x, y, w, h, fill, border, borderPixels) {
      const r = Math.min(w, h) / 2, cx = x + w / 2, cy = y + h / 2;
      ctx.fillStyle = css(border);
      ctx.beginPath();
      ctx.arc(cx, cy, r, 0, 2 * Math.PI);
      ctx.fill();
      ctx.fillStyle = css(fill);
      ctx.beginPath();
      ctx.arc(cx, cy, Math.max(0, r - borderPixels), 0, 2 * Math.PI);
      ctx.fill();
    },
    sprite(id, x, y, w, h, smooth) {
      // A background (the scenery's thumbnails) or a sprite.
      const k = pictureById.get(id)?.background;
      const img = k !== undefined ? backgrounds[k] || backgrounds[0] : sprites[id];
      if (!img) return;
      ctx.imageSmoothingEnabled = smooth;
      ctx.drawImage(img, x, y, w, h);
      ctx.imageSmoothingEnabled = true;
    },
    // The counter's slots look in its own cut of the face first (records.js), the board's
    // never: a face still loading must not change how a caption of the board looks.
    defineFont(slot, family, px, bold, italic) {
      const cut = slot >= facts.counter.firstSlot ? `"${family} Counter", ` : "";
      fonts[slot] = `${italic ? "italic " : ""}${bold ? "700 " : "400 "}${px}px ${cut}"${family}", sans-serif`;
    },
    text(slot, s, c, x, y) {
      if (!fonts[slot]) return;
      const t = caption(slot, s, c);
      ctx.drawImage(t.canvas, x - t.left, y - t.ascent, t.width, t.height);
    },
    // The caption's ink grown by r board pixels all round, in colour c: the caption itself
    // laid at every offset within the circle of radius r.
    textHalo(slot, s, r, c, x, y) {
      if (!fonts[slot]) return;
      const t = caption(slot, s, c);
      for (let dy = -r; dy <= r; dy++) {
        for (let dx = -r; dx <= r; dx++) {
          if (dx * dx + dy * dy > r * r + r) continue;
          ctx.drawImage(t.canvas, x + dx - t.left, y + dy - t.ascent, t.width, t.height);
        }
      }
    },
    textWidth(slot, s) {
      const key = slot + "\n" + s;
      let w = widths.get(key);
      if (w === undefined) {
        ctx.font = fonts[slot];
        w = Math.round(ctx.measureText(s).width);
        widths.set(key, w);
      }
      return w;
    },
    inkBelow(slot, s) {
      ctx.font = fonts[slot];
      return Math.max(0, Math.ceil(ctx.measureText(s).actualBoundingBoxDescent));
    },
  };

  // A caption rendered once per (font, colour, text) at the device's scale and kept, as the
  // desktop keeps its rendered captions: the reels' big brush glyphs cost much to draw
  // anew. Offsets are whole board pixels, so the picture lands on device pixels exactly.
  const captions = new RecentMap(192);
  function caption(slot, s, c) {
    const key = `${slot}\n${c}\n${s}`;
    let t = captions.get(key);
    if (t) return t;
    ctx.font = fonts[slot];
    const m = ctx.measureText(s);
    const left = Math.ceil(m.actualBoundingBoxLeft) + 2;
    const ascent = Math.ceil(m.actualBoundingBoxAscent) + 2;
    const width = left + Math.ceil(Math.max(m.width, m.actualBoundingBoxRight)) + 4;
    const height = ascent + Math.ceil(m.actualBoundingBoxDescent) + 2;
    const canvas = document.createElement("canvas");
    canvas.width = Math.ceil(width * scale);
    canvas.height = Math.ceil(height * scale);
    const g = canvas.getContext("2d");
    g.scale(scale, scale);
    g.font = fonts[slot];
    g.fillStyle = css(c);
    g.textBaseline = "alphabetic";
    g.fillText(s, left, ascent);
    t = { canvas, left, ascent, width: canvas.width / scale, height: canvas.height / scale };
    captions.set(key, t);
    return t;
  }

  // --- Sound: nothing is made before Start, whose click creates the audio context.
  page.sound = {
    ctx: null,
    bytes: new Map(),
    buffers: new Map(),
    voices: new Map(),
    waiting: new Set(),
    fetched: null,
    // What the player controls on top of the steps' commands, which always run: muted cues
    // go on silently, so unmuting brings them back where they are by then.
    muted: false,
    hushed: false,  // the tab is hidden and the player asked for silence then
    volume: 100,
    master: null,
    level() { return this.muted || this.hushed ? 0 : (this.volume / 100) ** 2; },
    applyLevel() {
      // A short ramp, so that muting or a volume step does not click.
      if (this.master) this.master.gain.setTargetAtTime(this.level(), this.ctx.currentTime, 0.01);
    },
    setMuted(muted) {
      this.muted = muted;
      this.applyLevel();
    },
    setHushed(hushed) {
      this.hushed = hushed;
      this.applyLevel();
    },
    setVolume(volume) {
      this.volume = Math.max(0, Math.min(100, volume));
      this.applyLevel();
    },
    // The cue files, fetched once the board is up; decoded only after Start.
    fetchAll() {
      this.fetched = Promise.all(facts.cues.map((name) => fetch("sounds/" + name)
        .then((r) => (r.ok ? r.arrayBuffer() : null))
        .then((b) => { if (b) this.bytes.set(name, b); })
        .catch(() => {})));
    },
    // Within the click that started the game: the browser lets a page sound from here on.
    unlock() {
      if (this.ctx) {
        if (this.ctx.state === "suspended") this.ctx.resume();
        return;
      }
      this.ctx = new AudioContext();
      this.master = this.ctx.createGain();
      this.master.gain.value = this.level();
      this.master.connect(this.ctx.destination);
      this.ctx.resume();
      if (!this.fetched) this.fetchAll();
      this.fetched.then(() => {
        for (const [name, bytes] of this.bytes) {
          this.ctx.decodeAudioData(bytes).then((buffer) => {
            this.buffers.set(name, buffer);
            if (this.waiting.delete(name)) this.play(name);
          }).catch(() => {});
        }
        this.bytes.clear();  // decoded once; the bytes are not needed again
      });
    },
    play(name) {
      if (!this.ctx) return;
      const buffer = this.buffers.get(name);
      if (!buffer) {
        this.waiting.add(name);
        return;
      }
      this.stop(name);  // a replay starts the cue again from its beginning
      const voice = this.ctx.createBufferSource();
      voice.buffer = buffer;
      voice.connect(this.master);
      voice.onended = () => { if (this.voices.get(name) === voice) this.voices.delete(name); };
      this.voices.set(name, voice);
      voice.start();
    },
    stop(name) {
      const voice = this.voices.get(name);
      if (!voice) return;
      this.voices.delete(name);
      voice.onended = null;
      try { voice.stop(); } catch (e) { /* not started */ }
      voice.disconnect();
    },
    close(name) {
      this.waiting.delete(name);
      this.stop(name);
    },
    stopAll() {
      this.waiting.clear();
      for (const name of [...this.voices.keys()]) this.stop(name);
    },
    playing() { return [...this.voices.keys()]; },
  };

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
    if (frame || !(M._forest_needs_paint() || (C && C._forest_counter_needs_paint(performance.now())))) return;
    frame = requestAnimationFrame(() => {
      frame = 0;
      paintCounter();
      if (M._forest_paint()) {
        stats.frames++;
        if (stats.frames === 1) {
          stats.firstBoardMs = performance.now();
          performance.mark("forest-first-board");
          document.body.dataset.state = "ready";
          loadTheRest();
        }
      }
    });
  }

  function paintCounter() {
    if (!C) return;
    C._forest_counter_paint(performance.now());
    page.use(0);
    // A change calm mode held back is painted when it may be.
    if (counterTimer) clearTimeout(counterTimer);
    const held = C._forest_counter_next_held();
    counterTimer = held >= 0 ? setTimeout(() => { counterTimer = 0; requestPaint(); },
                                          Math.max(0, held - performance.now())) : 0;
  }

  function afterChange() {
    requestPaint();
    // Once a game, within the click on Start: the audio context is created or woken.
    if (!soundArmed && M._forest_started()) {
      soundArmed = true;
      page.sound.unlock();
      window.dispatchEvent(new Event("forest-start"));  // app_shell.js keeps the screen on
    }
    if (M._forest_ended() && !board.classList.contains("ended")) {
      schedule(-1);
      page.sound.stopAll();
      if (page.sound.ctx) page.sound.ctx.suspend();
      board.classList.add("ended");
      document.body.dataset.state = "ended";
      document.getElementById("again").focus();
      window.dispatchEvent(new Event("forest-end"));
    }
  }

  // After input: the timers it enabled are due from now.
  function reschedule() {
    schedule(M._forest_advance(performance.now()));
    afterChange();
  }

  // --- Layout: the board as large as fits the window, never larger than its own size,
  // at the device's pixel ratio so that it is sharp.
  // The data counter stands beside the board where that leaves both larger than below it
  // (a wide screen), below it otherwise (narrow or portrait); both at the board's scale.
  let laidOut = false, watchedRatio = 0;
  function layout() {
    const BoardWidth = facts.board.width, BoardHeight = facts.board.height;
    const CounterWidth = facts.counter.width, CounterHeight = facts.counter.height;
    const dpr = window.devicePixelRatio || 1;
    const W = window.innerWidth, H = window.innerHeight;
    let fit = Math.min(1, W / BoardWidth, H / BoardHeight);
    let below = false;
    if (counterShown) {
      const beside = Math.min(1, W / (BoardWidth + CounterWidth), H / BoardHeight);
      const under = Math.min(1, W / BoardWidth, H / (BoardHeight + CounterHeight));
      below = under > beside;
      fit = Math.max(beside, under);
      const cw = Math.round(CounterWidth * fit * dpr), ch = Math.round(CounterHeight * fit * dpr);
      counterCanvas.style.width = `${CounterWidth * fit}px`;
      counterCanvas.style.height = `${CounterHeight * fit}px`;
      if (cw !== counterCanvas.width || ch !== counterCanvas.height) {
        counterCanvas.width = cw;
        counterCanvas.height = ch;
        counterCtx.setTransform(cw / CounterWidth, 0, 0, ch / CounterHeight, 0, 0);
        counterCtx.imageSmoothingQuality = "high";
        if (C) C._forest_counter_repaint_all();
      }
    }
    counterCanvas.hidden = !counterShown;
    document.getElementById("stage").classList.toggle("below", below);
    canvas.style.width = `${BoardWidth * fit}px`;
    canvas.style.height = `${BoardHeight * fit}px`;
    const width = Math.round(BoardWidth * fit * dpr), height = Math.round(BoardHeight * fit * dpr);
    // A new size clears the canvas: it is painted again whole. The same size keeps it.
    if (!laidOut || width !== canvas.width || height !== canvas.height) {
      laidOut = true;
      canvas.width = width;
      canvas.height = height;
      scale = width / BoardWidth;
      boardCtx.setTransform(scale, 0, 0, height / BoardHeight, 0, 0);
      boardCtx.imageSmoothingQuality = "high";
      captions.clear();  // rendered for the old scale
      M._forest_repaint_all();
      if (C) C._forest_counter_repaint_all();
    }
    requestPaint();
    // A move to a screen of another pixel ratio comes as no resize.
    if (dpr !== watchedRatio) {
      watchedRatio = dpr;
      matchMedia(`(resolution: ${dpr}dppx)`).addEventListener("change", layout, { once: true });
    }
  }

  function boardPoint(e) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * facts.board.width / r.width),
            Math.floor((e.clientY - r.top) * facts.board.height / r.height)];
  }

  // --- The view modes, as on the desktop: a halo under the small texts (legible), and no
  // element changing its colours more than three times a second (calm).
  function setLegible(on) {
    M._forest_set_legible(on ? 1 : 0);
    M._forest_repaint_all();
    counterModes();
    requestPaint();
  }
  function setCalm(on) {
    M._forest_set_calm(on ? 1 : 0);
    M._forest_repaint_all();  // off: what calm mode held back shows at once
    counterModes();
    reschedule();
  }
  function counterModes() {
    if (C) C._forest_counter_modes(M._forest_legible(), M._forest_calm());
  }

  // --- The data counter and the records.
  function setCounter(on) {
    counterShown = on;
    if (C) C._forest_counter_show(on ? 1 : 0);
    layout();
  }

  // What the board's module writes before the store's script is in waits for it.
  let unwritten = [];
  page.put = (id, day, text) => {
    if (unwritten) unwritten.push([id, day, text]);
    else ForestRecords.put(id, day, text);
  };
  async function openRecords() {
    await ForestRecords.open();
    for (const row of unwritten) ForestRecords.put(...row);
    unwritten = null;
  }

  // The board's module tells each change of the session being played.
  page.sessionChanged = (line) => {
    liveSession = line;
    if (C && ForestCounter.live(line)) requestPaint();
  };

  // The counter's module (records.js loads it), then what it shows.
  async function loadCounter() {
    C = await ForestCounter.load(M, facts, () => liveSession);
    counterModes();
    C._forest_counter_show(counterShown ? 1 : 0);
    C._forest_counter_repaint_all();
    requestPaint();
  }

  function listen() {
    canvas.addEventListener("pointerdown", (e) => {
      if (e.button !== 0) return;
      canvas.focus();
      canvas.setPointerCapture(e.pointerId);
      const [x, y] = boardPoint(e);
      M._forest_pointer(facts.pointer.down, performance.now(), x, y);
      reschedule();
      e.preventDefault();
    });
    canvas.addEventListener("pointermove", (e) => {
      const [x, y] = boardPoint(e);
      M._forest_pointer(facts.pointer.move, 0, x, y);
      const over = M._forest_over_button(x, y) === 1;
      if (over !== overButton) {
        overButton = over;
        canvas.style.cursor = over ? BirdPointer : "default";
      }
      requestPaint();
    });
    canvas.addEventListener("pointerup", (e) => {
      if (e.button !== 0) return;
      const [x, y] = boardPoint(e);
      M._forest_pointer(facts.pointer.up, performance.now(), x, y);
      reschedule();
    });
    canvas.addEventListener("pointercancel", () => {
      M._forest_pointer(facts.pointer.cancel, 0, 0, 0);
      requestPaint();
    });
    const keyName = { Tab: "Tab", " ": "Space", Enter: "Enter" };
    const keyCode = (e) => facts.keys[keyName[e.key]];
    canvas.addEventListener("keydown", (e) => {
      // M mutes and unmutes, L and C switch legible and calm; Ctrl+Up and Ctrl+Down step the
      // volume by 10, as on the desktop.
      const plain = !e.ctrlKey && !e.altKey && !e.metaKey && !e.shiftKey;
      const letter = plain ? e.key.toLowerCase() : "";
      if (letter === "m" || letter === "l" || letter === "c") {
        if (e.repeat) return;
        if (letter === "m") {
          page.sound.setMuted(!page.sound.muted);
          ForestSettings.change("mute", page.sound.muted);
        }
        if (letter === "l") {
          setLegible(!M._forest_legible());
          ForestSettings.change("legible", M._forest_legible() === 1);
        }
        if (letter === "c") {
          setCalm(!M._forest_calm());
          ForestSettings.change("calm", M._forest_calm() === 1);
        }
        return;
      }
      if (e.ctrlKey && (e.key === "ArrowUp" || e.key === "ArrowDown")) {
        e.preventDefault();
        page.sound.setVolume(page.sound.volume + (e.key === "ArrowUp" ? 10 : -10));
        ForestSettings.change("volume", page.sound.volume);
        return;
      }
      // B: silent while the tab is hidden, on or off. P: the canvas downloaded as a PNG.
      if (plain && (e.key === "b" || e.key === "B")) {
        if (!e.repeat) ForestSettings.change("mute_in_background", !ForestSettings.on("mute_in_background"));
        return;
      }
      if (plain && (e.key === "p" || e.key === "P")) {
        if (!e.repeat) screenshot();
        return;
      }
      // D shows and hides the data counter; ←, → and Home browse its days; E downloads the
      // records as JSON.
      if (plain && (e.key === "d" || e.key === "D")) {
        if (!e.repeat) {
          setCounter(!counterShown);
          ForestSettings.change("data_counter", counterShown);
        }
        return;
      }
      if (plain && (e.key === "e" || e.key === "E")) {
        if (!e.repeat && C) ForestCounter.exportRecords(M);
        return;
      }
      const browse = { ArrowLeft: 0, ArrowRight: 1, Home: 2 }[e.key];
      if (!e.ctrlKey && !e.altKey && !e.metaKey && browse !== undefined && counterShown && C) {
        e.preventDefault();
        ForestCounter.key(browse, requestPaint);
        return;
      }
      const code = keyCode(e);
      if (code === undefined) return;
      e.preventDefault();  // Tab moves among the three buttons, as in the desktop window
      M._forest_key(1, performance.now(), code, e.shiftKey ? 1 : 0, e.repeat ? 1 : 0);
      reschedule();
    });
    canvas.addEventListener("keyup", (e) => {
      const code = keyCode(e);
      if (code === undefined) return;
      M._forest_key(0, performance.now(), code, 0, 0);
      reschedule();
    });
    canvas.addEventListener("blur", () => {
      M._forest_blur();
      requestPaint();
    });
    // Back from the background: catch up at once (missed periods are skipped, not replayed).
    document.addEventListener("visibilitychange", () => {
      page.sound.setHushed(document.hidden && ForestSettings.on("mute_in_background"));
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

  function screenshot() {
    const d = new Date(), two = (n) => String(n).padStart(2, "0");
    const link = document.createElement("a");
    link.download = `forest-spring-${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-` +
                    `${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}.png`;
    link.href = canvas.toDataURL("image/png");
    link.click();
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

  async function boot() {
    board = document.getElementById("board");
    canvas = document.getElementById("canvas");
    ctx = boardCtx = canvas.getContext("2d", { alpha: false });
    counterCanvas = document.getElementById("counter");
    counterCtx = counterCanvas.getContext("2d", { alpha: false });
    M = await createForestModule();
    facts = JSON.parse(M.UTF8ToString(M._forest_facts()));
    const pictures = facts.pictures;
    pictureById = new Map(pictures.map((p) => [p.id, p]));
    const first = pictures.find((p) => p.background === 0);
    await Promise.all([
      loadImage(served(first.file)).then((img) => { backgrounds[0] = img; }),
      ...facts.fonts.map((f) => document.fonts.load(f, "森")),
    ]);
    ForestSettings.load(M, params);
    counterShown = ForestSettings.on("data_counter");
    page.sound.muted = ForestSettings.on("mute");
    page.sound.volume = ForestSettings.get("volume");
    document.getElementById("loading").remove();
    // The modes kept or asked for in the address; calm too where the system asks for less
    // motion.
    M._forest_set_legible(ForestSettings.on("legible") ? 1 : 0);
    M._forest_set_calm(ForestSettings.on("calm") || matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0);
    listen();
    layout();
    newGame();
    canvas.focus();
  }

  // The rest is needed only later, so it is asked for once the first board is painted: the
  // sprites, the other sceneries, the data counter, and the cues for after Start. Then
  // "forest-loaded" (app_shell.js).
  function loadTheRest() {
    page.sound.fetchAll();
    // The sprites fly in only in a reach, after Start: the board is painted again once they
    // are in, should one stand on it by then.
    const spritesIn = Promise.all(facts.pictures.filter((p) => p.background === undefined).map((p) =>
      loadImage(served(p.file)).then((img) => { sprites[p.id] = img; }))).then(() => {
      M._forest_repaint_all();
      requestPaint();
    });
    const counter = Promise.all([loadScript("records.js").then(openRecords), loadScript("forest-counter.js")])
      .then(loadCounter)
      .catch((e) => console.warn(`forest-spring: the data counter could not be loaded: ${e}`));
    const pictures = [];
    for (const p of facts.pictures.filter((q) => q.background > 0)) {
      const k = p.background;
      pictures.push(loadImage(served(p.file)).then((img) => {
        backgrounds[k] = img;
        if (M._forest_board_background() === k) {
          M._forest_repaint_all();
          requestPaint();
        }
      }));
    }
    Promise.allSettled([page.sound.fetched, spritesIn, counter, ...pictures])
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
  page.cacheSizes = () => ({ widths: widths.size, captions: captions.size });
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
  page.counterState = () => (C ? JSON.parse(C.UTF8ToString(C._forest_counter_state())) : null);
  page.counterShown = () => counterShown;
  page.modes = () => (M ? { legible: M._forest_legible() === 1, calm: M._forest_calm() === 1 } : null);
  return page;
})();
