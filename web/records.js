"use strict";
// The records of play in the browser, loaded after the first board: each session as the
// module writes it (one line of text, web/records.h), kept in IndexedDB by its id with an
// index by day; in localStorage where IndexedDB cannot be opened. The module decides what a
// session is and when it is written; this only keeps and reads the lines. A store that fails
// (quota, private window, blocked) costs the records, not the game: one warning, then nothing
// is kept.
//
// Every line is also in the journal (page.js writes it there synchronously) until the store
// has it: an IndexedDB write begun as the page goes away may never be done, so what the
// journal still holds at the next open is put in the store then.
const ForestRecords = (() => {
  const DbName = "forest-spring", StoreName = "sessions", Prefix = "forest-spring/session/";
  const Journal = ForestPage.journalPrefix;
  let db = null, local = false, off = false, whenOff = () => {};
  let unreadable = 0;  // rows found at open that are not even a line of text

  function giveUp(cause) {
    if (off) return;
    off = true;
    console.warn(`forest-spring: the records cannot be kept in this browser (${cause}); the game plays on without them`);
    whenOff();
  }

  // The browser may clear a site's storage when space runs short unless asked not to.
  function persist() {
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persist().catch((e) => console.info(`forest-spring: storage.persist: ${e}`));
  }

  const done = (request) => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const committed = (tx) => new Promise((resolve, reject) => {
    tx.oncomplete = resolve;
    tx.onabort = tx.onerror = () => reject(tx.error || new Error("aborted"));
  });

  // Opens the store at whatever version it has, and makes it when there is none.
  function openDb(version) {
    return new Promise((resolve, reject) => {
      const request = version ? indexedDB.open(DbName, version) : indexedDB.open(DbName);
      request.onupgradeneeded = () => {
        const d = request.result;
        if (d.objectStoreNames.contains(StoreName)) return;
        d.createObjectStore(StoreName, { keyPath: "id" }).createIndex("day", "day");
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error("blocked by another tab"));
    });
  }

  // Whether a store holds the sessions as this page keeps them; why not, if not.
  function foreign(d) {
    if (!d.objectStoreNames.contains(StoreName)) return `no "${StoreName}" in it`;
    const store = d.transaction(StoreName, "readonly").objectStore(StoreName);
    if (store.keyPath !== "id") return `"${StoreName}" is not keyed by id`;
    if (!store.indexNames.contains("day")) return `"${StoreName}" has no index by day`;
    return "";
  }

  // A store that is not this page's is copied, every object store's every row, into a
  // database of its own and only then deleted, so a fresh one can be made: nothing in it is
  // lost, and the records do not stop for good over it.
  async function keepAside(d, why) {
    const t = new Date(), two = (n) => String(n).padStart(2, "0");
    const name = `${DbName}.bad-${t.getFullYear()}${two(t.getMonth() + 1)}${two(t.getDate())}-` +
                 `${two(t.getHours())}${two(t.getMinutes())}${two(t.getSeconds())}`;
    const rows = [];
    for (const storeName of d.objectStoreNames) {
      const store = d.transaction(storeName, "readonly").objectStore(storeName);
      const [keys, values] = await Promise.all([done(store.getAllKeys()), done(store.getAll())]);
      keys.forEach((key, i) => rows.push({ store: storeName, key, value: values[i] }));
    }
    const version = d.version;
    d.close();
    const aside = await new Promise((resolve, reject) => {
      const request = indexedDB.open(name, 1);
      request.onupgradeneeded = () => request.result.createObjectStore("rows", { autoIncrement: true });
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const tx = aside.transaction("rows", "readwrite");
    tx.objectStore("rows").put({ store: "", key: "version", value: version });
    for (const row of rows) tx.objectStore("rows").put(row);
    await committed(tx);
    aside.close();
    await new Promise((resolve, reject) => {
      const request = indexedDB.deleteDatabase(DbName);
      request.onsuccess = resolve;
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error("another tab holds it open"));
    });
    console.warn(`forest-spring: the records' store was not this page's (${why}): ` +
                 `kept aside as the IndexedDB database "${name}" (${rows.length} rows), and a new one made`);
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

  // The journal's lines, each {id, day, text, at}; a line that cannot be read is counted and
  // dropped, as it would be from the store.
  function journalled() {
    const found = [];
    try {
      for (let i = 0; i < localStorage.length; i++) {
        const key = localStorage.key(i);
        if (!key.startsWith(Journal)) continue;
        const row = parsed(localStorage.getItem(key));
        if (row && readable(row)) found.push({ id: Number(key.slice(Journal.length)), ...row, key });
        else {
          unreadable++;
          found.push({ key, bad: true });
        }
      }
    } catch (e) {
      // No journal to be had: nothing to fold in.
    }
    return found;
  }

  function parsed(json) {
    try {
      return JSON.parse(json);
    } catch (e) {
      return null;
    }
  }

  // A row whose line can be handed to the module: the module's reader decides the rest.
  const readable = (row) => row !== null && typeof row === "object" && typeof row.day === "string" &&
                            typeof row.text === "string" && !/[\0\n]/.test(row.text);

  // Out of the journal once the store has it, unless a newer line came meanwhile.
  function unjournal(id, text) {
    try {
      const j = parsed(localStorage.getItem(Journal + id));
      if (j && j.text === text) localStorage.removeItem(Journal + id);
    } catch (e) {
      // Left for the next open, which puts it again.
    }
  }

  // What the last page left in the journal goes into the store, where it is newer.
  async function foldJournal() {
    const lines = journalled();
    const drop = (row) => { try { localStorage.removeItem(row.key); } catch (e) { /* next time */ } };
    lines.filter((row) => row.bad).forEach(drop);
    const good = lines.filter((row) => !row.bad && Number.isFinite(row.id));
    if (good.length === 0) return;
    if (local) {
      for (const row of good) {
        const kept = parsed(localStorage.getItem(Prefix + row.id));
        if (!kept || !(kept.at >= row.at))
          localStorage.setItem(Prefix + row.id, JSON.stringify({ day: row.day, text: row.text, at: row.at }));
        drop(row);
      }
      return;
    }
    const tx = db.transaction(StoreName, "readwrite");
    const store = tx.objectStore(StoreName);
    for (const row of good) {
      const request = store.get(row.id);
      request.onsuccess = () => {
        const kept = request.result;
        if (!kept || !(kept.at >= row.at)) store.put({ id: row.id, day: row.day, text: row.text, at: row.at });
      };
    }
    await committed(tx);
    for (const row of good) unjournal(row.id, row.text);
  }

  // whenGivenUp(): the store failed and keeps nothing from then on.
  async function open(whenGivenUp) {
    if (whenGivenUp) whenOff = whenGivenUp;
    persist();
    try {
      db = await openDb();
      const why = foreign(db);
      if (why) {
        await keepAside(db, why);
        db = await openDb(1);
      }
      // A newer page wants the store: this one lets it go (the journal keeps what follows).
      db.onversionchange = () => { db.close(); db = null; };
    } catch (e) {
      if (db) db.close();
      db = null;
      if (localWorks()) {
        local = true;
        console.info(`forest-spring: records in localStorage (IndexedDB: ${e && e.message || e})`);
      } else {
        giveUp(e && e.message || e);
      }
    }
    if (!off) {
      try {
        await foldJournal();
      } catch (e) {
        console.info(`forest-spring: the journal waits for the next visit (${e && e.message || e})`);
      }
    }
  }

  function put(id, day, text) {
    if (off) return;
    const at = Date.now();
    if (local) {
      try {
        localStorage.setItem(Prefix + id, JSON.stringify({ day, text, at }));
        unjournal(id, text);
      } catch (e) {
        giveUp(e.name || e);
      }
      return;
    }
    if (!db) return;
    try {
      const tx = db.transaction(StoreName, "readwrite");
      tx.objectStore(StoreName).put({ id, day, text, at });
      tx.oncomplete = () => unjournal(id, text);
      tx.onabort = () => giveUp(tx.error ? tx.error.name : "aborted");
    } catch (e) {
      giveUp(e.name || e);
    }
  }

  // Every row of localStorage's store, read or not.
  function localRows() {
    const found = [];
    try {
      for (let i = 0; i < localStorage.length; i++) {
        const key = localStorage.key(i);
        if (!key.startsWith(Prefix) || key === Prefix + "probe") continue;
        found.push({ id: Number(key.slice(Prefix.length)), ...(parsed(localStorage.getItem(key)) || {}) });
      }
    } catch (e) {
      giveUp(e.name || e);
    }
    return found;
  }

  // Every row of the store (of one day, or all), oldest first.
  function storedRows(day) {
    if (local) return Promise.resolve(localRows().filter((r) => day === undefined || r.day === day));
    if (!db) return Promise.resolve([]);
    return new Promise((resolve) => {
      try {
        const store = db.transaction(StoreName, "readonly").objectStore(StoreName);
        const request = day === undefined ? store.getAll() : store.index("day").getAll(day);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => { giveUp(request.error); resolve([]); };
      } catch (e) {
        giveUp(e.name || e);
        resolve([]);
      }
    });
  }

  // The lines of the sessions (of one day, or all), oldest first; rows that are not even a
  // line are left out (all() counts them).
  async function lines(day) {
    const rows = (await storedRows(day)).filter(readable);
    return rows.sort((a, b) => a.id - b.id).map((r) => r.text);
  }

  // Every line kept, and how many rows could not be handed over as one (the journal's at
  // open among them): the module reads the lines and counts those that are no session.
  async function all() {
    const rows = await storedRows();
    const good = rows.filter(readable).sort((a, b) => a.id - b.id);
    return { lines: good.map((r) => r.text), unreadable: unreadable + rows.length - good.length };
  }

  return { open, put, sessions: lines, all, keeping: () => !off && (local || db !== null) };
})();
