"use strict";
// The strip of buttons on a touch screen, outside the board (below it upright, beside it on
// its side: index.html keeps its room from the first byte), and the question End by touch
// asks before it ends the game. Every button is an action of the controls table, done by the
// module as a key bound to it would (page.js act). Loaded after the first board.
const ForestStrip = (() => {
  const Words = {
    strip: "操作", start: "スタート", end: "終了", data_counter: "データ", speed: "速度",
    mute: "消音", legible: "見やすく", calm: "おだやか", speak_counter: "数字を読む",
    earlier_day: "前日", later_day: "翌日", today: "本日", export_records: "記録保存",
    ask: "遊技を終了しますか？", keep: "続ける", confirm: "終了する",
  };
  // Rows upright, columns on the side: the game, the view and sound, the counter's days.
  // Start and End are kept apart, so that a slip from one does not land on the other.
  const Groups = [["start", "speed", "data_counter", "end"],
                  ["mute", "legible", "calm", "speak_counter"],
                  ["earlier_day", "later_day", "today", "export_records"]];
  const CounterOnly = new Set(Groups[2]);
  // The buttons' look comes with them; their room is index.html's from the first byte.
  const Style = `
    #strip button { flex: 1 1 0; min-width: 44px; min-height: 44px; margin: 0; padding: 2px 4px;
      border: 1px solid #6f9473; border-radius: 8px; background: #2c4330; color: #eef6ee;
      font: 600 14px sans-serif; line-height: 1.2; touch-action: manipulation;
      -webkit-tap-highlight-color: transparent; }
    #strip button[aria-pressed="true"] { background: #d8ecd8; color: #14201a; border-color: #d8ecd8; }
    #strip button.end, #confirm button[value="end"] { border-color: #d88a7a; }
    #strip button:disabled { opacity: 0.45; }
    #strip button.off { visibility: hidden; }
    #strip button:focus-visible, #confirm button:focus-visible { outline: 3px solid #ffd54a; outline-offset: 1px; }
    #confirm { border: 1px solid #6f9473; border-radius: 10px; background: #1d2a1f; color: #eef6ee;
      padding: 18px 20px; font: 17px sans-serif; text-align: center; }
    #confirm::backdrop { background: rgba(0, 0, 0, 0.55); }
    #confirm p { margin: 0 0 16px; }
    #confirm form { display: flex; gap: 16px; justify-content: center; }
    #confirm button { min-width: 112px; min-height: 48px; font: inherit; border-radius: 8px;
      border: 1px solid #6f9473; background: #2c4330; color: #eef6ee; }`;
  let hooks = null, dialog = null;
  const buttons = new Map();

  // hooks: { facts, act(name), counterShown(), modes(), started(), ended() }
  function setUp(pageHooks) {
    hooks = pageHooks;
    const style = document.createElement("style");
    style.textContent = Style;
    document.head.appendChild(style);
    const has = new Set(hooks.facts.actions.map((a) => a.name));
    const strip = document.getElementById("strip");
    strip.setAttribute("role", "group");
    strip.setAttribute("aria-label", Words.strip);
    Groups.forEach((names, i) => {
      const row = strip.children[i];
      for (const name of names) {
        const b = document.createElement("button");
        b.type = "button";
        b.dataset.action = name;
        b.textContent = Words[name];
        // An action this build lacks keeps its place empty: nothing moves.
        if (name !== "speed" && !has.has(name)) b.classList.add("off");
        b.addEventListener("click", () => press(name));
        row.appendChild(b);
        buttons.set(name, b);
      }
    });
    buttons.get("end").classList.add("end");
    makeDialog();
    for (const e of ["forest-action", "forest-start", "forest-end"]) window.addEventListener(e, refresh);
    document.getElementById("again").addEventListener("click", () => setTimeout(refresh));
    refresh();
  }

  function press(name) {
    if (name === "end") confirmEnd();
    else if (name === "speed") stepSpeed();
    else hooks.act(name);
    refresh();
  }

  // One button for the speed: a step faster each press, and from the fastest back to 1x.
  function stepSpeed() {
    const speed = ForestSettings.get("speed");
    if (speed < 8) {
      hooks.act("faster");
      return;
    }
    for (let left = 3; left > 0 && ForestSettings.get("speed") > 1; left--) hooks.act("slower");
  }

  function refresh() {
    const modes = hooks.modes() || {};
    const shown = hooks.counterShown();
    const pressed = { mute: ForestSettings.on("mute"), legible: modes.legible, calm: modes.calm,
                      data_counter: shown };
    for (const [name, on] of Object.entries(pressed)) buttons.get(name).setAttribute("aria-pressed", String(Boolean(on)));
    for (const name of CounterOnly) {
      const b = buttons.get(name);
      if (hooks.facts.actions.some((a) => a.name === name)) b.classList.toggle("off", !shown);
    }
    buttons.get("speed").textContent = `${Words.speed} ${ForestSettings.get("speed")}×`;
    buttons.get("start").disabled = hooks.started();
    buttons.get("end").disabled = hooks.ended();
  }

  function makeDialog() {
    dialog = document.createElement("dialog");
    dialog.id = "confirm";
    const ask = document.createElement("p");
    ask.id = "confirm-ask";
    ask.textContent = Words.ask;
    dialog.setAttribute("aria-labelledby", ask.id);
    const form = document.createElement("form");
    form.method = "dialog";
    for (const [value, word] of [["keep", Words.keep], ["end", Words.confirm]]) {
      const b = document.createElement("button");
      b.value = value;
      b.textContent = word;
      if (value === "keep") b.autofocus = true;  // the safe answer first
      form.appendChild(b);
    }
    dialog.append(ask, form);
    document.body.appendChild(dialog);
    dialog.addEventListener("close", () => {
      if (dialog.returnValue === "end" && !hooks.ended()) hooks.act("end");
      refresh();
    });
  }

  // End by touch: the game ends only once the player says so a second time.
  function confirmEnd() {
    if (!dialog || dialog.open || hooks.ended()) return;
    dialog.returnValue = "";
    dialog.showModal();
  }

  return { setUp, confirmEnd, asking: () => Boolean(dialog && dialog.open) };
})();
