"use strict";
// The board's and the data counter's canvases: the drawing primitives the modules call
// (web/canvas.cpp), the pictures and fonts they draw with, and the canvases sized to the
// window at the device's pixel ratio.
const ForestCanvas = (() => {
  // What the game's own tables say (web/facts.h), given once the module is up, and what the
  // page does around a new layout (setUp).
  let facts = null, pictureById = new Map(), page = null;
  let canvas = null, counterCanvas = null, ctx = null, boardCtx = null, counterCtx = null;
  let scale = 1;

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

  // --- The primitives, called from the modules.
  const draw = {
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
    // The counter's slots look in its own cut of the face first (counter.js), the board's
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

  // page: { counterShown(), repaintBoard(), repaintCounter(), requestPaint() }.
  function setUp(gameFacts, pageHooks) {
    facts = gameFacts;
    page = pageHooks;
    pictureById = new Map(facts.pictures.map((p) => [p.id, p]));
    canvas = document.getElementById("canvas");
    ctx = boardCtx = canvas.getContext("2d", { alpha: false });
    counterCanvas = document.getElementById("counter");
    counterCtx = counterCanvas.getContext("2d", { alpha: false });
    faceUntilPainted();
    // A touch screen's strip comes or goes (a tablet's keyboard docked): the room changes.
    matchMedia("(pointer: coarse)").addEventListener("change", () => layout());
  }

  // --- Pictures: the first board's scenery before it, the rest after it.
  const loadFirstBackground = () => {
    const first = facts.pictures.find((p) => p.background === 0);
    return loadImage(served(first.file)).then((img) => { backgrounds[0] = img; });
  };
  const loadSprites = () => Promise.all(facts.pictures.filter((p) => p.background === undefined)
    .map((p) => loadImage(served(p.file)).then((img) => { sprites[p.id] = img; })));
  // Each other scenery as it comes in; arrived(k) once it is.
  const loadSceneries = (arrived) => facts.pictures.filter((p) => p.background > 0).map((p) =>
    loadImage(served(p.file)).then((img) => {
      backgrounds[p.background] = img;
      arrived(p.background);
    }));

  // --- Layout: the style sheet places and sizes the board and the counter (index.html), as
  // large as fit the window beside the strip's room, and the same from the first byte; here
  // the canvases get as many device pixels as they take, so that they are sharp.
  // The data counter stands beside the board where that leaves both larger than below it
  // (a wide screen), below it otherwise (narrow or portrait); both at the board's scale.
  let laidOut = false, watchedRatio = 0;
  const room = (name) => parseFloat(getComputedStyle(document.documentElement).getPropertyValue(name)) || 0;
  function layout() {
    const counterShown = page.counterShown();
    const BoardWidth = facts.board.width, BoardHeight = facts.board.height;
    const CounterWidth = facts.counter.width, CounterHeight = facts.counter.height;
    const dpr = window.devicePixelRatio || 1;
    const W = window.innerWidth - room("--strip-w"), H = window.innerHeight - room("--strip-h");
    let below = false;
    if (counterShown) {
      const beside = Math.min(1, W / (BoardWidth + CounterWidth), H / BoardHeight);
      const under = Math.min(1, W / BoardWidth, H / (BoardHeight + CounterHeight));
      below = under > beside;
    }
    counterCanvas.hidden = !counterShown;
    const stage = document.getElementById("stage");
    stage.classList.toggle("below", counterShown && below);
    stage.classList.toggle("beside", counterShown && !below);
    if (counterShown) {
      const r = counterCanvas.getBoundingClientRect();
      const cw = Math.round(r.width * dpr), ch = Math.round(r.height * dpr);
      if (cw !== counterCanvas.width || ch !== counterCanvas.height) {
        counterCanvas.width = cw;
        counterCanvas.height = ch;
        counterCtx.setTransform(cw / CounterWidth, 0, 0, ch / CounterHeight, 0, 0);
        counterCtx.imageSmoothingQuality = "high";
        page.repaintCounter();
      }
    }
    const r = canvas.getBoundingClientRect();
    const width = Math.round(r.width * dpr), height = Math.round(r.height * dpr);
    // A new size clears the canvas: it is painted again whole. The same size keeps it.
    if (!laidOut || width !== canvas.width || height !== canvas.height) {
      laidOut = true;
      canvas.width = width;
      canvas.height = height;
      scale = width / BoardWidth;
      boardCtx.setTransform(scale, 0, 0, height / BoardHeight, 0, 0);
      boardCtx.imageSmoothingQuality = "high";
      faceUntilPainted();
      captions.clear();  // rendered for the old scale
      page.repaintBoard();
      page.repaintCounter();
    }
    page.requestPaint();
    // A move to a screen of another pixel ratio comes as no resize.
    if (dpr !== watchedRatio) {
      watchedRatio = dpr;
      matchMedia(`(resolution: ${dpr}dppx)`).addEventListener("change", layout, { once: true });
    }
  }

  // An opaque canvas starts black: the board's face colour until the board is painted on it.
  function faceUntilPainted() {
    boardCtx.fillStyle = facts.faceColour;
    boardCtx.fillRect(0, 0, facts.board.width, facts.board.height);
  }

  // A board pixel under a pointer event.
  function boardPoint(e) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * facts.board.width / r.width),
            Math.floor((e.clientY - r.top) * facts.board.height / r.height)];
  }

  return {
    draw, setUp, layout, boardPoint, loadFirstBackground, loadSprites, loadSceneries,
    cacheSizes: () => ({ widths: widths.size, captions: captions.size }),
  };
})();
