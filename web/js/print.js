// "Save as SVG" while the graph shows, and the page on paper: the screen's
// picture alone, as wide as the paper allows (the graph as the program's SVG,
// the text screen as its picture), then the slots' formulas and the window as
// text, and none of the page's controls.
import { focusTyping } from "./input.js";
import { layout } from "./layout.js";
import { WORDS, stateOf } from "./changes.js";
import { pageLanguage, say } from "./language.js";
import { stateScript } from "./link.js";
import { lastProgram } from "./program.js";
import { download } from "./save.js";

// The curves' colours of slots 1 to 7, for the sheet's key to the curves.
const SLOT_COLOURS = ["#ffffff", "#5555ff", "#ff5555", "#55ff55", "#ffff55", "#55ffff", "#ff55ff"];
const REFRESH_DELAY_MS = 200;  // the sheet is made again once the screen has rested this long
const PICTURE_SCALE = 2;       // of the text screen's picture on paper: sharp at a page's width
const PAPER_HEIGHT_SHARE = 72; // % of the page's height the picture may take, so the text fits under it

const saveSvg = document.getElementById("save-svg");

const style = document.createElement("style");
style.textContent = `
  #print-sheet { display: none; }
  @media print {
    html, body { height: auto; overflow: visible; background: #fff; color: #000; }
    body > :not(#print-sheet) { display: none !important; }
    #print-sheet { display: block; font: 11pt/1.5 sans-serif; }
    #print-picture > * { display: block; height: auto; margin: 0 auto 4mm;
      width: min(100%, calc(${PAPER_HEIGHT_SHARE}vh * var(--aspect))); }
    #print-picture > img { image-rendering: pixelated; }
    #print-formulas { border-collapse: collapse; }
    #print-formulas td { padding: 0 3mm 0 0; vertical-align: middle; }
    #print-formulas .formula { font-family: monospace; font-size: 12pt; }
    /* The curve's colour on the screen's black, printed as it is. */
    .print-swatch { display: inline-block; width: 10mm; height: 3.5mm; background: #000;
      print-color-adjust: exact; -webkit-print-color-adjust: exact; position: relative; }
    .print-swatch::after { content: ""; position: absolute; left: 1.5mm; right: 1.5mm; top: 1.4mm; height: 0.7mm;
      background: var(--colour); }
    #print-window { margin: 2mm 0 0; }
  }`;
document.head.appendChild(style);

const sheet = document.createElement("section");
sheet.id = "print-sheet";
sheet.setAttribute("aria-hidden", "true");  // paper only: the screen reader has the page itself
sheet.innerHTML = '<div id="print-picture"></div><table id="print-formulas"></table><p id="print-window"></p>';
document.body.appendChild(sheet);
const picture = document.getElementById("print-picture");
const formulaTable = document.getElementById("print-formulas");
const windowLine = document.getElementById("print-window");

let graph = false;        // the graph is showing
let stale = true;         // the sheet is older than the screen
let refreshTimer = null;

// Bytes the program left at `at` for a size, or null when it left none.
function programBytes(program, at, size) {
  return at === 0 ? null : program.HEAPU8.slice(at, at + size);
}

// The graph as the program's own SVG (the native .svg snapshot), or null.
function graphSvg(program) {
  return programBytes(program, program._vertolan_picture_svg(), program._vertolan_picture_svg_size());
}

function showPicture(program) {
  const svg = graph ? graphSvg(program) : null;
  if (svg !== null) {
    // Inline, so that it is laid out at once when printing begins.
    picture.innerHTML = new TextDecoder().decode(svg).replace(/^<\?xml[^>]*>\s*/, "");
    const root = picture.firstElementChild;
    picture.style.setProperty("--aspect", root.getAttribute("width") / root.getAttribute("height"));
    return;
  }
  const png = programBytes(program, program._vertolan_picture_png(PICTURE_SCALE), program._vertolan_picture_png_size());
  if (png === null) return;
  const image = new Image();
  let text = "";
  for (let i = 0; i < png.length; i += 0x8000) text += String.fromCharCode.apply(null, png.subarray(i, i + 0x8000));
  image.src = "data:image/png;base64," + btoa(text);
  image.alt = "";
  const header = new DataView(png.buffer, png.byteOffset);  // IHDR: width at 16, height at 20
  picture.style.setProperty("--aspect", header.getUint32(16) / header.getUint32(20));
  picture.replaceChildren(image);
}

function swatch(slot) {
  const cell = document.createElement("span");
  cell.className = "print-swatch";
  cell.style.setProperty("--colour", SLOT_COLOURS[slot - 1]);
  return cell;
}

function showFormulas() {
  const { formulas, window: w } = stateOf(stateScript());
  formulaTable.replaceChildren(...formulas.map(([slot, text]) => {
    const row = document.createElement("tr");
    for (const content of [swatch(Number(slot)), slot, text]) {
      const cell = document.createElement("td");
      cell.append(content);
      row.appendChild(cell);
    }
    row.lastChild.className = "formula";
    return row;
  }));
  windowLine.textContent = (formulas.length === 0 ? say("noFormulas") + " " : "") + WORDS[pageLanguage()].window(w);
}

// Makes the sheet of the screen showing now.
function refresh() {
  clearTimeout(refreshTimer);
  refreshTimer = null;
  const program = lastProgram();
  if (!stale || program === null) return;
  stale = false;
  showPicture(program);
  showFormulas();
}

// The program shows a screen: the graph (graphics) or the text screen.
export function screenShown(graphics) {
  if (saveSvg.hidden === graphics) {
    saveSvg.hidden = !graphics;
    layout();
  }
  graph = graphics;
  stale = true;
  clearTimeout(refreshTimer);
  refreshTimer = setTimeout(refresh, REFRESH_DELAY_MS);
}

window.addEventListener("beforeprint", refresh);

saveSvg.addEventListener("click", () => {
  const program = lastProgram();
  const svg = program !== null && graph ? graphSvg(program) : null;
  if (svg !== null) download(svg, "vertolan-graph.svg", "image/svg+xml");
  focusTyping();
});
