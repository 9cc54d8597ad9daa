// The page's language: Finnish (the program's own, the default), English or
// Swedish, chosen on the page and kept in its link before the keys
// (#lang=sv&keys=...), so that a shared link opens in its sender's language
// and a reload keeps it. The program takes it as its --lang at each start.
//
// To add a text: one entry in TEXTS, its three languages side by side; then
// data-text="name" (the element's text) or data-label="name" (its aria-label)
// in index.html, or say("name", ...) in a script.

export const LANGUAGES = ["fi", "en", "sv"];
const FINNISH = "fi";

// name: [Finnish, English, Swedish]; {0}, {1}... stand for say()'s arguments.
const TEXTS = {
  language: ["Kieli", "Language", "Språk"],
  keybar: ["Näppäimet, jotka puhelimen näppäimistöstä puuttuvat", "Keys a phone keyboard lacks",
           "Tangenter som en mobils tangentbord saknar"],
  backspace: ["Askelpalautin", "Backspace", "Backsteg"],
  left: ["Vasemmalle", "Left", "Vänster"],
  right: ["Oikealle", "Right", "Höger"],
  up: ["Ylös", "Up", "Upp"],
  down: ["Alas", "Down", "Ned"],
  controlLeft: ["Ctrl vasemmalle", "Control Left", "Ctrl vänster"],
  controlRight: ["Ctrl oikealle", "Control Right", "Ctrl höger"],
  keyboard: ["Näppäimistö", "Keyboard", "Tangentbord"],
  hideKeys: ["Piilota näppäimet", "Hide keys", "Dölj tangenterna"],
  showKeys: ["Näytä näppäimet", "Show keys", "Visa tangenterna"],
  fileNotice: ["Tämä sivu tarvitsee verkkopalvelimen: tiedostona avattu sivu ei voi ladata skriptejään. " +
               "Aja VERTOLANin lähdekansiossa: python3 -m http.server --bind 127.0.0.1 --directory build-web/page 8000 " +
               "ja avaa http://127.0.0.1:8000/",
               "This page needs a web server: a page opened as a file cannot load its scripts. " +
               "From VERTOLAN's source folder, run: python3 -m http.server --bind 127.0.0.1 --directory build-web/page 8000 " +
               "and open http://127.0.0.1:8000/",
               "Den här sidan behöver en webbserver: en sida som öppnas som fil kan inte läsa in sina skript. " +
               "Kör i VERTOLANs källmapp: python3 -m http.server --bind 127.0.0.1 --directory build-web/page 8000 " +
               "och öppna http://127.0.0.1:8000/"],
  newVersion: ["Uusi versio on valmis:", "A new version is ready:", "En ny version är klar:"],
  reload: ["lataa uudelleen", "reload", "ladda om"],
  startAgain: ["Aloita uudelleen", "Start again", "Starta igen"],
  startEmpty: ["Aloita tyhjänä", "Start empty", "Starta tom"],
  link: ["Linkki näihin kaavoihin", "Link to these formulas", "Länk till de här formlerna"],
  save: ["Tallenna kuva", "Save picture", "Spara bild"],
  saveSvg: ["Tallenna SVG-kuvana", "Save as SVG", "Spara som SVG"],
  listen: ["Kuuntele", "Listen", "Lyssna"],
  listenPlaying: ["Soitetaan funktiota {0}: {1}", "Playing formula {0}: {1}", "Formel {0} spelas: {1}"],
  listenNone: ["Yhtään funktiota ei ole määritelty.", "No formula has been defined.", "Ingen formel har definierats."],
  listenSilent: ["Selain ei voi soittaa ääntä.", "This browser cannot play sound.", "Webbläsaren kan inte spela ljud."],
  noFormulas: ["Ei kaavoja.", "No formulas.", "Inga formler."],
  guide: ["Ohjelman näppäimet", "Keys of the program", "Programmets tangenter"],
  menuKeys: ["1-7 muuta yhtälöä · N näytä kuvaajat · K muuta koordinaatistoa · L laske arvoja · P poistu",
             "1-7 edit a formula · N show the graphs · K change the window · L compute values · P quit",
             "1-7 ändra en formel · N visa graferna · K ändra koordinaterna · L beräkna värden · P avsluta"],
  editing: ["Muokkausnäppäimet", "Editing keys", "Redigeringstangenter"],
  editingKeys: ["← → siirtää · Ctrl-← Ctrl-→ sanoittain · Home End · Ins lisää tai korvaa · Del, askelpalautin " +
                "poistavat · Esc tyhjentää kentän · Enter hyväksyy · mikä tahansa näppäin lopettaa kuvaajan",
                "← → move · Ctrl-← Ctrl-→ by words · Home End · Ins insert or overwrite · Del, Backspace erase · " +
                "Esc empties the field · Enter accepts · any key leaves the graph",
                "← → flyttar · Ctrl-← Ctrl-→ ordvis · Home End · Ins infoga eller skriv över · Del, Backsteg " +
                "raderar · Esc tömmer fältet · Enter godkänner · valfri tangent lämnar grafen"],
  ended: ["VERTOLAN on päättynyt.", "VERTOLAN has ended.", "VERTOLAN har avslutats."],
  exitCode: ["(paluuarvo {0})", "(exit code {0})", "(slutkod {0})"],
  stopped: ["Ohjelma pysähtyi: {0}", "The program stopped: {0}", "Programmet stannade: {0}"],
  notLoaded: ["Ohjelma ei latautunut: {0}", "The program did not load: {0}", "Programmet lästes inte in: {0}"],
  scriptMissing: ["vertolan.js puuttuu tai sitä ei tavoiteta.", "vertolan.js is missing or unreachable.",
                  "vertolan.js saknas eller går inte att nå."],
  linkRefused: ["Linkin näppäimiä ei kirjoitettu: {0}. Linkki: {1}", "The link's keys were not typed: {0}. The link: {1}",
                "Länkens tangenter skrevs inte: {0}. Länken: {1}"],
  badEncoding: ["linkin prosenttikoodaus on virheellinen", "the link is not percent-encoded properly",
                "länken är inte korrekt procentkodad"],
  tooLong: ["sen {0} tavun näppäinkomennot ovat yli 1 MiB", "its script of {0} bytes is longer than 1 MiB",
            "dess skript på {0} byte är längre än 1 MiB"],
  controlCharacter: ["siinä on ohjausmerkki ({0}) merkkinä {1}", "it holds a control character ({0}) at character {1}",
                     "den innehåller ett styrtecken ({0}) vid tecken {1}"],
  inAddressBar: ["(osoiterivillä)", "(in the address bar)", "(i adressfältet)"],
  onClipboard: ["(osoiterivillä ja leikepöydällä)", "(in the address bar and on the clipboard)",
                "(i adressfältet och i urklipp)"],
  softLeftOutOne: ["Jätetty pois: 1 merkki, jota VERTOLANin merkistössä ei ole.",
                   "Left out: 1 character that VERTOLAN's character set lacks.",
                   "Utelämnat: 1 tecken som VERTOLANs teckenuppsättning saknar."],
  softLeftOut: ["Jätetty pois: {0} merkkiä, joita VERTOLANin merkistössä ei ole.",
                "Left out: {0} characters that VERTOLAN's character set lacks.",
                "Utelämnat: {0} tecken som VERTOLANs teckenuppsättning saknar."],
  pasted: ["Liitettiin {0}/{1} merkkiä: ", "Pasted {0} of {1} characters: ", "Inklistrade {0} av {1} tecken: "],
  pasteLimit: ["enintään {0} kirjoitetaan, ja ", "at most {0} are typed, and ", "högst {0} skrivs, och "],
  pasteLeftOut: ["ohjausmerkit ja merkit, joita VERTOLANin merkistössä ei ole, jätetään pois.",
                 "control characters and characters that VERTOLAN's character set lacks are left out.",
                 "styrtecken och tecken som VERTOLANs teckenuppsättning saknar utelämnas."],
};

