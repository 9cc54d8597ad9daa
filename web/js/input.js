// The program's keys from the page: keyboard events on the canvas, text from
// a paste, a soft keyboard, an input method or dictation, and the key bar of
// a touch screen. Keys typed while the program is busy wait in a queue.
import { say } from "./language.js";
import { becomeTouch, isTouch } from "./layout.js";
import { showNotice } from "./notes.js";
import { liveProgram } from "./program.js";
import { cursorCell, graphShowing } from "./reader.js";

const KEY_TEXT_BYTES = 64;  // the program's buffer for a key's text

const canvas = document.getElementById("screen");
const frame = document.getElementById("frame");
const typing = document.getElementById("typing");
const keybar = document.getElementById("keybar");
const composingView = document.getElementById("composing");
let keys = [];         // typed while the program was busy, or pasted
let giveKey = null;    // resolves the program's wait for a key
let waiting = false;   // the program waits for a key and none is queued

// The program's wait for its next key.
export function nextKey() {
  if (keys.length > 0) return Promise.resolve(keys.shift());
  waiting = true;
  return new Promise((resolve) => { giveKey = resolve; });
}

// A key typed already, or -1.
export function queuedKey() {
  return keys.length > 0 ? keys.shift() : -1;
}

export function isWaiting() {
  return waiting;
}

// Forgets the keys of a program that has ended or been replaced.
export function dropKeys() {
  keys = [];
  giveKey = null;
  waiting = false;
}

function handOver(key) {
  if (giveKey !== null) {
    const give = giveKey;
    giveKey = null;
    waiting = false;
    give(key);
  } else {
    keys.push(key);
  }
}

// The bioskey value of a KeyboardEvent key text ("a", "Enter", "ArrowLeft")
// with its modifiers, and whether it is on the numeric keypad, as the
// program maps it, or -1 for none.
function keyValue(program, text, ctrl, alt, meta, shift, keypad) {
  program.stringToUTF8(text, program._vertolan_key_text(), KEY_TEXT_BYTES);
  return program._vertolan_bioskey(ctrl ? 1 : 0, alt ? 1 : 0, meta ? 1 : 0, shift ? 1 : 0, keypad ? 1 : 0);
}

// The keyboard's focus: the canvas, or on a touch screen the field that a
// soft keyboard types into.
export function focusTyping() {
  (isTouch() ? typing : canvas).focus({ preventScroll: true });
}

function typeNamedKey(name, ctrl) {
  const program = liveProgram();
  if (program === null) return;
  const key = keyValue(program, name, ctrl, false, false, false, false);
  if (key >= 0) handOver(key);
}

function onKeyDown(event) {
  const program = liveProgram();
  if (program === null || event.isComposing) return;
  // A soft keyboard's keys come as text, through the typing field's input.
  if (event.key === "Unidentified" || event.key === "Process" || event.keyCode === 229) return;
  // Tab and Shift-Tab move the focus, as on any page: the program has no use for them.
  if (event.key === "Tab" && !event.ctrlKey && !event.altKey && !event.metaKey) return;
  // Ctrl-V is the browser's paste, which types the text (the program has no use for Ctrl-V).
  if ((event.ctrlKey || event.metaKey) && !event.altKey && (event.key === "v" || event.key === "V")) return;
  const altGraph = event.getModifierState && event.getModifierState("AltGraph");
  const key = keyValue(program, event.key, event.ctrlKey && !altGraph, event.altKey && !altGraph, event.metaKey,
                       event.shiftKey, event.location === KeyboardEvent.DOM_KEY_LOCATION_NUMPAD);
  if (key < 0) return;  // not the program's: the browser's own
  event.preventDefault();
  handOver(key);
}
canvas.addEventListener("keydown", onKeyDown);
typing.addEventListener("keydown", onKeyDown);

// Text from outside (a paste, a soft keyboard, an IME, dictation) typed as
// keys by the program's own rules (a line break as Enter, what has no key
// left out, a paste's limit): returns the program's count of what it took
// and left out, or null while no program takes keys.
function typeText(text, paste) {
  const program = liveProgram();
  if (program === null) return null;
  const bytes = new TextEncoder().encode(String(text));
  const room = program._vertolan_text_buffer(bytes.length + 1);
  program.HEAPU8.set(bytes, room);
  program.HEAPU8[room + bytes.length] = 0;
  const at = program._vertolan_text_keys(paste ? 1 : 0);
  const head = new Int32Array(program.HEAPU8.buffer, at, 5);
  const [count, characters, withoutKey, beyondLimit, limit] = head;
  for (const key of new Int32Array(program.HEAPU8.buffer, at + 20, count).slice()) handOver(key);
  return { characters, withoutKey, beyondLimit, limit };
}

