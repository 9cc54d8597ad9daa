// The link to the present formulas: under the picture and in the address
// bar, so that a reload or a bookmark loses nothing; and the checks of a
// link's script before the program types it.
import { focusTyping } from "./input.js";
import { fragmentOf, keysPart, say } from "./language.js";
import { showNotice } from "./notes.js";

const LINK_LIMIT = 1024 * 1024;  // bytes of a link's script, as for key files

const link = document.getElementById("link");
const linkNote = document.getElementById("link-note");
let script = "";  // the key script of the present state

// The link in the page's language (before the keys, where it is not Finnish).
function linkOf(keys) {
  const here = location.href.split("#")[0];
  return here + fragmentOf(keys === "" ? "" : "#keys=" + encodeURIComponent(keys));
}

// The first control character of a link's script, as "U+0000" and its place
// (from 1), or null.
function controlIn(keys) {
  const found = /[\p{Cc}]/u.exec(keys);
  if (found === null) return null;
  return ["U+" + found[0].codePointAt(0).toString(16).toUpperCase().padStart(4, "0"), found.index + 1];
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
  const hash = keysPart(location.hash);
  if (hash.indexOf("#keys=") !== 0) return null;
  let keys;
  try {
    keys = decodeURIComponent(hash.slice(6));
  } catch (error) {
    showNotice(say("linkRefused", say("badEncoding")));
    return null;
  }
  const size = new TextEncoder().encode(keys).length;
  if (size > LINK_LIMIT) {
    showNotice(say("linkRefused", say("tooLong", size)));
    return null;
  }
  const control = controlIn(keys);
  if (control !== null) {
    showNotice(say("linkRefused", say("controlCharacter", ...control)));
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
