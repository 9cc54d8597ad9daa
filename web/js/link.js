// The link to the present formulas: under the picture and in the address
// bar, so that a reload or a bookmark loses nothing; and the checks of a
// link's script before the program types it.
import { focusTyping } from "./input.js";
import { showNotice } from "./notes.js";

const LINK_LIMIT = 1024 * 1024;  // bytes of a link's script, as for key files

const link = document.getElementById("link");
const linkNote = document.getElementById("link-note");
let script = "";  // the key script of the present state

function linkOf(keys) {
  const here = location.href.split("#")[0];
  return keys === "" ? here : here + "#keys=" + encodeURIComponent(keys);
}

// The first control character of a link's script, as "U+0000 at 3", or "".
function controlIn(keys) {
  const found = /[\p{Cc}]/u.exec(keys);
  if (found === null) return "";
  return "U+" + found[0].codePointAt(0).toString(16).toUpperCase().padStart(4, "0") + " at character " +
    (found.index + 1);
}

export function stateScript() {
  return script;
}

// The slots in use and the window of a state's key script: { formulas:
// [[slot, text], ...], window: [x_min, x_max, y_min, y_max] } as typed.
export function stateOf(keys) {
  const formulas = [], slot = /([1-7])<Esc>((?:[^<]|<lt>)*)<Enter>/g;
  let found;
  while ((found = slot.exec(keys)) !== null) formulas.push([found[1], found[2].replace(/<lt>/g, "<")]);
  const range = /K<Esc>([^<]*)<Enter><Esc>([^<]*)<Enter><Esc>([^<]*)<Enter><Esc>([^<]*)<Enter>/.exec(keys);
  return { formulas, window: range ? range.slice(1) : ["-8", "8", "-6", "6"] };
}

export function linkHref() {
  return link.href;
}

// The link of the present state, in the address bar too (no new history
// entry).
export function setLink(keys) {
  script = keys;
  link.href = linkOf(keys);
  if (link.href !== location.href) history.replaceState(null, "", link.href);
}

function showLinkNote(text) {
  linkNote.textContent = text;
  linkNote.hidden = false;
}

export function clearLinkNote() {
  linkNote.textContent = "";
  linkNote.hidden = true;
}

// The key script of the address bar's #keys= link, or null: none, or one
// refused with a note.
export function addressScript() {
  if (location.hash.indexOf("#keys=") !== 0) return null;
  let keys;
  try {
    keys = decodeURIComponent(location.hash.slice(6));
  } catch (error) {
    showNotice("The link's keys were not typed: the link is not percent-encoded properly.");
    return null;
  }
  const size = new TextEncoder().encode(keys).length;
  if (size > LINK_LIMIT) {
    showNotice(`The link's keys were not typed: its script of ${size} bytes is longer than 1 MiB.`);
    return null;
  }
  const control = controlIn(keys);
  if (control !== "") {
    showNotice(`The link's keys were not typed: it holds a control character (${control}).`);
    return null;
  }
  return keys;
}

// A plain click puts the link on the clipboard where the browser allows it
// (the address bar holds it already) and leaves the program as it is.
link.addEventListener("click", (event) => {
  if (event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) return;
  event.preventDefault();
  history.replaceState(null, "", link.href);
  showLinkNote("(in the address bar)");
  if (navigator.clipboard && window.isSecureContext)
    navigator.clipboard.writeText(link.href).then(() => {
      showLinkNote("(in the address bar and on the clipboard)");
    }, () => {});
  focusTyping();
});
