// "Listen": the curves of the present slots over the present window, played
// through Web Audio whatever screen shows. The samples are the program's own
// (platform/browser/browser_sound.h), those of a native .wav snapshot; while
// they play, the status under the button says which formula is playing.
// Nothing plays unless the button is pressed; pressed again, it stops.
import { stateScript } from "./link.js";
import { lastProgram } from "./program.js";

const TEXTS = {
  fi: {
    listen: "Kuuntele",
    playing: (slot, formula) => `Soitetaan funktiota ${slot}: ${formula}`,
    none: "Yhtään funktiota ei ole määritelty.",
    silent: "Selain ei voi soittaa ääntä.",
  },
  en: {
    listen: "Listen",
    playing: (slot, formula) => `Playing formula ${slot}: ${formula}`,
    none: "No formula has been defined.",
    silent: "This browser cannot play sound.",
  },
  sv: {
    listen: "Lyssna",
    playing: (slot, formula) => `Formel ${slot} spelas: ${formula}`,
    none: "Ingen formel har definierats.",
    silent: "Webbläsaren kan inte spela ljud.",
  },
};

const button = document.getElementById("listen");
const status = document.getElementById("listen-status");
let context = null;  // one AudioContext for the page, made at the first press
let playing = null;  // { source, timers } while a sound plays

function texts() {
  return TEXTS[document.documentElement.lang] || TEXTS.en;
}

// The page's words in its language, as the page's language changes.
export function showListenTexts() {
  button.textContent = texts().listen;
}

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
  const words = new Int32Array(program.HEAPU8.buffer);
  const rate = words[at], count = words[at + 1], first = words[at + 2] >> 1, parts = [];
  for (let i = 0; i < words[at + 3]; ++i) {
    const part = at + 4 + 3 * i;
    parts.push({ slot: words[part], first: words[part + 1], end: words[part + 2] });
  }
  const samples = new Int16Array(program.HEAPU8.buffer).slice(first, first + count);
  return { rate, samples, parts };
}

function stop() {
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
  const words = texts(), slots = formulas();
  const timers = sound.parts.map((part) =>
    setTimeout(() => say(words.playing(part.slot, slots[part.slot] || "")), (part.first / sound.rate) * 1000));
  playing = { source, timers };
  source.onended = stop;
  button.setAttribute("aria-pressed", "true");
  context.resume();
  source.start();
}

button.addEventListener("click", () => {
  if (playing !== null) {
    stop();
    return;
  }
  const program = lastProgram();
  if (program === null) return;
  const sound = programSound(program);
  if (sound.samples.length === 0) {
    say(texts().none);
    return;
  }
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) {
    say(texts().silent);
    return;
  }
  if (context === null) context = new Context();
  play(sound);
});

showListenTexts();
