"use strict";
// The records of play in the browser, loaded after the first board: each session as the
// module writes it (one line of text, web/records.h), kept in IndexedDB by its id with an
// index by day; in localStorage where IndexedDB cannot be opened. The module decides what a session is and when it is
// written; this only keeps and reads the lines. A store that fails (quota, private window,
// blocked) costs the records, not the game: one warning, then nothing is kept.
const ForestRecords = (() => {
  const DbName = "forest-spring", StoreName = "sessions", Prefix = "forest-spring/session/";
  let db = null, local = false, off = false;

  function giveUp(cause) {
    if (off) return;
    off = true;
    console.warn(`forest-spring: the records cannot be kept in this browser (${cause}); the game plays on without them`);
  }

  // The browser may clear a site's storage when space runs short unless asked not to.
  function persist() {
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persist().catch((e) => console.info(`forest-spring: storage.persist: ${e}`));
  }

  function openDb() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(DbName, 1);
      request.onupgradeneeded = () => {
        const store = request.result.createObjectStore(StoreName, { keyPath: "id" });
        store.createIndex("day", "day");
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error("blocked by another tab"));
    });
  }

  function localWorks() {
    try {
      localStorage.setItem(Prefix + "probe", "");
      localStorage.removeItem(Prefix + "probe");
      return true;
    } catch (e) {
      return false;
    }
  }

  async function open() {
    persist();
    try {
      db = await openDb();
      // A newer page wants the store: this one lets it go.
      db.onversionchange = () => { db.close(); db = null; };
    } catch (e) {
      if (localWorks()) {
        local = true;
        console.info(`forest-spring: records in localStorage (IndexedDB: ${e && e.message || e})`);
      } else {
        giveUp(e && e.message || e);
      }
    }
  }

  function put(id, day, text) {
    if (off) return;
    if (local) {
      try {
        localStorage.setItem(Prefix + id, JSON.stringify({ day, text }));
      } catch (e) {
        giveUp(e.name || e);
      }
      return;
    }
    if (!db) return;
    try {
      const tx = db.transaction(StoreName, "readwrite");
      tx.objectStore(StoreName).put({ id, day, text });
      tx.onabort = () => giveUp(tx.error ? tx.error.name : "aborted");
    } catch (e) {
      giveUp(e.name || e);
    }
  }

  function localRows() {
    const rows = [];
    try {
      for (let i = 0; i < localStorage.length; i++) {
        const key = localStorage.key(i);
        if (!key.startsWith(Prefix) || key === Prefix + "probe") continue;
        const row = JSON.parse(localStorage.getItem(key));
        if (row && typeof row.text === "string") rows.push({ id: Number(key.slice(Prefix.length)), ...row });
      }
    } catch (e) {
      giveUp(e.name || e);
    }
    return rows;
  }

  // Sessions (of one day, or all), oldest first, as lines.
  function rows(day) {
    if (local) {
      return Promise.resolve(localRows().filter((r) => day === undefined || r.day === day)
        .sort((a, b) => a.id - b.id).map((r) => r.text));
    }
    if (!db) return Promise.resolve([]);
    return new Promise((resolve) => {
      try {
        const store = db.transaction(StoreName, "readonly").objectStore(StoreName);
        const request = day === undefined ? store.getAll() : store.index("day").getAll(day);
        request.onsuccess = () => resolve(request.result.sort((a, b) => a.id - b.id).map((r) => r.text));
        request.onerror = () => { giveUp(request.error); resolve([]); };
      } catch (e) {
        giveUp(e.name || e);
        resolve([]);
      }
    });
  }

  function days() {
    if (local) return Promise.resolve([...new Set(localRows().map((r) => r.day))]);
    if (!db) return Promise.resolve([]);
    return new Promise((resolve) => {
      try {
        const index = db.transaction(StoreName, "readonly").objectStore(StoreName).index("day");
        const found = [];
        const cursor = index.openKeyCursor(null, "nextunique");
        cursor.onsuccess = () => {
          const c = cursor.result;
          if (!c) return resolve(found);
          found.push(c.key);
          c.continue();
        };
        cursor.onerror = () => { giveUp(cursor.error); resolve([]); };
      } catch (e) {
        giveUp(e.name || e);
        resolve([]);
      }
    });
  }

  return { open, put, sessions: (day) => rows(day), all: () => rows(), days,
           keeping: () => !off && (local || db !== null) };
})();
