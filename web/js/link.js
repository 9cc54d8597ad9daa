// The link to the present formulas: under the picture and in the address
// bar, so that a reload or a bookmark loses nothing; and the checks of a
// link's script before the program types it.
import { focusTyping } from "./input.js";
import { showNotice } from "./notes.js";

const LINK_LIMIT = 1024 * 1024;  // bytes of a link's script, as for key files

const link = document.getElementById("link");
const linkNote = document.getElementById("link-note");
const EXCERPT = 40;  // characters of a refused link shown on each side of its fault

let script = "";    // the key script of the present state
let refused = null; // the text of a refused link, kept in the address until there is a state to link

function linkOf(keys) {
  const here = location.href.split("#")[0];
  return keys === "" ? here : here + "#keys=" + encodeURIComponent(keys);
}

// The first control character of a link's script and its place (from 1), or null.
function controlIn(keys) {
  const found = /[\p{Cc}]/u.exec(keys);
  if (found === null) return null;
  const code = "U+" + found[0].codePointAt(0).toString(16).toUpperCase().padStart(4, "0");
  return { code, character: [...keys.slice(0, found.index)].length + 1 };
}

// The refused link's text around its character (from 1; 0: its start).
function excerpt(text, character) {
  const characters = [...text];
  const from = Math.max(0, character - 1 - EXCERPT), to = Math.min(characters.length, Math.max(character, 1) + EXCERPT);
  return (from > 0 ? "…" : "") + characters.slice(from, to).join("") + (to < characters.length ? "…" : "");
}

// A link whose keys are not typed: the note says why (for a fault of one
// place, ending in it, "at character N") and shows the link's text, and the
// address keeps it, so that its sender sees what to mend.
export function refuseLink(reason, character) {
  refused = location.hash;
  let text;
  try {
    text = decodeURIComponent(location.hash.slice(6));
  } catch {
    text = location.hash.slice(6);
  }
  showNotice(`The link's keys were not typed: ${reason}. The link: ${excerpt(text, character)}`);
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
  if (refused !== null && keys === "") return;  // nothing to link yet: the refused link stays in view
  refused = null;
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
  refused = null;
  if (location.hash.indexOf("#keys=") !== 0) return null;
  let keys;
  try {
    keys = decodeURIComponent(location.hash.slice(6));
  } catch (error) {
    refuseLink("the link is not percent-encoded properly", 0);
    return null;
  }
  const size = new TextEncoder().encode(keys).length;
  if (size > LINK_LIMIT) {
    refuseLink(`its script of ${size} bytes is longer than 1 MiB`, 0);
    return null;
  }
  const control = controlIn(keys);
  if (control !== null) {
    refuseLink(`it holds a control character (${control.code}) at character ${control.character}`, control.character);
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
