"use strict";
// The player's input on the board: pointer events, keys and gamepad buttons handed to the
// module as they come (web/controls.h). The module knows the bindings and does what is the
// machine's and the settings'; it answers with the action done, which page.js finishes.
const ForestInput = (() => {
  const BirdPointer = 'url(pictures/bird32.png) 16 16, pointer';
  const Mods = { ctrlKey: 1, altKey: 2, shiftKey: 4, metaKey: 8 };

  // page: { M, facts, canvas, boardPoint(e), reschedule(), requestPaint(), gesture(),
  //         done(action, down, repeat), act(name), confirmEnd() }
  // Returns what the page calls after each change on the board: sync().
  function listen(page) {
    const { M, facts, canvas } = page;
    let overButton = false;
    const stops = tabStops(page);
    // The enabled button under a touch: End touched asks once more before it ends the game,
    // as a slip of the finger must not end a day. A mouse click on it ends at once.
    let touchedOn = "";
    const buttonAt = (x, y) => M.ccall("forest_button_at", "string", ["number", "number"], [x, y]);
    canvas.addEventListener("pointerdown", (e) => {
      if (e.button !== 0) return;
      canvas.focus();
      canvas.setPointerCapture(e.pointerId);
      page.gesture();
      const [x, y] = page.boardPoint(e);
      touchedOn = e.pointerType === "touch" ? buttonAt(x, y) : "";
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
      if (e.pointerType === "touch" && touchedOn === "end" && buttonAt(x, y) === "end") {
        M._forest_pointer(facts.pointer.cancel, 0, 0, 0);
        page.requestPaint();
        page.confirmEnd();
        return;
      }
      M._forest_pointer(facts.pointer.up, performance.now(), x, y);
      page.reschedule();
    });
    canvas.addEventListener("pointercancel", () => {
      M._forest_pointer(facts.pointer.cancel, 0, 0, 0);
      page.requestPaint();
    });

    // A key bound to nothing is the browser's (its shortcuts, its own Tab out of the page).
    const key = (e, down) => {
      let mods = 0;
      for (const [flag, bit] of Object.entries(Mods)) if (e[flag]) mods |= bit;
      const action = M.ccall("forest_key_action", "string",
                             ["number", "number", "string", "string", "number", "number"],
                             [down ? 1 : 0, performance.now(), e.key, e.code, mods, e.repeat ? 1 : 0]);
      if (!action) return;
      e.preventDefault();
      page.done(action, down, e.repeat);
    };
    canvas.addEventListener("keydown", (e) => {
      page.gesture();
      key(e, true);
    });
    canvas.addEventListener("keyup", (e) => key(e, false));
    // The keyboard went elsewhere on the page or out of it: a held button is let go and the
    // drawn focus goes until it comes back.
    canvas.addEventListener("focusout", (e) => {
      if (e.relatedTarget && canvas.contains(e.relatedTarget)) return;
      M._forest_blur();
      M._forest_focus_button(-1);
      page.requestPaint();
    });
    return { sync: stops.sync };
  }

  // The board's buttons as the page's own tab stops: real buttons as the canvas's fallback
  // content, in the board's tab order, so that Tab and Shift+Tab come into the board and
  // leave it like any control of the page and a screen reader finds them by name and state.
  // The module keeps the focus drawn on the board where the page's focus is: a step inside
  // the board is its answer to the key, and at the last button that way it answers nothing,
  // so the browser moves on.
  function tabStops(page) {
    const { M, facts, canvas } = page;
    const stops = facts.buttons.map((b, i) => {
      const stop = document.createElement("button");
      stop.type = "button";
      stop.textContent = b.name;
      stop.addEventListener("focus", () => {
        M._forest_focus_button(i);
        page.requestPaint();
      });
      // A click with no key or pointer behind it: a screen reader's.
      stop.addEventListener("click", () => page.act(b.action));
      canvas.appendChild(stop);
      return stop;
    });
    const focused = () => (M._forest_buttons() >> 4) & 3;
    // The canvas itself takes the focus only to hand it on (a click on the board, the page's
    // own focus()).
    canvas.addEventListener("focus", () => stops[focused()].focus());
    // After each change: the page's focus follows the board's (a click, Start disabled by its
    // own click) before a stop is disabled; after End none takes the focus.
    function sync() {
      const bits = M._forest_buttons(), ended = M._forest_ended() === 1;
      const here = stops.indexOf(document.activeElement);
      if (here >= 0 && !ended && here !== focused()) stops[focused()].focus();
      stops.forEach((stop, i) => {
        const off = ended || (bits & (1 << i)) === 0;
        if (stop.disabled !== off) stop.disabled = off;
      });
    }
    return { sync };
  }

  // A gamepad's button pressed or let go, by the name the bindings give it.
  function gamepad(page, name, down) {
    const action = page.M.ccall("forest_gamepad", "string", ["string", "number", "number"],
                                [name, down ? 1 : 0, performance.now()]);
    if (!action) return;
    // The board's focus moved: the page's goes there too, so it is drawn.
    if (action.startsWith("focus_")) page.canvas.focus();
    page.done(action, down, false);
  }

  return { listen, gamepad };
})();
