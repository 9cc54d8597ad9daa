// The page's side of the browser host and its life cycle: the program calls
// in through Module.vertolanPage; each start of the program is a fresh
// instance of the module (createVertolan, from vertolan.js), for the page's
// load, a link typed into the address bar, back and forward, Start again.
import { dropKeys, focusTyping, isWaiting, nextKey, queuedKey } from "./input.js";
import { applyLanguage, fragmentOf, pageLanguage, say } from "./language.js";
import { layout } from "./layout.js";
import { addressScript, clearLinkNote, linkHref, refuseLink, setLink, stateScript } from "./link.js";
import { clearNotice, showNotice, visible } from "./notes.js";
import { registerServiceWorker } from "./offline.js";
import { setBlinkPhase, showPhases, stopBlinking } from "./picture.js";
import { programEnded, programGone, programStarted } from "./program.js";
import { resetReader, setReaderLanguage, showScreen, tellChanges, tellEnded } from "./reader.js";
import { stopListening } from "./listen.js";
import { screenShown } from "./print.js";
import "./save.js";

const ended = document.getElementById("ended");
let generation = 0;  // of the program's starts: calls from an older one are ignored

const page = {
  firstShown: null,  // performance.now() when the first screen was shown
  firstWait: null,   // performance.now() when the program first waited for a key: a link typed

  // The program waits for a key and none is queued.
  get waiting() { return isWaiting(); },

  show(lit, dark, width, height, first, count, blink) {
    if (showPhases(lit, dark, width, height, first, count, blink)) layout();
    if (page.firstShown === null) page.firstShown = performance.now();
  },

  nextKey() {
    const key = nextKey();
    if (isWaiting()) {
      if (page.firstWait === null) page.firstWait = performance.now();
      tellChanges();
    }
    return key;
  },

  queuedKey,

  // Resolves once the browser has had a turn: painted, handled its events.
  pause() {
    return new Promise((resolve) => setTimeout(resolve, 0));
  },

  // The text rows (one a line), whether the graph hides them, and the
  // cursor ({ column, row, tall }; row 0 while hidden).
  screenText(text, graphics, cursor) {
    showScreen(text.split("\n"), graphics, cursor, stateScript());
    screenShown(graphics);
  },

  setLink,
  linkScript: addressScript,
  refuseLink,

  ended(code, message) {
    programEnded();
    stopBlinking();
    dropKeys();
    tellEnded();
    document.getElementById("ended-text").textContent = say("ended") +
      (message !== "" ? " " + visible(message) : "") + (code !== 0 ? " " + say("exitCode", code) : "");
    ended.hidden = false;
    document.documentElement.classList.add("ended");  // no key bar: no keys to take
    layout();
    document.getElementById("restart").focus();
  },
};

// The page as one start of the program sees it: once a newer start has
// begun, the older one's calls do nothing and its wait never ends.
function pageFor(start) {
  const view = {};
  for (const name of Object.keys(page)) {
    if (typeof page[name] !== "function") continue;
    view[name] = (...args) => {
      if (start === generation) return page[name](...args);
      return name === "nextKey" || name === "pause" ? new Promise(() => {}) : null;
    };
  }
  return view;
}

// Starts the program afresh: it types the address bar's #keys= link.
function startProgram() {
  generation += 1;
  const start = generation;
  programGone();
  dropKeys();
  stopBlinking();
  ended.hidden = true;
  document.documentElement.classList.remove("ended");
  applyLanguage();
  setReaderLanguage(pageLanguage());
  stopListening();  // the curves of the program that ends
  clearNotice();
  clearLinkNote();
  resetReader();
  const module = {
    arguments: ["--lang", pageLanguage()],
    vertolanPage: pageFor(start),
    onRuntimeInitialized() {
      if (start !== generation) return;
      programStarted(module);
      setBlinkPhase(module._vertolan_blink_phase_ms());
      window.Module = module;  // the running program, for a curious console
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => { if (start === generation) showNotice(say("stopped", what)); },
  };
  createVertolan(module).catch((error) => showNotice(say("notLoaded", error)));
  layout();
  focusTyping();
}

window.addEventListener("hashchange", startProgram);
document.getElementById("restart").addEventListener("click", () => {
  history.replaceState(null, "", linkHref());
  startProgram();
});
document.getElementById("restart-empty").addEventListener("click", () => {
  history.replaceState(null, "", location.href.split("#")[0] + fragmentOf(""));  // empty, in its language
  startProgram();
});

window.vertolanPage = page;  // for a curious console
layout();
if (location.protocol === "file:") {
  // The note written into the page for a page whose scripts cannot load.
  document.getElementById("notice").hidden = false;
  layout();
} else {
  registerServiceWorker();
  const loader = document.createElement("script");
  loader.src = "vertolan.js";
  loader.onload = startProgram;
  loader.onerror = () => showNotice(say("notLoaded", say("scriptMissing")));
  document.body.appendChild(loader);
}
