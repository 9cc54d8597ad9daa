// What a screen reader is told of a change of the text screen: the edit, the
// move or the new text, once, never the whole row again. Plain data in,
// a sentence out: no part of the page.
//
// A state is { rows: 25 strings, graph: bool, graphLabel: string,
// cursor: { column, row (1-based, 0 while hidden), tall (insert mode) } }.

// The words of the announcements, by the language of the program's texts.
export const WORDS = {
  fi: { deleted: (text) => `poistettu ${text}`, space: "välilyönti", blank: "tyhjä",
        insert: (on) => (on ? "lisäystila" : "korvaustila"), ended: "VERTOLAN on päättynyt.",
        graphs: (formulas) => `Kuvaajat ${formulas}`, noGraphs: "Ei kuvaajia",
        window: (w) => `x välillä ${w[0]} … ${w[1]}, y välillä ${w[2]} … ${w[3]}`,
        back: "Mikä tahansa näppäin paitsi sarkain palaa takaisin",
        screen: "VERTOLANin ruutu: kirjoita ohjelman näppäimet tähän, sarkaimella pääset pois",
        keys: "VERTOLANin näppäimet" },
  en: { deleted: (text) => `deleted ${text}`, space: "space", blank: "blank",
        insert: (on) => (on ? "insert" : "overwrite"), ended: "VERTOLAN has ended.",
        graphs: (formulas) => `Graphs of ${formulas}`, noGraphs: "No graphs",
        window: (w) => `x from ${w[0]} to ${w[1]}, y from ${w[2]} to ${w[3]}`,
        back: "Any key but Tab goes back",
        screen: "VERTOLAN's screen: type the program's keys here; Tab leaves it",
        keys: "VERTOLAN's keys" },
  sv: { deleted: (text) => `raderat ${text}`, space: "mellanslag", blank: "tomt",
        insert: (on) => (on ? "infogning" : "överskrivning"), ended: "VERTOLAN har avslutats.",
        graphs: (formulas) => `Grafer för ${formulas}`, noGraphs: "Inga grafer",
        window: (w) => `x från ${w[0]} till ${w[1]}, y från ${w[2]} till ${w[3]}`,
        back: "Alla tangenter utom Tabb går tillbaka",
        screen: "VERTOLANs skärm: skriv programmets tangenter här; Tabb går vidare",
        keys: "VERTOLANs tangenter" },
};

// The slots in use and the window of a state's key script: { formulas:
// [[slot, text], ...], window: [x_min, x_max, y_min, y_max] } as typed.
export function stateOf(script) {
  const formulas = [], slot = /([1-7])<Esc>((?:[^<]|<lt>)*)<Enter>/g;
  let found;
  while ((found = slot.exec(script)) !== null) formulas.push([found[1], found[2].replace(/<lt>/g, "<")]);
  const range = /K<Esc>([^<]*)<Enter><Esc>([^<]*)<Enter><Esc>([^<]*)<Enter><Esc>([^<]*)<Enter>/.exec(script);
  return { formulas, window: range ? range.slice(1) : ["-8", "8", "-6", "6"] };
}

// "Kuvaajat 1) sin(x), 2) x^2/4; x välillä -8 … 8, y välillä -6 … 6", read
// from the key script of the state.
export function graphLabel(script, words) {
  const { formulas, window: w } = stateOf(script);
  const named = formulas.map(([slot, text]) => slot + ") " + text).join(", ");
  return (formulas.length > 0 ? words.graphs(named) : words.noGraphs) + "; " + words.window(w);
}

// A character as it is read: a space by its name.
function spoken(text, words) {
  return text === " " ? words.space : text;
}

// What one row's edit did: the text put in and the text taken out. The rows
// come without their trailing blanks, so an edit at the end of one brings
// along the blanks before it, which are no part of the edit.
function edit(before, after) {
  let start = 0;
  while (start < before.length && start < after.length && before[start] === after[start]) start += 1;
  let end = 0;
  while (end < before.length - start && end < after.length - start &&
         before[before.length - 1 - end] === after[after.length - 1 - end]) end += 1;
  const put = after.slice(start, after.length - end), taken = before.slice(start, before.length - end);
  const atEnd = (text) => (text.trim() === "" ? text : text.trimStart());
  return { put: start === before.length ? atEnd(put) : put, taken: start === after.length ? atEnd(taken) : taken };
}

// The character under the cursor, a blank cell by its name.
function underCursor(state, words) {
  const row = state.rows[state.cursor.row - 1] ?? "";
  const c = [...row][state.cursor.column - 1];
  return c === undefined || c === " " ? words.blank : c;
}

// The rows of after that differ from before, without their blanks.
function changedRows(before, after) {
  const changed = [];
  for (let i = 0; i < after.rows.length; ++i)
    if (after.rows[i] !== before.rows[i] && after.rows[i].trim() !== "") changed.push(after.rows[i].trim());
  return changed;
}

// The announcement of the change from before (null: a new screen) to
// after, or "" for none.
export function announcement(before, after, words) {
  if (after.graph) return before !== null && before.graph ? "" : after.graphLabel;
  if (before === null || before.graph) {
    const shown = changedRows({ rows: [] }, after);
    return shown.length > 0 ? shown[0] : "";
  }
  const differing = after.rows.map((row, i) => row !== before.rows[i]);
  const changed = differing.filter(Boolean).length;
  const row = after.cursor.row;
  if (changed === 1 && row > 0 && row === before.cursor.row && differing[row - 1]) {
    const { put, taken } = edit(before.rows[row - 1], after.rows[row - 1]);
    if (put === "") return words.deleted(spoken(taken, words));
    return spoken(put, words);
  }
  if (changed === 0) return cursorChange(before, after, words);
  const shown = changedRows(before, after);
  if (shown.length > 3) return shown[0];
  if (shown.length === 0 && row > 0) return after.rows[row - 1].trim();  // a message gone: the row edited again
  return shown.join(". ");
}

// The same rows: the cursor moved, appeared (a field entered) or changed
// its shape (Insert).
function cursorChange(before, after, words) {
  const [b, a] = [before.cursor, after.cursor];
  if (a.row === 0) return "";
  if (b.row !== a.row) return after.rows[a.row - 1].trim();
  if (b.column !== a.column) return underCursor(after, words);
  if (b.tall !== a.tall) return words.insert(a.tall);
  return "";
}
