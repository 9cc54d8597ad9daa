// The page's notes: one line under the picture for what the program or the
// page has to tell (a refused link, a paste cut short, a failed load).
import { layout } from "./layout.js";

const notice = document.getElementById("notice");

// Controls and format characters (bidi overrides, zero widths) of a text
// from outside, as \u escapes: shown, never applied.
export function visible(text) {
  return String(text).replace(/[\p{Cc}\p{Cf}\p{Zl}\p{Zp}]/gu, (c) => "\\u" + c.codePointAt(0).toString(16).padStart(4, "0"));
}

export function showNotice(text) {
  notice.textContent = visible(text);
  notice.hidden = false;
  layout();
}

export function clearNotice() {
  notice.hidden = true;
}
