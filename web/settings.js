"use strict";
// The player's settings on the page: the desktop game's settings file, kept in localStorage
// and read and written by the same code as on the desktop (compiled into the module), the
// player's key bindings among them. The address's parameters (?mute, ?volume=30,
// ?mute-in-background, ...) hold for one visit and are not stored. Storage that fails
// (private windows, quota) costs the settings, not the game.
const ForestSettings = (() => {
  const Key = "forest-spring/settings.ini";
  let M = null;
  let keepAsBad = false;  // the stored text had problems: kept aside at the first change
  let warned = false;

  const storage = {
    get(key) {
      try { return localStorage.getItem(key); } catch (e) { return null; }
    },
    set(key, value) {
      try { localStorage.setItem(key, value); return true; } catch (e) { return false; }
    },
  };

  // Reads the stored settings, then the address's; reports what is wrong on the console.
  function load(module, params) {
    M = module;
    // Handed over byte for byte: a string argument would end at a NUL and hide the rest.
    const text = new TextEncoder().encode(storage.get(Key) || "");
    M.HEAPU8.set(text, M._forest_settings_text(text.length));
    const problems = M.UTF8ToString(M._forest_settings_load());
    for (const line of problems.split("\n").filter(Boolean)) console.warn(`forest-spring: ${Key}:${line}`);
    keepAsBad = problems !== "";
    for (const [name, value] of params) {
      // ?mute alone means on; ?mute-in-background is the setting mute_in_background; ?data
      // is short for ?data-counter.
      const key = name === "data" ? "data_counter" : name.replace(/-/g, "_");
      const problem = M.ccall("forest_settings_override", "string", ["string", "string"],
                              [key, value === "" ? "true" : value]);
      if (problem) console.warn(`forest-spring: ?${name}: ${problem}`);
    }
  }

  const get = (key) => M.ccall("forest_settings_get", "number", ["string"], [key]);

  // After the player's action: what it changed in the settings is stored for the next visit.
  function keep() {
    const text = M.ccall("forest_settings_pending", "string", [], []);
    if (!text) return;
    if (keepAsBad) {
      storage.set(Key + ".bad", storage.get(Key) || "");
      keepAsBad = false;
    }
    if (!storage.set(Key, text) && !warned) {
      warned = true;
      console.warn("forest-spring: the settings cannot be stored in this browser; they hold for this visit");
    }
  }

  return { load, get, on: (key) => get(key) === 1, keep };
})();