function typeSoftText(text) {
  const typed = typeText(text, false);
  if (typed === null || typed.withoutKey === 0) return;
  const left = typed.withoutKey;
  showNotice(left === 1 ? say("softLeftOutOne") : say("softLeftOut", left));
}

document.addEventListener("paste", (event) => {
  if (liveProgram() === null) return;
  event.preventDefault();
  const text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
  const typed = typeText(text, true);
  const left = typed.withoutKey + typed.beyondLimit;
  if (left > 0)
    showNotice(say("pasted", typed.characters - left, typed.characters) +
               (typed.beyondLimit > 0 ? say("pasteLimit", typed.limit) : "") + say("pasteLeftOut"));
  focusTyping();
});

// The hidden field holds the focus on a touch screen: whatever a soft
// keyboard, an IME or dictation puts in it is typed and taken out again.
typing.addEventListener("beforeinput", (event) => {
  if (event.isComposing) return;
  const kind = event.inputType;
  if (kind === "insertText" && event.data) {
    event.preventDefault();
    typeSoftText(event.data);
  } else if (kind === "insertLineBreak" || kind === "insertParagraph") {
    event.preventDefault();
    typeNamedKey("Enter", false);
  } else if (kind === "deleteContentBackward") {
    event.preventDefault();
    typeNamedKey("Backspace", false);
  } else if (kind === "deleteContentForward") {
    event.preventDefault();
    typeNamedKey("Delete", false);
  } else if (kind === "insertFromPaste" || kind === "insertFromDrop") {
    event.preventDefault();  // the paste event types it
  }
});
// A word being composed shows at the cursor, where it will be typed, until
// it is committed (or the key bar commits it).
let composing = null;       // the text being composed, or null
let committedEarly = false; // the key bar typed the composition: its end types nothing

function showComposing(text) {
  const cell = cursorCell();
  if (text === "" || cell === null) {
    composingView.classList.remove("showing");
    return;
  }
  const box = canvas.getBoundingClientRect(), frameBox = frame.getBoundingClientRect();
  const cellWidth = box.width / (canvas.width / 8), cellHeight = box.height / (canvas.height / 16);
  composingView.textContent = text;
  composingView.style.fontSize = Math.max(12, cellHeight) + "px";
  composingView.style.left = Math.min(box.left - frameBox.left + (cell.column - 1) * cellWidth, frameBox.width - 20) + "px";
  composingView.style.top = box.top - frameBox.top + (cell.row - 1) * cellHeight + "px";
  composingView.classList.add("showing");
}

typing.addEventListener("compositionstart", () => {
  composing = "";
  committedEarly = false;
  showComposing("");
});
typing.addEventListener("compositionupdate", (event) => {
  composing = event.data || "";
  showComposing(composing);
});
typing.addEventListener("compositionend", (event) => {
  composing = null;
  showComposing("");
  typing.value = "";
  if (!committedEarly) typeSoftText(event.data || "");
  committedEarly = false;
});

// Types what is being composed and ends the composition, so that a key of
// the key bar comes after the text it follows on the screen.
function commitComposition() {
  if (composing === null) return;
  const text = composing;
  composing = null;
  committedEarly = true;  // the composition's end, now or later, types nothing
  showComposing("");
  typing.blur();          // the browser ends the composition
  typing.value = "";
  typing.focus({ preventScroll: true });
  typeSoftText(text);
}

// The key bar: real buttons that never take the focus from the typing.
function keepFocus(event) { event.preventDefault(); }
for (const button of keybar.querySelectorAll("button")) {
  button.addEventListener("pointerdown", keepFocus);
  button.addEventListener("mousedown", keepFocus);
  button.addEventListener("click", () => {
    if (button.id === "keys-fold") return;  // the layout's
    commitComposition();
    if (button.id === "keyboard") typing.focus({ preventScroll: true });
    else typeNamedKey(button.dataset.key, button.dataset.ctrl === "1");
  });
}

if ((window.matchMedia && window.matchMedia("(pointer: coarse)").matches) || navigator.maxTouchPoints > 0)
  becomeTouch();
window.addEventListener("touchstart", becomeTouch, { passive: true, capture: true });

// A tap on the picture raises the soft keyboard; on the graph it is a key,
// which goes back to the text screen.
frame.addEventListener("click", (event) => {
  if (event.pointerType !== "touch" && event.pointerType !== "pen") return;
  if (graphShowing()) typeNamedKey("Escape", false);
  typing.focus({ preventScroll: true });
});

// A tap or click anywhere but on a control gives the keys back to the
// program; the guide's folds fold without taking the focus.
const CONTROLS = "a[href], button, select, input, textarea:not(#typing)";
document.addEventListener("click", (event) => {
  if (event.target instanceof Element && event.target.closest(CONTROLS)) return;
  focusTyping();
});
for (const summary of document.querySelectorAll("#panel summary"))
  summary.addEventListener("mousedown", (event) => event.preventDefault());
