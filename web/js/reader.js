// What a screen reader is given: a hidden copy of the text screen's 25 rows,
// the canvas named in the language of those rows (on the graph, by its
// formulas and window), and in a polite live region what changed since the
// program last waited for a key (js/changes.js), so a link's or a paste's
// keys are told once, by where they led.
import { WORDS, announcement, graphLabel } from "./changes.js";

const ROWS = 25;

const canvas = document.getElementById("screen");
const typing = document.getElementById("typing");
const textCopy = document.getElementById("text-copy");
const announcer = document.getElementById("announce");
let language = "fi";
let shown = null;      // the state the text copy holds
let told = null;       // the state last announced: null for a new start
let graph = false;
let repeat = false;    // alternates a mark on the live text, so the same words are told again

for (let row = 0; row < ROWS; ++row) textCopy.appendChild(document.createElement("div"));

function words() {
  return WORDS[language];
}

// The language (fi, en or sv) of the program's texts: of the copy, the
// canvas's name and the announcements.
export function setReaderLanguage(code) {
  language = code in WORDS ? code : "fi";
  for (const element of [canvas, typing, textCopy, announcer]) element.lang = language;
  if (!graph) canvas.setAttribute("aria-label", words().screen);
  typing.setAttribute("aria-label", words().keys);
}

// The text cursor's cell ({ column, row }, 1-based), or null: hidden, or the graph showing.
export function cursorCell() {
  if (shown === null || shown.graph || shown.cursor.row === 0) return null;
  return { column: shown.cursor.column, row: shown.cursor.row };
}

export function graphShowing() {
  return graph;
}

// A new start: its first screen is told as new.
export function resetReader() {
  told = null;
}

function announce(text) {
  if (text === "") return;
  repeat = !repeat;
  announcer.textContent = repeat ? text : text + "\u00a0";
}

function copyRows(rows) {
  for (let i = 0; i < ROWS; ++i) {
    const text = rows[i] || "";
    if (textCopy.children[i].textContent !== text) textCopy.children[i].textContent = text;
  }
}

// The screen showing (rows of the text screen, the graph or not, the
// cursor), with script the state's key script.
export function showScreen(rows, graphics, cursor, script) {
  graph = graphics;
  shown = { rows, graph: graphics, cursor, graphLabel: graphics ? graphLabel(script, words()) : "" };
  if (graphics) {
    textCopy.setAttribute("aria-hidden", "true");
    canvas.removeAttribute("aria-describedby");  // the text screen is not showing
    canvas.setAttribute("role", "img");
    canvas.setAttribute("aria-label", `${shown.graphLabel}. ${words().back}`);
    return;
  }
  copyRows(rows);
  textCopy.removeAttribute("aria-hidden");
  canvas.setAttribute("aria-describedby", "text-copy");
  canvas.removeAttribute("role");
  canvas.setAttribute("aria-label", words().screen);
}

// The program waits for a key: what changed since it last waited is told.
export function tellChanges() {
  if (shown === null) return;
  announce(announcement(told, shown, words()));
  told = shown;
}

// The program has ended: the copy says so, and so does the live region.
export function tellEnded() {
  graph = false;
  copyRows([words().ended]);
  textCopy.removeAttribute("aria-hidden");
  canvas.setAttribute("aria-describedby", "text-copy");
  canvas.removeAttribute("role");
  canvas.setAttribute("aria-label", words().screen);
  announce(words().ended);
  told = null;
}
