"use strict";
// The page as an app: the service worker (registered once the page has all it needs, so
// that it never competes with the first board), the note that a new version is ready, the
// screen kept awake while the machine plays, and the fullscreen control. page.js tells
// what happens with the events "forest-loaded", "forest-start" and "forest-end".
const ForestApp = (() => {
  const app = { updateShown: 0 };
  const Words = { update: "新しい版を用意しました", reload: "読み込み直す", close: "閉じる",
                  fullscreen: "全画面" };

  // --- Offline: sw.js tells how the cache works.
  const workers = "serviceWorker" in navigator ? navigator.serviceWorker : null;
  // A worker that comes into charge while the page runs is a new build's if the page was
  // served by a worker already; the first visit's worker is no news.
  const controlledAtStart = Boolean(workers && workers.controller);
  if (workers) {
    workers.addEventListener("message", (e) => {
      if (!e.data || !e.data.activated || !controlledAtStart || app.updateShown) return;
      app.updateShown++;
      document.getElementById("update").hidden = false;
    });
    workers.startMessages();
    window.addEventListener("forest-loaded", () => {
      workers.register("sw.js").catch((e) => console.warn("no offline copy:", e.message));
    }, { once: true });
  }

  // --- The screen kept on while the machine plays; released at End and when hidden (the
  // browser releases it then anyway), asked for again when the page is back.
  let playing = false, lock = null, asking = false;
  async function keepAwake() {
    if (!playing || lock || asking || document.hidden || !("wakeLock" in navigator)) return;
    asking = true;
    try {
      const got = await navigator.wakeLock.request("screen");
      got.addEventListener("release", () => { if (lock === got) lock = null; });
      lock = got;
      if (!playing || document.hidden) letSleep();  // End or hidden while it was asked for
    } catch (e) {
      // Refused (power saving, no permission): the game plays on, the screen may dim.
    } finally {
      asking = false;
    }
  }
  function letSleep() {
    if (!lock) return;
    const held = lock;
    lock = null;
    held.release().catch(() => {});
  }
  window.addEventListener("forest-start", () => { playing = true; keepAwake(); });
  window.addEventListener("forest-end", () => { playing = false; letSleep(); });
  document.addEventListener("visibilitychange", () => (document.hidden ? letSleep() : keepAwake()));
  app.awake = () => lock !== null;

  // --- Fullscreen, where the browser allows it (not on every phone): the control, and the
  // player's key for it (page.js).
  app.toggleFullscreen = () => {
    if (!document.fullscreenEnabled) return;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen({ navigationUI: "hide" }).catch(() => {});
  };
  function setUpFullscreen() {
    const button = document.getElementById("fullscreen");
    if (!document.fullscreenEnabled) return;
    button.hidden = false;
    button.addEventListener("click", app.toggleFullscreen);
    document.addEventListener("fullscreenchange", () => {
      button.setAttribute("aria-pressed", String(Boolean(document.fullscreenElement)));
    });
  }

  // The script stands after the page's elements.
  const fullscreen = document.getElementById("fullscreen");
  fullscreen.title = Words.fullscreen;
  fullscreen.setAttribute("aria-label", Words.fullscreen);
  document.querySelector("#update span").textContent = Words.update;
  document.getElementById("reload").textContent = Words.reload;
  document.getElementById("later").textContent = "\u00d7";
  document.getElementById("later").setAttribute("aria-label", Words.close);
  setUpFullscreen();
  document.getElementById("reload").addEventListener("click", () => location.reload());
  document.getElementById("later").addEventListener("click", () => {
    document.getElementById("update").hidden = true;
  });
  // A long press on the board is a press of a button, not a menu.
  document.getElementById("board").addEventListener("contextmenu", (e) => e.preventDefault());
  return app;
})();
