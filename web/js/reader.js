// What a screen reader is given: a hidden copy of the text screen's 25 rows,
// the rows that changed in a polite live region, and on the graph a label
// naming the formulas and the window.
import { say } from "./language.js";

const ROWS = 25;

const canvas = document.getElementById("screen");
const textCopy = document.getElementById("text-copy");
const announcer = document.getElementById("announce");
let shownRows = [];    // the text copy's rows as last shown; null while the graph shows
let graph = false;

for (let row = 0; row < ROWS; ++row) textCopy.appendChild(document.createElement("div"));

export function graphShowing() {
  return graph;
}

// A new start: its first screen is announced as new.
export function resetReader() {
  shownRows = [];
}

// "Graphs of 1) sin(x), 2) x^2/4; x from -8 to 8, y from -6 to 6", read
// from the key script of the state.
function graphLabel(script) {
  const formulas = [], slot = /([1-7])<Esc>((?:[^<]|<lt>)*)<Enter>/g;
  let found;
  while ((found = slot.exec(script)) !== null) formulas.push(found[1] + ") " + found[2].replace(/<lt>/g, "<"));
  const range = /K<Esc>([^<]*)<Enter><Esc>([^<]*)<Enter><Esc>([^<]*)<Enter><Esc>([^<]*)<Enter>/.exec(script);
  const w = range ? range.slice(1) : ["-8", "8", "-6", "6"];
  return (formulas.length > 0 ? say("graphsOf", formulas.join(", ")) : say("noGraphs")) + say("graphWindow", ...w);
}

// What a sighted user reads next: the rows that changed, or on a new
// screen its first line.
function announcement(rows) {
  const changed = [], before = shownRows || [];
  for (let i = 0; i < rows.length; ++i)
    if (rows[i] !== before[i] && rows[i].trim() !== "") changed.push(rows[i].trim());
  if (changed.length <= 3) return changed.join(". ");
  return changed[0];
}

function announce(text) {
  if (text !== "") announcer.textContent = text;
}

export function showText(rows) {
  graph = false;
  const before = shownRows || [];
  for (let i = 0; i < ROWS; ++i)
    if (rows[i] !== before[i] || shownRows === null) textCopy.children[i].textContent = rows[i] || "";
  textCopy.removeAttribute("aria-hidden");
  canvas.setAttribute("aria-describedby", "text-copy");
  canvas.removeAttribute("role");
  canvas.setAttribute("aria-label", say("screen"));
  announce(announcement(rows));
  shownRows = rows;
}

// The graph of the formulas and window of script (the state's key script).
export function showGraph(script) {
  graph = true;
  const label = graphLabel(script);
  textCopy.setAttribute("aria-hidden", "true");
  canvas.removeAttribute("aria-describedby");  // the text screen is not showing
  canvas.setAttribute("role", "img");
  canvas.setAttribute("aria-label", label + say("graphBack"));
  if (shownRows !== null) announce(label);
  shownRows = null;
}