// The language of a link's fragment: "lang=xx" before the keys, else Finnish.
export function languageOf(hash) {
  const found = /^#lang=([a-z]{2})(&|$)/.exec(hash);
  return found !== null && LANGUAGES.includes(found[1]) ? found[1] : FINNISH;
}

// The fragment's keys part as it stood before languages: "#keys=..." or "".
export function keysPart(hash) {
  return hash.replace(/^#lang=[a-z]*&?/, "#").replace(/^#$/, "");
}

let chosen = languageOf(location.hash);

export function pageLanguage() {
  return chosen;
}

// The fragment of a link in the page's language: Finnish, the default, adds
// nothing, so a Finnish link is what it was before languages.
export function fragmentOf(keysFragment) {
  if (chosen === FINNISH) return keysFragment;
  return "#lang=" + chosen + (keysFragment === "" ? "" : "&" + keysFragment.slice(1));
}

export function say(name, ...args) {
  const text = TEXTS[name][LANGUAGES.indexOf(chosen)];
  return text.replace(/\{(\d)\}/g, (_, n) => String(args[Number(n)]));
}

const select = document.getElementById("language");
const keysFold = document.getElementById("keys-fold");

// Every text of the page, and its lang, in the language of the address bar's
// link (the screen's copy and name are the reader's, js/reader.js); true when
// that changed it.
export function applyLanguage() {
  const before = chosen;
  chosen = languageOf(location.hash);
  document.documentElement.lang = chosen;
  for (const element of document.querySelectorAll("[data-text]")) element.textContent = say(element.dataset.text);
  for (const element of document.querySelectorAll("[data-label]"))
    element.setAttribute("aria-label", say(element.dataset.label));
  keysFold.textContent = say(keysFold.getAttribute("aria-expanded") === "false" ? "showKeys" : "hideKeys");
  select.value = chosen;
  return chosen !== before;
}

// A new language is a new start of the program, with the formulas and window
// of the present link; the address bar keeps the link, in place of the old one.
select.addEventListener("change", () => {
  const keys = keysPart(location.hash);
  const lang = select.value;
  const fragment = lang === FINNISH ? keys : "#lang=" + lang + (keys === "" ? "" : "&" + keys.slice(1));
  location.replace(location.href.split("#")[0] + (fragment === "" ? "#" : fragment));
});

applyLanguage();
