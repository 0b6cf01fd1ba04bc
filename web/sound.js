"use strict";
// The sound cues through WebAudio, as the module plays and closes them (web/services.cpp),
// with the player's mute and volume on top. Nothing is made before Start, whose click
// creates the audio context.
const ForestSound = {
  cues: [],  // the cue files by name (web/facts.h)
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
    this.fetched = Promise.all(this.cues.map((name) => fetch("sounds/" + name)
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
