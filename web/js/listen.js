// "Listen": the curves of the present slots over the present window, played
// through Web Audio whatever screen shows. The samples are the program's own
// (platform/browser/browser_sound.h), those of a native .wav snapshot; while
// they play, the status under the button says which formula is playing.
// Nothing plays unless the button is pressed; pressed again, it stops.
import { say as pageText } from "./language.js";
import { stateScript } from "./link.js";
import { lastProgram } from "./program.js";

const button = document.getElementById("listen");
const status = document.getElementById("listen-status");
let context = null;  // one AudioContext for the page, made at the first press
let playing = null;  // { source, timers } while a sound plays

function say(text) {
  status.textContent = text;
}

// The text of each slot in the state's key script ("1<Esc>sin(x)<Enter>").
function formulas() {
  const texts = {}, slot = /([1-7])<Esc>((?:[^<]|<lt>)*)<Enter>/g;
  for (let found; (found = slot.exec(stateScript())) !== null;) texts[found[1]] = found[2].replace(/<lt>/g, "<");
  return texts;
}

// The program's sound: its rate, its samples (16-bit) and its parts.
export function programSound(program) {
  const at = program._vertolan_sound() >> 2;
  const ints = new Int32Array(program.HEAPU8.buffer);
  const rate = ints[at], count = ints[at + 1], first = ints[at + 2] >> 1, parts = [];
  for (let i = 0; i < ints[at + 3]; ++i) {
    const part = at + 4 + 3 * i;
    parts.push({ slot: ints[part], first: ints[part + 1], end: ints[part + 2] });
  }
  const samples = new Int16Array(program.HEAPU8.buffer).slice(first, first + count);
  return { rate, samples, parts };
}

// Stops what plays, if anything.
export function stopListening() {
  if (playing === null) return;
  const { source, timers } = playing;
  playing = null;
  for (const timer of timers) clearTimeout(timer);
  source.onended = null;
  source.stop();
  button.setAttribute("aria-pressed", "false");
  say("");
}

// Plays sound from its beginning, saying at the start of each part whose it is.
function play(sound) {
  const buffer = context.createBuffer(1, sound.samples.length, sound.rate);
  const channel = buffer.getChannelData(0);
  for (let i = 0; i < sound.samples.length; ++i) channel[i] = sound.samples[i] / 32768;
  const source = context.createBufferSource();
  source.buffer = buffer;
  source.connect(context.destination);
  const slots = formulas();
  const timers = sound.parts.map((part) =>
    setTimeout(() => say(pageText("listenPlaying", part.slot, slots[part.slot] || "")), (part.first / sound.rate) * 1000));
  playing = { source, timers };
  source.onended = stopListening;
  button.setAttribute("aria-pressed", "true");
  context.resume();
  source.start();
}

button.addEventListener("click", () => {
  if (playing !== null) {
    stopListening();
    return;
  }
  const program = lastProgram();
  if (program === null) return;
  const sound = programSound(program);
  if (sound.samples.length === 0) {
    say(pageText("listenNone"));
    return;
  }
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) {
    say(pageText("listenSilent"));
    return;
  }
  if (context === null) context = new Context();
  play(sound);
});
