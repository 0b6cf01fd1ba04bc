"use strict";
// The player's input on the board: pointer and keys turned into what the module takes
// (web/main.cpp) and into the page's actions, which page.js carries out.
const ForestInput = (() => {
  const BirdPointer = 'url(pictures/bird32.png) 16 16, pointer';

  // page: { M, facts, canvas, boardPoint(e), reschedule(), requestPaint(), act(name), browsing() }
  function listen(page) {
    const { M, facts, canvas } = page;
    let overButton = false;
    canvas.addEventListener("pointerdown", (e) => {
      if (e.button !== 0) return;
      canvas.focus();
      canvas.setPointerCapture(e.pointerId);
      const [x, y] = page.boardPoint(e);
      M._forest_pointer(facts.pointer.down, performance.now(), x, y);
      page.reschedule();
      e.preventDefault();
    });
    canvas.addEventListener("pointermove", (e) => {
      const [x, y] = page.boardPoint(e);
      M._forest_pointer(facts.pointer.move, 0, x, y);
      const over = M._forest_over_button(x, y) === 1;
      if (over !== overButton) {
        overButton = over;
        canvas.style.cursor = over ? BirdPointer : "default";
      }
      page.requestPaint();
    });
    canvas.addEventListener("pointerup", (e) => {
      if (e.button !== 0) return;
      const [x, y] = page.boardPoint(e);
      M._forest_pointer(facts.pointer.up, performance.now(), x, y);
      page.reschedule();
    });
    canvas.addEventListener("pointercancel", () => {
      M._forest_pointer(facts.pointer.cancel, 0, 0, 0);
      page.requestPaint();
    });

    const keyName = { Tab: "Tab", " ": "Space", Enter: "Enter" };
    const keyCode = (e) => facts.keys[keyName[e.key]];
    // The page's own keys: M, L, C, B, P, D and E alone; Ctrl+Up and Ctrl+Down.
    const Letters = { m: "mute", l: "legible", c: "calm", b: "mute_in_background", p: "screenshot",
                      d: "data_counter", e: "export_records" };
    const Browse = { ArrowLeft: "earlier_day", ArrowRight: "later_day", Home: "today" };
    canvas.addEventListener("keydown", (e) => {
      const plain = !e.ctrlKey && !e.altKey && !e.metaKey && !e.shiftKey;
      const letter = plain ? Letters[e.key.toLowerCase()] : undefined;
      if (letter) {
        if (!e.repeat) page.act(letter);
        return;
      }
      if (e.ctrlKey && (e.key === "ArrowUp" || e.key === "ArrowDown")) {
        e.preventDefault();
        page.act(e.key === "ArrowUp" ? "volume_up" : "volume_down");
        return;
      }
      // The arrows and Home browse the counter's days only while it is shown.
      const browse = Browse[e.key];
      if (!e.ctrlKey && !e.altKey && !e.metaKey && browse && page.browsing()) {
        e.preventDefault();
        page.act(browse);
        return;
      }
      const code = keyCode(e);
      if (code === undefined) return;
      e.preventDefault();  // Tab moves among the three buttons, as in the desktop window
      M._forest_key(1, performance.now(), code, e.shiftKey ? 1 : 0, e.repeat ? 1 : 0);
      page.reschedule();
    });
    canvas.addEventListener("keyup", (e) => {
      const code = keyCode(e);
      if (code === undefined) return;
      M._forest_key(0, performance.now(), code, 0, 0);
      page.reschedule();
    });
    canvas.addEventListener("blur", () => {
      M._forest_blur();
      page.requestPaint();
    });
  }

  return { listen };
})();
