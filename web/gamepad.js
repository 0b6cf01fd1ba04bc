"use strict";
// Gamepads through the Gamepad API: their buttons read on every animation frame while one is
// connected, each press and release handed on by the name the bindings give it. Loaded after
// the first board: no one plays before it.
const ForestGamepads = (() => {
  const held = new Map();  // gamepad index -> the names of its buttons held down
  let frame = 0, names = [], press = null;

  const pads = () => [...(navigator.getGamepads ? navigator.getGamepads() : [])].filter(Boolean);

  function poll() {
    frame = 0;
    const seen = new Set();
    for (const pad of pads()) {
      seen.add(pad.index);
      const was = held.get(pad.index) || new Set();
      const now = new Set();
      // A pad the browser cannot map to the standard layout numbers its buttons as it likes:
      // it is not read.
      if (pad.mapping === "standard") {
        pad.buttons.forEach((b, i) => { if (b.pressed && names[i]) now.add(names[i]); });
      }
      for (const name of now) if (!was.has(name)) press(name, true);
      for (const name of was) if (!now.has(name)) press(name, false);
      held.set(pad.index, now);
    }
    // A pad pulled out lets go of what it held.
    for (const [index, down] of held) {
      if (seen.has(index)) continue;
      for (const name of down) press(name, false);
      held.delete(index);
    }
    if (seen.size > 0) frame = requestAnimationFrame(poll);
  }

  // buttonNames: by the standard mapping's index (forest_facts().gamepadButtons);
  // onPress(name, down). Polls only while a gamepad is there.
  function listen(buttonNames, onPress) {
    names = buttonNames;
    press = onPress;
    const start = () => { if (!frame) frame = requestAnimationFrame(poll); };
    window.addEventListener("gamepadconnected", start);
    if (pads().length > 0) start();  // plugged in (and woken) before the page came
  }

  return { listen };
})();
