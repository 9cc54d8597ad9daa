// The link to the present formulas: under the picture and in the address
// bar, so that a reload or a bookmark loses nothing; and the checks of a
// link's script before the program types it.
import { focusTyping } from "./input.js";
import { fragmentOf, keysPart, say } from "./language.js";
import { showNotice } from "./notes.js";

const LINK_LIMIT = 1024 * 1024;  // bytes of a link's script, as for key files

const link = document.getElementById("link");
const linkNote = document.getElementById("link-note");
const EXCERPT = 40;  // characters of a refused link shown on each side of its fault

let script = "";    // the key script of the present state
let refused = null; // the text of a refused link, kept in the address until there is a state to link

// The link in the page's language (before the keys, where it is not Finnish).
function linkOf(keys) {
  const here = location.href.split("#")[0];
  return here + fragmentOf(keys === "" ? "" : "#keys=" + encodeURIComponent(keys));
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
  const keys = keysPart(location.hash).slice(6);
  let text;
  try {
    text = decodeURIComponent(keys);
  } catch {
    text = keys;
  }
  showNotice(say("linkRefused", reason, excerpt(text, character)));
}

export function stateScript() {
  return script;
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
  const hash = keysPart(location.hash);
  if (hash.indexOf("#keys=") !== 0) return null;
  let keys;
  try {
    keys = decodeURIComponent(hash.slice(6));
  } catch (error) {
    refuseLink(say("badEncoding"), 0);
    return null;
  }
  const size = new TextEncoder().encode(keys).length;
  if (size > LINK_LIMIT) {
    refuseLink(say("tooLong", size), 0);
    return null;
  }
  const control = controlIn(keys);
  if (control !== null) {
    refuseLink(say("controlCharacter", control.code, control.character), control.character);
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
  showLinkNote(say("inAddressBar"));
  if (navigator.clipboard && window.isSecureContext)
    navigator.clipboard.writeText(link.href).then(() => {
      showLinkNote(say("onClipboard"));
    }, () => {});
  focusTyping();
});
