// The browser page against the program's own snapshots: the page is served
// from a local static server, opened in Debian's headless chromium, typed at
// with the DevTools protocol's key events, and its canvas compared pixel for
// pixel with the .png snapshot that the native program makes of the same keys.
//
//   node [--test-name-pattern=REGEXP] page_test.mjs --page DIR --vertolan BINARY [--chromium PATH]
// (node's own test runner: the pattern picks some of the cases)
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, afterEach, before, test } from "node:test";
import { parseArgs } from "node:util";
import { launch } from "./cdp.mjs";
import { SEVEN, canvasReadout, differences, expectClear, expectSame, holdableBlink, keyTokens, pageBoxes, snapshots,
         startServer } from "./page_support.mjs";
import { decodePng } from "./png.mjs";

const { values: options } = parseArgs({
  options: { page: { type: "string" }, vertolan: { type: "string" }, chromium: { type: "string" } },
  strict: false,
});
if (!options.page || !options.vertolan) throw new Error("usage: page_test.mjs --page DIR --vertolan BINARY [--chromium PATH]");
const pageDir = path.resolve(options.page);
const vertolan = path.resolve(options.vertolan);
const chromium = options.chromium ?? "/usr/bin/chromium";
const work = fs.mkdtempSync(path.join(os.tmpdir(), "vertolan-page-"));
const { snapshotFile, snapshot } = snapshots(vertolan, work);

// ---------------------------------------------------------------------------
// The README's server
// ---------------------------------------------------------------------------

// The README's one-line server, on a free port: resolves to the child and its
// address once it serves.
function startReadmeServer(directory = pageDir) {
  const child = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", directory, "0"],
                      { stdio: ["ignore", "pipe", "ignore"] });
  return new Promise((resolve, reject) => {
    child.on("error", reject);
    child.stdout.on("data", (data) => {
      const port = /port (\d+)/.exec(String(data));
      if (port) resolve({ child, address: `http://127.0.0.1:${port[1]}` });
    });
  });
}

// ---------------------------------------------------------------------------
// Keys: key script syntax, typed by the native program and by the protocol
// ---------------------------------------------------------------------------

// DevTools key events of the named keys of key scripts.
const NAMED = {
  Enter: { key: "Enter", code: "Enter", windowsVirtualKeyCode: 13, text: "\r" },
  Esc: { key: "Escape", code: "Escape", windowsVirtualKeyCode: 27 },
  BS: { key: "Backspace", code: "Backspace", windowsVirtualKeyCode: 8 },
  Tab: { key: "Tab", code: "Tab", windowsVirtualKeyCode: 9 },
  Home: { key: "Home", code: "Home", windowsVirtualKeyCode: 36 },
  End: { key: "End", code: "End", windowsVirtualKeyCode: 35 },
  Left: { key: "ArrowLeft", code: "ArrowLeft", windowsVirtualKeyCode: 37 },
  Right: { key: "ArrowRight", code: "ArrowRight", windowsVirtualKeyCode: 39 },
  Ins: { key: "Insert", code: "Insert", windowsVirtualKeyCode: 45 },
  Del: { key: "Delete", code: "Delete", windowsVirtualKeyCode: 46 },
  "C-Left": { key: "ArrowLeft", code: "ArrowLeft", windowsVirtualKeyCode: 37, modifiers: 2 },
  "C-Right": { key: "ArrowRight", code: "ArrowRight", windowsVirtualKeyCode: 39, modifiers: 2 },
  F5: { key: "F5", code: "F5", windowsVirtualKeyCode: 116 },
  lt: { key: "<", text: "<" },
};

function keyEvents(script) {
  return keyTokens(script).map(({ name, text }) => {
    if (text !== undefined) return { key: text, text };
    const ctrl = /^C-([a-z])$/.exec(name);
    if (ctrl) {
      const letter = ctrl[1].toUpperCase();
      return { key: ctrl[1], code: `Key${letter}`, windowsVirtualKeyCode: letter.charCodeAt(0), modifiers: 2 };
    }
    if (NAMED[name]) return NAMED[name];
    throw new Error(`no key event for <${name}>`);
  });
}

// The samples of the native program's .wav snapshot after script.
function soundOf(script) {
  const file = path.join(work, `sound-${fs.readdirSync(work).length}.wav`);
  try {
    execFileSync(vertolan, ["--keys", `${script}<snap ${file}>`], { stdio: ["ignore", "ignore", "pipe"] });
  } catch (error) {
    if (error.status !== 3) throw error;  // 3: the script was used up, as meant
  }
  const bytes = fs.readFileSync(file);
  return Array.from({ length: (bytes.length - 44) / 2 }, (_, i) => bytes.readInt16LE(44 + 2 * i));
}

// ---------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------

let browser, server, base;
const firstShown = [];  // of every page opened, in ms after its navigation began

// Run in every document before the page's own scripts: each buffer that Web
// Audio is asked to play, kept as the 16-bit samples it holds.
function recordedSound() {
  window.testSound = { played: [] };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    const samples = Array.from(this.buffer.getChannelData(0), (v) => Math.round(v * 32768));
    window.testSound.played.push({ rate: this.buffer.sampleRate, samples });
    return start.apply(this, args);
  };
}

// A blank page whose blink a test can hold.
async function newPage() {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(holdableBlink);
  return page;
}

async function openPage(fragment = "") {
  const page = await newPage();
  page.on("pageerror", (error) => console.log(`  page error: ${error.message}`));
  page.on("console", (message) => {
    // The icons come from the program's own build of them; a page folder
    // without them still works and installs.
    if (!message.text.startsWith("Canvas2D:") && !/icon|404/.test(message.text))
      console.log(`  page console: ${message.text}`);
  });
  await page.goto(`${base}/${fragment}`);
  await waitForProgram(page);
  firstShown.push(await page.evaluate(() => vertolanPage.firstShown));
  return page;
}

// Until the program waits for a key with none queued, or has ended.
async function waitForProgram(page) {
  await page.waitForFunction(() => window.vertolanPage &&
    (vertolanPage.waiting || !document.getElementById("ended").hidden), { timeout: 10000 });
}

async function type(page, script) {
  for (const event of keyEvents(script)) {
    await page.dispatchKey("keyDown", event);
    await page.dispatchKey("keyUp", { ...event, text: undefined });
  }
  await waitForProgram(page);
}

// The canvas in one blink phase (lit: cursor and blinking characters shown).
async function canvasPixels(page, lit = false, selector = "#screen") {
  const { width, height, data } = await page.evaluate(canvasReadout, lit, selector);
  return { width, height, rgba: Buffer.from(data, "base64") };
}

// The canvas as the page's own drawing left it: its rows redrawn where they
// changed, the blink's cell by the blink.
async function drawnPixels(page) {
  const { width, height, data } = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const bytes = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, data: btoa(text) };
  });
  return { width, height, rgba: Buffer.from(data, "base64") };
}

// The lit phase differs from the snapshot only by the cursor: whole 8-pixel
// rows first..last of the cell at column, row (1-based), in white.
function expectCursor(lit, snap, column, row, first, last) {
  const at = differences(lit, snap);
  const want = [];
  for (let y = first; y <= last; ++y)
    for (let x = 0; x < 8; ++x) want.push([(column - 1) * 8 + x, (row - 1) * 16 + y]);
  const key = (p) => `${p[0]},${p[1]}`;
  if (at.map(key).join(" ") !== want.map(key).join(" "))
    throw new Error(`cursor: ${at.length} pixels differ from the snapshot, first at (${at[0]}); want rows ${first}..${last} of cell ${column},${row}`);
  for (const [x, y] of at)
    if (lit.rgba.readUInt32BE((y * lit.width + x) * 4) !== 0xffffffff) throw new Error(`cursor pixel (${x},${y}) is not white`);
}

// ---------------------------------------------------------------------------
// Cases
// ---------------------------------------------------------------------------

// The key script of the page's address (its #keys= link, or the keys after
// its language: #lang=sv&keys=), decoded.
async function addressScript(page) {
  const href = await page.evaluate(() => location.href);
  const found = /[#&]keys=/.exec(href);
  return found === null ? "" : decodeURIComponent(href.slice(found.index + 6));
}

// The names and values of the accessibility tree's nodes under the node
// whose properties include live = polite, and of the whole tree.
async function accessibleTexts(page) {
  const { nodes } = await page.send("Accessibility.getFullAXTree");
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const textUnder = (node) => [node.name?.value ?? "", ...(node.childIds ?? []).map((id) => byId.get(id))
    .filter(Boolean).map(textUnder)].join(" ");
  const live = nodes.find((n) => (n.properties ?? []).some((p) => p.name === "live" && p.value.value === "polite"));
  return { all: nodes.map((n) => n.name?.value ?? "").join("\n"), live: live ? textUnder(live) : null };
}

// Papers printed on, in inches; the margins are chromium's default 0.4.
const PAPERS = [{ name: "A4", paperWidth: 8.27, paperHeight: 11.69 },
                { name: "Letter", paperWidth: 8.5, paperHeight: 11 },
                { name: "Letter landscape", paperWidth: 8.5, paperHeight: 11, landscape: true }];
const MARGIN = 0.4;
const SHEET_DPI = 50;

// The page printed to PDF on paper, read back with poppler: its number of
// pages, its text (white space as single spaces) and the box of the
// picture's black on the first page, against the printable width, in pixels
// at SHEET_DPI.
async function printedSheet(page, paper) {
  const { data } = await page.send("Page.printToPDF", { paperWidth: paper.paperWidth, paperHeight: paper.paperHeight,
    landscape: paper.landscape === true, marginLeft: MARGIN, marginRight: MARGIN, marginTop: MARGIN, marginBottom: MARGIN });
  const pdf = path.join(work, "sheet.pdf");
  fs.writeFileSync(pdf, Buffer.from(data, "base64"));
  const pages = Number(/Pages:\s+(\d+)/.exec(execFileSync("pdfinfo", [pdf], { encoding: "utf8" }))[1]);
  const text = execFileSync("pdftotext", [pdf, "-"], { encoding: "utf8" }).replace(/\s+/g, " ");
  execFileSync("pdftoppm", ["-r", String(SHEET_DPI), "-png", "-singlefile", "-f", "1", pdf, path.join(work, "sheet")]);
  const image = decodePng(fs.readFileSync(path.join(work, "sheet.png")));
  const paperWidth = paper.landscape ? paper.paperHeight : paper.paperWidth;
  return { pages, text, picture: blackBox(image), printableWidth: (paperWidth - 2 * MARGIN) * SHEET_DPI };
}

// The box of the rows that are mostly black (the screen's picture on white
// paper), as width x height in pixels.
function blackBox({ width, height, rgba }) {
  let left = width, right = -1, top = height, bottom = -1;
  for (let y = 0; y < height; ++y) {
    let dark = 0, first = -1, last = -1;
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * 4;
      if (rgba[i] + rgba[i + 1] + rgba[i + 2] < 96) {
        dark += 1;
        if (first < 0) first = x;
        last = x;
      }
    }
    if (dark < width / 4) continue;
    left = Math.min(left, first);
    right = Math.max(right, last);
    top = Math.min(top, y);
    bottom = Math.max(bottom, y);
  }
  return { width: right - left + 1, height: bottom - top + 1 };
}

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };
// The page in English, for the cases that read its notes and labels as words.
const ENGLISH = "#lang=en";

// A page in a device of metrics (width, height, deviceScaleFactor, mobile;
// a mobile one with a touch screen).
async function openDevice(metrics, fragment = "") {
  const page = await newPage();
  page.on("pageerror", (error) => console.log(`  page error: ${error.message}`));
  await page.send("Emulation.setDeviceMetricsOverride", metrics);
  if (metrics.mobile) await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await page.goto(`${base}/${fragment}`);
  await waitForProgram(page);
  return page;
}

// The page's width against the viewport's, and where the frame and the canvas lie (CSS px).
function viewportFit(page) {
  return page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    return { scrollWidth: document.documentElement.scrollWidth, innerWidth: window.innerWidth,
             frame: box("frame"), canvas: box("screen") };
  });
}

// The sizes the page is tried at: a landscape phone, a tablet, desktops (a
// maximised 1080p browser), narrow windows.
const SIZES = [{ width: 667, height: 375, deviceScaleFactor: 2, mobile: true },
               { width: 1024, height: 768, deviceScaleFactor: 2, mobile: true },
               { width: 1280, height: 1024, deviceScaleFactor: 1, mobile: false },
               { width: 1920, height: 950, deviceScaleFactor: 1, mobile: false },
               { width: 390, height: 844, deviceScaleFactor: 3, mobile: true },
               { width: 600, height: 800, deviceScaleFactor: 1, mobile: false },
               { width: 360, height: 560, deviceScaleFactor: 1.5, mobile: false }];

async function noteOf(page) {
  return page.$eval("#notice", (p) => (p.hidden ? "" : p.textContent));
}



// Each case opens the page afresh, types keys and compares the canvas with the
// native program's snapshot of the same keys.
async function typedLikeSnapshot(keys) {
  const page = await openPage();
  await type(page, keys);
  expectSame(await canvasPixels(page), snapshot(keys), keys);
  return page;
}

const cases = {
  "a phone: typed on its soft keyboard and key bar, the graph left by a tap": async () => {
    const page = await openDevice(PHONE);
    const fit = await viewportFit(page);
    if (fit.scrollWidth > fit.innerWidth || fit.canvas.left < 0 || fit.canvas.right > fit.innerWidth + 0.01)
      throw new Error(`the page scrolls sideways: ${JSON.stringify(fit)}`);
    if (Math.abs(fit.canvas.right - fit.canvas.left - 390) > 0.01) throw new Error(`canvas ${JSON.stringify(fit.canvas)}`);
    const small = await page.evaluate(() => Array.from(document.querySelectorAll("#keybar button"))
      .filter((b) => b.offsetWidth < 44 || b.offsetHeight < 44).length);
    if (small !== 0) throw new Error(`${small} buttons of the key bar are smaller than 44 px`);
    const centre = await page.centreOf("#screen");
    await page.tap(centre.x, centre.y);
    const focusOf = () => page.evaluate(() => document.activeElement.id);
    if ((await focusOf()) !== "typing") throw new Error(`a tap on the picture put the focus on '${await focusOf()}'`);
    await page.send("Input.insertText", { text: "1sin(x)" });
    const enter = await page.centreOf('#keybar [data-key="Enter"]');
    await page.tap(enter.x, enter.y);
    await waitForProgram(page);
    if ((await focusOf()) !== "typing") throw new Error(`the key bar took the focus to '${await focusOf()}'`);
    expectSame(await canvasPixels(page), snapshot("1sin(x)<Enter>"), "main screen typed on the phone");
    await page.send("Input.insertText", { text: "N" });
    await waitForProgram(page);
    expectSame(await canvasPixels(page), snapshot("1sin(x)<Enter>N"), "graph on the phone");
    await page.tap(centre.x, centre.y);
    await waitForProgram(page);
    expectSame(await canvasPixels(page), snapshot("1sin(x)<Enter>N<Esc>"), "main screen after a tap on the graph");
  },
  "a word being composed shows at the cursor; the key bar commits it before its key": async () => {
    const page = await openDevice(PHONE);
    const centre = await page.centreOf("#screen");
    await page.tap(centre.x, centre.y);
    await page.send("Input.insertText", { text: "12*" });
    await waitForProgram(page);
    await page.send("Input.imeSetComposition", { text: "x", selectionStart: 1, selectionEnd: 1 });
    const shown = await page.evaluate(() => {
      const view = document.getElementById("composing"), box = view.getBoundingClientRect();
      const canvas = document.getElementById("screen").getBoundingClientRect();
      return { text: view.textContent, showing: getComputedStyle(view).display !== "none",
               column: Math.round((box.left - canvas.left) / (canvas.width / 80)) + 1,
               row: Math.round((box.top - canvas.top) / (canvas.height / 25)) + 1 };
    });
    // Slot 1's text begins at column 12 of row 6: "2*" fills 12 and 13, the cursor is at 14.
    if (!shown.showing || shown.text !== "x" || shown.column !== 14 || shown.row !== 6)
      throw new Error(`the composition shows as ${JSON.stringify(shown)}`);
    expectSame(await canvasPixels(page), snapshot("12*"), "nothing typed while composing");
    const enter = await page.centreOf('#keybar [data-key="Enter"]');
    await page.tap(enter.x, enter.y);
    await waitForProgram(page);
    await type(page, "N");
    expectSame(await canvasPixels(page), snapshot("12*x<Enter>N"), "the graph of 2*x, its x committed before Enter");
    if (await page.$eval("#composing", (v) => getComputedStyle(v).display !== "none")) throw new Error("the composition still shows");
  },
  "the picture's size in device pixels, the page never wider than the window": async () => {
    // [width, height, devicePixelRatio, mobile, picture width x height in device pixels]: a whole
    // factor where it fills 85 % of the room's limiting side, else the room's limiting side filled
    const sizes = [[1920, 969, 1, false, "1280 x 960"], [1920, 950, 1, false, "1266 x 950"],
                   [1366, 657, 1, false, "876 x 657"], [1536, 730, 1.25, false, "1216 x 912"],
                   [844, 390, 3, true, "1560 x 1170"], [390, 844, 3, true, "1170 x 877"],
                   [800, 600, 2, false, "1280 x 960"], [667, 375, 2, true, "934 x 700"],
                   [1024, 768, 2, true, "1648 x 1236"], [360, 640, 1, false, "360 x 270"],
                   [900, 420, 1.25, false, "640 x 480"]];
    for (const [width, height, deviceScaleFactor, mobile, want] of sizes) {
      const page = await openDevice({ width, height, deviceScaleFactor, mobile });
      const fit = await viewportFit(page);
      const got = `${Math.round(fit.frame.width * deviceScaleFactor)} x ${Math.round(fit.frame.height * deviceScaleFactor)}`;
      if (got !== want) throw new Error(`${width} x ${height} at ${deviceScaleFactor}: picture ${got}, not ${want}`);
      if (fit.scrollWidth > fit.innerWidth) throw new Error(`${width} x ${height}: the page is ${fit.scrollWidth} px wide`);
      await page.close();
    }
  },
  "every picture pixel is a whole square of device pixels": async () => {
    for (const [width, height, deviceScaleFactor, factor] of [[900, 420, 1.25, 1], [800, 600, 2, 2], [800, 352, 3, 2]]) {
      const page = await openDevice({ width, height, deviceScaleFactor, mobile: false }, `#keys=${encodeURIComponent(`${SEVEN}N`)}`);
      const picture = await canvasPixels(page);
      const box = await page.$eval("#screen", (c) => { const b = c.getBoundingClientRect(); return [b.left, b.top]; });
      const { data } = await page.send("Page.captureScreenshot", { format: "png" });
      const shot = decodePng(Buffer.from(data, "base64"));
      const [left, top] = box.map((v) => Math.round(v * deviceScaleFactor));
      let wrong = 0, first = null;
      for (let y = 0; y < picture.height * factor; ++y)
        for (let x = 0; x < picture.width * factor; ++x) {
          const want = picture.rgba.readUInt32BE((Math.floor(y / factor) * picture.width + Math.floor(x / factor)) * 4);
          const got = shot.rgba.readUInt32BE(((top + y) * shot.width + left + x) * 4);
          if (got !== want && wrong++ === 0) first = `(${x}, ${y})`;
        }
      if (wrong > 0) throw new Error(`at ${deviceScaleFactor}: ${wrong} device pixels are not their picture pixel's, first at ${first}`);
      await page.close();
    }
  },
  "between whole factors the picture is drawn at the next one, kept in step, and scaled to fill": async () => {
    const page = await openDevice({ width: 1920, height: 950, deviceScaleFactor: 1, mobile: false });
    for (const keys of ["", "1sin(x)", "<Home><Ins>2*<Enter>N", "<Esc>"]) {
      await type(page, keys);
      for (const lit of [true, false]) {
        const picture = await canvasPixels(page, lit);
        const copy = await canvasPixels(page, lit, "#sharp");
        const factor = copy.width / picture.width;
        if (factor !== 2 || copy.height !== picture.height * 2)
          throw new Error(`after ${keys}: copy ${copy.width} x ${copy.height} of ${picture.width} x ${picture.height}`);
        let wrong = 0;
        for (let y = 0; y < copy.height; ++y)
          for (let x = 0; x < copy.width; ++x)
            if (copy.rgba.readUInt32BE((y * copy.width + x) * 4) !==
                picture.rgba.readUInt32BE((Math.floor(y / 2) * picture.width + Math.floor(x / 2)) * 4)) wrong += 1;
        if (wrong > 0) throw new Error(`after ${keys} (${lit ? "lit" : "dark"}): ${wrong} pixels of the copy are not their picture pixel's`);
      }
      const shown = await page.$eval("#sharp", (c) => { const b = c.getBoundingClientRect(); return [b.width, b.height, getComputedStyle(c).display]; });
      const frame = (await viewportFit(page)).frame;
      if (shown[2] === "none" || Math.abs(frame.height - 950) > 0.5 || Math.abs(shown[0] - frame.width) > 0.5)
        throw new Error(`after ${keys}: copy shown ${shown}, frame ${JSON.stringify(frame)}`);
    }
  },
  "nothing of the page lies over the picture, at any size and on any screen": async () => {
    const screens = [["the menu", ""], ["a slot being edited", "1sin(x)"], ["an error", "1sin(<Enter>"],
                     ["the coordinate window", "K<Esc>-3<Enter><Esc>3<Enter><Esc>-2<Enter>"],
                     ["value calculation", "1x^2<Enter>L13<Enter>-2<Enter>"], ["the graph", "1sin(x)<Enter>N"],
                     ["the end", "P"]];
    for (const metrics of SIZES)
      for (const [name, keys] of screens) {
        const page = await openDevice(metrics, `#keys=${encodeURIComponent(keys)}`);
        expectClear(await pageBoxes(page), `${metrics.width} x ${metrics.height} at ${metrics.deviceScaleFactor}, ${name}`);
        await page.close();
      }
  },
  "on touch screens every control is at least 44 x 44 CSS px": async () => {
    for (const metrics of SIZES.filter((m) => m.mobile)) {
      const page = await openDevice(metrics, `#keys=${encodeURIComponent("1x<Enter>P")}`);
      const small = await page.evaluate(() => [...document.querySelectorAll("#panel a, #panel button, #panel select, #panel summary")]
        .filter((e) => e.getClientRects().length > 0)
        .map((e) => [e.id || e.textContent.trim(), e.getBoundingClientRect()])
        .filter(([, b]) => b.width < 44 || b.height < 44)
        .map(([name, b]) => `${name} ${b.width.toFixed(1)} x ${b.height.toFixed(1)}`));
      if (small.length > 0) throw new Error(`at ${metrics.width} x ${metrics.height}: ${small.join(", ")}`);
      await page.close();
    }
  },
  "the key bar folds away and gives the picture its room": async () => {
    const page = await openDevice({ width: 390, height: 600, deviceScaleFactor: 3, mobile: true }, ENGLISH);
    const keysShown = () => page.evaluate(() => [...document.querySelectorAll("#keybar button")]
      .filter((b) => b.getClientRects().length > 0).length);
    const unfolded = await keysShown();
    await page.click("#keys-fold");
    const folded = await keysShown();
    const label = await page.$eval("#keys-fold", (b) => `${b.textContent} ${b.getAttribute("aria-expanded")}`);
    if (unfolded !== 15 || folded !== 1 || label !== "Show keys false")
      throw new Error(`keys shown ${unfolded}, folded ${folded}, the fold '${label}'`);
    expectClear(await pageBoxes(page), "folded");
    await page.click("#keys-fold");
    if ((await keysShown()) !== 15) throw new Error("the key bar did not unfold");
    if ((await page.evaluate(() => document.activeElement.id)) !== "typing") throw new Error("the fold kept the focus");
  },
  "the guide, unfolded on a landscape phone, scrolls within the viewport": async () => {
    const page = await openDevice({ width: 667, height: 375, deviceScaleFactor: 2, mobile: true });
    await page.click("#guide > summary");
    const seen = await page.evaluate(() => {
      const panel = document.getElementById("panel"), last = document.querySelector("#guide-editing > p");
      panel.scrollTop = panel.scrollHeight;
      const box = last.getBoundingClientRect(), room = panel.getBoundingClientRect();
      return { open: document.getElementById("guide").open, scrolls: panel.scrollHeight > panel.clientHeight,
               bottom: box.bottom, roomBottom: room.bottom, view: window.innerHeight };
    });
    if (!seen.open || !seen.scrolls || seen.bottom > seen.roomBottom + 0.5 || seen.roomBottom > seen.view + 0.01)
      throw new Error(`the guide: ${JSON.stringify(seen)}`);
    expectClear(await pageBoxes(page), "the guide unfolded and scrolled");
  },
  "a soft keyboard's smaller viewport keeps the whole picture in view": async () => {
    const page = await openDevice({ width: 667, height: 375, deviceScaleFactor: 2, mobile: true });
    await type(page, "1sin(x)");
    // A soft keyboard over the lower 55 %: the visual viewport shrinks, the layout viewport stays.
    await page.evaluate(() => {
      Object.defineProperty(window.visualViewport, "height", { get: () => 170, configurable: true });
      window.visualViewport.dispatchEvent(new Event("resize"));
    });
    const boxes = await pageBoxes(page);
    if (boxes.frame.bottom > 170.01 || boxes.frame.height < 120)
      throw new Error(`the picture ${JSON.stringify(boxes.frame)} under a keyboard from y = 170`);
    expectClear({ ...boxes, view: { width: boxes.view.width, height: 170 } }, "with the soft keyboard up");
  },
  "a tap or click beside the controls gives the keys back; the guide never keeps them": async () => {
    const page = await openPage();
    await page.click("#guide > summary");
    if ((await page.evaluate(() => document.activeElement.id)) !== "screen") throw new Error("the guide's fold took the focus");
    await page.click("#guide-editing > summary");
    await type(page, "1x");
    await page.$eval("#link", (a) => a.focus());
    await page.click("#guide > p");
    await type(page, "+1<Enter>");
    expectSame(await canvasPixels(page), snapshot("1x+1<Enter>"), "keys typed after clicks on the guide");
    const phone = await openDevice(PHONE);
    await phone.click("#guide > summary");
    const panelFree = await phone.evaluate(() => { const b = document.getElementById("panel").getBoundingClientRect(); return { x: b.right - 2, y: b.bottom - 2 }; });
    await phone.tap(panelFree.x, panelFree.y);
    if ((await phone.evaluate(() => document.activeElement.id)) !== "typing") throw new Error("a tap beside the controls kept the keys");
  },
  "a paste types its text as keys, within bounds, with a note of what was left out": async () => {
    const page = await openPage(ENGLISH);
    const paste = (text) => page.evaluate((t) => {
      const data = new DataTransfer();
      data.setData("text/plain", t);
      document.getElementById("screen").dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    }, text);
    await type(page, "1");
    await paste("sin(x)\n");
    await waitForProgram(page);
    if ((await noteOf(page)) !== "") throw new Error(`a plain paste gave the note '${await noteOf(page)}'`);
    await type(page, "N");
    expectSame(await canvasPixels(page), snapshot("1sin(x)<Enter>N", "en"), "graph of the pasted formula");
    // Ctrl-V: the browser's own paste of the clipboard; Shift-Insert stays the PC's Insert.
    await browser.connection.send("Browser.grantPermissions",
      { origin: base, permissions: ["clipboardReadWrite", "clipboardSanitizedWrite"] });
    await page.evaluate(() => navigator.clipboard.writeText("x^2"));
    await type(page, "<Esc>3");
    const ctrlV = { key: "v", code: "KeyV", windowsVirtualKeyCode: 86, modifiers: 2 };
    await page.dispatchKey("rawKeyDown", { ...ctrlV, commands: ["paste"] });
    await page.dispatchKey("keyUp", ctrlV);
    await page.dispatchKey("rawKeyDown", { ...NAMED.Home, modifiers: 8 });
    await page.dispatchKey("rawKeyDown", { ...NAMED.Ins, modifiers: 8, commands: ["paste"] });
    await type(page, "2*<Enter>");
    const typed = "1sin(x)<Enter>N<Esc>3x^2<Home><Ins>2*<Enter>";
    expectSame(await canvasPixels(page), snapshot(typed, "en"), "after Ctrl-V and Shift-Insert");
    await type(page, "2");
    await paste(`x\u0007\u20ac+1\r\n${"y".repeat(5000)}`);
    await waitForProgram(page);
    const note = await noteOf(page);
    if (!/Pasted 4094 of 5006 characters/.test(note) || !/4096/.test(note)) throw new Error(`note '${note}'`);
    expectSame(await canvasPixels(page), snapshot(`${typed}2x+1<Enter>${"y".repeat(4090)}`, "en"), "after the long paste");
  },
  "the glyphs of control characters, pasted or from a soft keyboard, type nothing": async () => {
    // Code page 437 draws bytes 13, 1 and 127 as these: as keys they would be Enter, Ctrl-A and DEL.
    for (const glyph of ["\u266a", "\u263a", "\u2302"]) {
      const page = await openPage(ENGLISH);
      await type(page, "1x");
      await page.evaluate((t) => {
        const data = new DataTransfer();
        data.setData("text/plain", t);
        document.getElementById("screen").dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
      }, glyph);
      await type(page, "+1<Enter>");
      expectSame(await canvasPixels(page), snapshot("1x+1<Enter>", "en"), `after a pasted ${glyph}`);
      if (!/Pasted 0 of 1 characters/.test(await noteOf(page))) throw new Error(`${glyph}: note '${await noteOf(page)}'`);
      await page.close();
    }
    const phone = await openDevice(PHONE, ENGLISH);
    const centre = await phone.centreOf("#screen");
    await phone.tap(centre.x, centre.y);
    await phone.send("Input.insertText", { text: "1x\u266a\u263a\u2302+1" });
    const enter = await phone.centreOf('#keybar [data-key="Enter"]');
    await phone.tap(enter.x, enter.y);
    await waitForProgram(phone);
    expectSame(await canvasPixels(phone), snapshot("1x+1<Enter>", "en"), "after the glyphs from a soft keyboard");
    if (!/Left out: 3 characters/.test(await noteOf(phone))) throw new Error(`soft keyboard: note '${await noteOf(phone)}'`);
  },
  "a 1 MB link is typed within 2 s; one beyond 1 MiB is refused": async () => {
    let keys = SEVEN;
    while (keys.length < 1000000) keys += "1<End><BS>x<Enter>";
    keys += "N";
    const page = await newPage();
    await page.goto(`${base}/#keys=${encodeURIComponent(keys)}`);
    await waitForProgram(page);
    // By the page's clock, from the navigation's start: the protocol's own
    // messages carry the 1.7 MB address several times over.
    const took = await page.evaluate(() => vertolanPage.firstWait);
    console.log(`     a link of ${keys.length} bytes typed ${took.toFixed(0)} ms after the navigation began`);
    if (took > 2000) throw new Error(`the link took ${took} ms`);
    expectSame(await canvasPixels(page), snapshot(keys), "graph of the long link");
    const refused = await openPage(`${ENGLISH}&keys=1${"x".repeat(1024 * 1024)}`);
    if (!/longer than 1 MiB/.test(await noteOf(refused))) throw new Error(`note '${await noteOf(refused)}'`);
    expectSame(await canvasPixels(refused), snapshot("", "en"), "screen after the refused link");
  },
  "Save picture downloads the screen showing as the native --scale 2 snapshot": async () => {
    const folder = path.join(work, "downloads");
    fs.mkdirSync(folder);
    await browser.connection.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
    const page = await openPage();
    for (const [keys, name] of [["1sin(x)<Enter>", "vertolan-screen.png"], ["N", "vertolan-graph.png"]]) {
      await type(page, keys);
      await page.click("#save");
      const file = path.join(folder, name);
      for (let waited = 0; !fs.existsSync(file) && waited < 5000; waited += 50) await new Promise((r) => setTimeout(r, 50));
      if (!fs.existsSync(file)) throw new Error(`no ${name} after ${keys}: ${fs.readdirSync(folder)}`);
      const want = snapshotFile(keys === "N" ? "1sin(x)<Enter>N" : keys, ["--scale", "2"]);
      if (!fs.readFileSync(file).equals(want)) throw new Error(`${name} is not the --scale 2 snapshot`);
    }
    if ((await page.evaluate(() => document.activeElement.id)) !== "screen") throw new Error("the keys lost the focus");
  },
  "Save as SVG shows with the graph alone and saves the native .svg snapshot": async () => {
    const folder = path.join(work, "svg-downloads");
    fs.mkdirSync(folder);
    await browser.connection.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
    const page = await openPage();
    const offered = () => page.evaluate(() => !document.getElementById("save-svg").hidden);
    const formulas = "1sin(x)<Enter>2x^2/4<Enter>3sqrt(x)<Enter>";
    await type(page, formulas);
    if (await offered()) throw new Error("Save as SVG is offered on the text screen");
    await type(page, "N");
    if (!(await offered())) throw new Error("no Save as SVG on the graph");
    await page.click("#save-svg");
    const file = path.join(folder, "vertolan-graph.svg");
    for (let waited = 0; !fs.existsSync(file) && waited < 5000; waited += 50) await new Promise((r) => setTimeout(r, 50));
    if (!fs.existsSync(file)) throw new Error(`no vertolan-graph.svg: ${fs.readdirSync(folder)}`);
    if (!fs.readFileSync(file).equals(snapshotFile(`${formulas}N`, [], "svg")))
      throw new Error("the page's SVG is not the native .svg snapshot");
    if ((await page.evaluate(() => document.activeElement.id)) !== "screen") throw new Error("the keys lost the focus");
    await type(page, "<Esc>");
    if (await offered()) throw new Error("Save as SVG stays after the graph");
    const none = await page.evaluate(() => [Module._vertolan_picture_svg(), Module._vertolan_picture_svg_size()]);
    if (none[0] !== 0 || none[1] !== 0) throw new Error(`an SVG of the text screen: ${none}`);
  },
  "printing gives one sheet: the picture as wide as the paper, the formulas and the window, no control": async () => {
    const range = "K<Esc>-4<Enter><Esc>4<Enter><Esc>-3<Enter><Esc>3<Enter>";
    const windows = { en: "x from -4 to 4, y from -3 to 3", fi: "x välillä -4 … 4, y välillä -3 … 3",
                      sv: "x från -4 till 4, y från -3 till 3" };
    for (const [lang, windowText] of Object.entries(windows)) {
      const page = await openPage(`#lang=${lang}`);
      const controls = await page.evaluate(() => [...document.querySelectorAll("#panel button, #panel a, #panel summary, #panel option")]
        .map((e) => e.textContent.replace(/\s+/g, " ").trim()).filter((text) => text.length >= 3));
      await type(page, `1sin(x)<Enter>2x^2/4<Enter>${range}`);
      for (const [keys, aspect] of [["", 640 / 400], ["N", 640 / 480]]) {
        await type(page, keys);
        // Every paper in one language, the first in the others: their words.
        for (const paper of lang === "en" ? PAPERS : PAPERS.slice(0, 1)) {
          const sheet = await printedSheet(page, paper);
          const what = `${keys === "" ? "text screen" : "graph"} on ${paper.name} in ${lang}`;
          if (sheet.pages !== 1) throw new Error(`${what}: ${sheet.pages} pages`);
          for (const text of ["1 sin(x)", "2 x^2/4", windowText])
            if (!sheet.text.includes(text)) throw new Error(`${what}: no '${text}' in '${sheet.text}'`);
          for (const text of controls)
            if (sheet.text.includes(text)) throw new Error(`${what}: the control '${text}' is printed`);
          const shape = sheet.picture.width / sheet.picture.height;
          if (Math.abs(shape / aspect - 1) > 0.03)
            throw new Error(`${what}: the picture is ${sheet.picture.width} x ${sheet.picture.height}`);
          const share = sheet.picture.width / sheet.printableWidth;
          if (!paper.landscape && share < 0.9) throw new Error(`${what}: the picture takes ${share} of the width`);
        }
      }
      await page.close();
    }
  },
  "Listen plays the present curves with the .wav snapshot's samples, on any screen, only when pressed": async () => {
    const page = await newPage();
    await page.evaluateOnNewDocument(recordedSound);
    await page.goto(`${base}/${ENGLISH}`);
    await waitForProgram(page);
    const played = () => page.evaluate(() => testSound.played.length);
    // The graph shows its curves and plays nothing; the window changed, the
    // text screen shows, and the curves are those of the graph to come.
    const keys = "1x<Enter>2sqrt(x)<Enter>N";
    await type(page, keys);
    const window = "<Esc>K<Esc>-4<Enter><Enter><Enter><Enter>";
    await type(page, window);
    await new Promise((resolve) => setTimeout(resolve, 200));
    if ((await played()) !== 0) throw new Error("a sound played unasked");
    await page.click("#listen");
    await page.waitForFunction(() => testSound.played.length === 1, { timeout: 5000 });
    const sound = await page.evaluate(() => testSound.played[0]);
    const want = soundOf(keys + window + "N");
    if (sound.rate !== 22050) throw new Error(`played at ${sound.rate} Hz`);
    if (sound.samples.length !== want.length) throw new Error(`${sound.samples.length} samples, not ${want.length}`);
    const differ = sound.samples.findIndex((v, i) => v !== want[i]);
    if (differ >= 0) throw new Error(`sample ${differ} is ${sound.samples[differ]}, not ${want[differ]}`);
    // The status names the formula playing, slot 2 after slot 1's three seconds.
    const state = () => page.evaluate(() =>
      `${document.getElementById("listen").getAttribute("aria-pressed")} ${document.getElementById("listen-status").textContent}`);
    await page.waitForFunction(() => /formula 1: x$/.test(document.getElementById("listen-status").textContent),
                               { timeout: 2000 });
    if ((await state()) !== "true Playing formula 1: x") throw new Error(`playing: ${await state()}`);
    await page.waitForFunction(() => /formula 2: sqrt\(x\)$/.test(document.getElementById("listen-status").textContent),
                               { timeout: 6000 });
    await page.click("#listen");
    if ((await state()) !== "false ") throw new Error(`stopped: ${await state()}`);
    // Reached by Tab from the screen, named and pressed as a button, its status a live region.
    await page.evaluate(() => document.getElementById("screen").focus());
    const tab = { key: "Tab", code: "Tab", windowsVirtualKeyCode: 9 };
    for (let i = 0; i < 4 && (await page.evaluate(() => document.activeElement.id)) !== "listen"; ++i) {
      await page.dispatchKey("keyDown", tab);
      await page.dispatchKey("keyUp", tab);
    }
    if ((await page.evaluate(() => document.activeElement.id)) !== "listen") throw new Error("Tab does not reach Listen");
    const { nodes } = await page.send("Accessibility.getFullAXTree");
    const node = nodes.find((n) => n.name?.value === "Listen");
    if (node?.role?.value !== "button" || !(node.properties ?? []).some((p) => p.name === "pressed"))
      throw new Error(`Listen in the accessibility tree: ${JSON.stringify(node)}`);
    if ((await page.$eval("#listen-status", (p) => p.getAttribute("role"))) !== "status")
      throw new Error("the status is no live region");
  },
  "Listen with no formula says so in the page's language and plays nothing": async () => {
    const cases = [["", "Kuuntele", "Yhtään funktiota ei ole määritelty."],
                   [ENGLISH, "Listen", "No formula has been defined."],
                   ["#lang=sv", "Lyssna", "Ingen formel har definierats."]];
    for (const [fragment, name, said] of cases) {
      const page = await newPage();
      await page.evaluateOnNewDocument(recordedSound);
      await page.goto(`${base}/${fragment}`);
      await waitForProgram(page);
      await page.click("#listen");
      const shown = await page.evaluate(() =>
        `${document.getElementById("listen").textContent} / ${document.getElementById("listen-status").textContent}`);
      if (shown !== `${name} / ${said}`) throw new Error(`'${fragment}': ${shown}`);
      if ((await page.evaluate(() => testSound.played.length)) !== 0) throw new Error("a sound played");
      await page.close();
    }
  },
  "the rows redrawn after each key and the blink's cell add up to the whole screen": async () => {
    const page = await openPage();
    let keys = "";
    for (const step of ["1sin(x)", "<Home><Ins>2*<Enter>", "2x^2/4<Enter>", "N", "<Esc>", "K<Esc>-3", "<Enter><Esc>3<Enter>",
                        "<Enter><Enter>", "3", "<BS><Esc>"]) {
      keys += step;
      await type(page, step);
      const want = snapshot(keys);
      // The dark phase of the blink shows within one period of it.
      let at = [];
      for (let tries = 0; tries < 60; ++tries) {
        at = differences(await drawnPixels(page), want);
        if (at.length === 0) break;
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      if (at.length > 0) throw new Error(`after ${keys}: ${at.length} pixels differ, first at (${at[0]})`);
    }
  },
  "the main screen": async () => {
    const page = await openPage();
    expectSame(await canvasPixels(page, true), snapshot(""), "main screen");
    const focused = await page.evaluate(() => document.activeElement.id);
    if (focused !== "screen") throw new Error(`focus on '${focused}', not on the canvas`);
  },
  "the page from the README's local server": async () => {
    const { child, address } = await startReadmeServer();
    try {
      const page = await newPage();
      await page.goto(`${address}/#keys=${encodeURIComponent("1x<Enter>")}`);
      await waitForProgram(page);
      expectSame(await canvasPixels(page), snapshot("1x<Enter>"), "main screen");
    } finally {
      child.kill();
    }
  },
  "a formula in overwrite mode, its underline cursor blinking": async () => {
    const keys = "1sin(x)";
    const page = await typedLikeSnapshot(keys);
    expectCursor(await canvasPixels(page, true), snapshot(keys), 18, 6, 12, 15);
  },
  "a formula in insert mode, its half-block cursor blinking": async () => {
    const keys = "1sin(x)<Home><Ins>2*<End>";
    const page = await typedLikeSnapshot(keys);
    expectCursor(await canvasPixels(page, true), snapshot(keys), 20, 6, 8, 15);
  },
  "ä, ö and word moves with Ctrl-Left and Ctrl-Right": () =>
    typedLikeSnapshot("1sin(x)+cos(x)<C-Left><C-Left>ä<C-Right>ö<Home><Del>"),
  "the graph of seven curves": () => typedLikeSnapshot(`${SEVEN}N`),
  "the graph gives the text screen back on a key": () => typedLikeSnapshot(`${SEVEN}N<Esc>`),
  "the coordinate dialog": () => typedLikeSnapshot("K<Esc>-10<Enter><Esc>10<Enter><Esc>-7"),
  "value calculation": () => typedLikeSnapshot("1x^2<Enter>L13<Enter>0.5<Enter>-2"),
  "a #keys= link is typed at load": async () => {
    const keys = `${SEVEN}K<Esc>-4<Enter><Esc>4<Enter><Esc>-3<Enter><Esc>3<Enter>N`;
    const page = await openPage(`#keys=${encodeURIComponent(keys)}`);
    expectSame(await canvasPixels(page), snapshot(keys), "graph of the link");
  },
  "the link re-creates the slots and the window": async () => {
    const keys = "1sin(x)/x<Enter>3x^2<Enter>K<Esc>-20<Enter><Esc>20<Enter><Esc>-0.5<Enter><Esc>1.2<Enter>";
    const page = await typedLikeSnapshot(keys);
    const href = await page.$eval("#link", (a) => a.href);
    if (!href.startsWith(`${base}/#keys=`)) throw new Error(`link ${href}`);
    const again = await newPage();
    await again.goto(href);
    await waitForProgram(again);
    expectSame(await canvasPixels(again), snapshot(keys), "main screen of the link");
    await type(again, "N");
    expectSame(await canvasPixels(again), snapshot(`${keys}N`), "graph of the link");
    const fresh = await (await openPage()).$eval("#link", (a) => a.href);
    if (fresh !== `${base}/`) throw new Error(`the link of a fresh start is ${fresh}`);
  },
  "a link asking for snapshots is refused with a note": async () => {
    const page = await openPage(`${ENGLISH}&keys=${encodeURIComponent("1x<Enter><snap /tmp/x.png>")}`);
    const note = await page.$eval("#notice", (p) => (p.hidden ? "" : p.textContent));
    if (!/snapshots/.test(note)) throw new Error(`note '${note}'`);
    expectSame(await canvasPixels(page), snapshot("", "en"), "screen after the refused link");
  },
  "a malformed link is refused with a note": async () => {
    const page = await openPage("#keys=1x<Nokey>");
    const note = await page.$eval("#notice", (p) => (p.hidden ? "" : p.textContent));
    if (!/Nokey/.test(note)) throw new Error(`note '${note}'`);
  },
  "a refused link stays in the address, its text and the place of its fault in the note": async () => {
    // [the link's script, the note's reason]
    const cases = [["1x<Nokey>", "unknown key name <Nokey> at character 3"],
                   ["1sin(x)<Enter>2x\u20ac<Enter>", "character without a code page 437 form at character 17"],
                   ["1x<Enter", "unclosed '<' at character 3"],
                   ["1x\u0007<Enter>", "it holds a control character (U+0007) at character 3"]];
    for (const [keys, reason] of cases) {
      const hash = `${ENGLISH}&keys=${encodeURIComponent(keys)}`;
      const page = await openPage(hash);
      const note = await noteOf(page);
      const shown = keys.replace(/\u0007/, "\\u0007");
      if (note !== `The link's keys were not typed: ${reason}. The link: ${shown}`) throw new Error(`note '${note}'`);
      if ((await page.evaluate(() => location.hash)) !== hash) throw new Error(`${keys}: the address lost the link`);
      // Once there is something to link, the address follows the program again.
      await type(page, "3x<Enter>");
      if ((await addressScript(page)) !== "3<Esc>x<Enter>") throw new Error(`${keys}: address ${await addressScript(page)}`);
      await page.close();
    }
  },
  "the keypad's decimal key types a point on a layout that gives it a comma": async () => {
    const page = await openPage();
    await type(page, "K<Esc>0");
    const comma = { key: ",", code: "NumpadDecimal", windowsVirtualKeyCode: 110, location: 3, isKeypad: true };
    await page.dispatchKey("keyDown", { ...comma, text: "," });
    await page.dispatchKey("keyUp", comma);
    await type(page, "5");
    expectSame(await canvasPixels(page), snapshot("K<Esc>0.5"), "the field after keypad 0 , 5");
    // The main keyboard's comma stays a comma.
    await type(page, ",");
    expectSame(await canvasPixels(page), snapshot("K<Esc>0.5,"), "the field after the main comma");
  },
  "the browser's own actions of the program's keys are suppressed": async () => {
    const page = await openPage();
    await page.evaluate(() => {
      window.prevented = [];
      window.addEventListener("keydown", (e) => window.prevented.push(`${e.key}:${e.defaultPrevented}`));
    });
    await type(page, "<F5><C-a><BS>");
    // Ctrl held down, then = pressed: keys with Ctrl held carry no text.
    const control = { key: "Control", code: "ControlLeft", windowsVirtualKeyCode: 17, location: 1 };
    const equal = { key: "=", code: "Equal", windowsVirtualKeyCode: 187, modifiers: 2 };
    await page.dispatchKey("rawKeyDown", { ...control, modifiers: 2 });
    await page.dispatchKey("rawKeyDown", equal);
    await page.dispatchKey("keyUp", equal);
    await page.dispatchKey("keyUp", { ...control, modifiers: 0 });
    const got = (await page.evaluate(() => window.prevented.join(" ")));
    // Ctrl-= (zoom) is the browser's: the program has no such key.
    const want = "F5:true a:true Backspace:true Control:false =:false";
    if (got !== want) throw new Error(`keydown events: ${got}`);
  },
  "a waiting page draws nothing but the cursor's blink": async () => {
    const page = await newPage();
    await page.evaluateOnNewDocument(() => {
      window.draws = 0;
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        window.draws += 1;
        return put.apply(this, args);
      };
    });
    await page.goto(`${base}/`);
    await waitForProgram(page);
    const drawsIn = async (ms) => {
      const before = await page.evaluate(() => window.draws);
      await new Promise((resolve) => setTimeout(resolve, ms));
      return (await page.evaluate(() => window.draws)) - before;
    };
    const idle = await drawsIn(1200);
    if (idle !== 0) throw new Error(`the main screen was drawn ${idle} times in 1.2 s of waiting`);
    await type(page, "1x");
    const blinking = await drawsIn(1200);
    if (blinking < 3 || blinking > 6) throw new Error(`the cursor blinked ${blinking} times in 1.2 s`);
  },
  "the page's PNG of the screen is the native --scale 2 snapshot, byte for byte": async () => {
    const page = await openPage();
    const picture = () => page.evaluate(() => {
      const at = Module._vertolan_picture_png(2);
      const bytes = Module.HEAPU8.slice(at, at + Module._vertolan_picture_png_size());
      let text = "";
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    });
    for (const keys of ["1sin(x)<Enter>2x^2/4<Enter>", "N"]) {
      await type(page, keys);
      const got = Buffer.from(await picture(), "base64");
      const want = snapshotFile(keys === "N" ? "1sin(x)<Enter>2x^2/4<Enter>N" : keys, ["--scale", "2"]);
      if (!got.equals(want)) throw new Error(`after ${keys}: ${got.length} bytes from the page, ${want.length} in the snapshot`);
    }
    const refused = await page.evaluate(() => [Module._vertolan_picture_png(9), Module._vertolan_picture_png_size()]);
    if (refused[0] !== 0 || refused[1] !== 0) throw new Error(`scale 9 gave ${refused}`);
  },
  "P ends the program; Start again starts with its formulas, Start empty without": async () => {
    const page = await openPage(ENGLISH);
    await type(page, "1x<Enter>P");
    const text = await page.$eval("#ended", (p) => (p.hidden ? "" : p.textContent));
    if (!/VERTOLAN has ended\./.test(text) || !/Start again/.test(text)) throw new Error(`end line '${text}'`);
    const blank = await canvasPixels(page);
    if (blank.rgba.some((v, i) => i % 4 !== 3 && v !== 0)) throw new Error("the screen is not cleared at the end");
    await page.click("#restart");
    await waitForProgram(page);
    expectSame(await canvasPixels(page), snapshot("1x<Enter>", "en"), "main screen after starting again");
    await type(page, "P");
    await page.click("#restart-empty");
    await waitForProgram(page);
    expectSame(await canvasPixels(page), snapshot("", "en"), "main screen after starting empty");
    if ((await addressScript(page)) !== "") throw new Error("the address of an empty start holds keys");
  },
  "a link ending in P starts again with its formulas": async () => {
    const page = await openPage(`#keys=${encodeURIComponent("1x<Enter>P")}`);
    await page.click("#restart");
    await waitForProgram(page);
    expectSame(await canvasPixels(page), snapshot("1x<Enter>"), "main screen after starting again");
  },
  "formulas typed, then a reload, give the same main screen": async () => {
    const keys = "1sin(x)<Enter>2x^2/4<Enter>K<Esc>-10<Enter><Enter><Enter><Enter>";
    const page = await typedLikeSnapshot(keys);
    await Promise.all([page.waitForNavigation(), page.send("Page.reload")]);
    await waitForProgram(page);
    expectSame(await canvasPixels(page), snapshot(keys), "main screen after the reload");
  },
  "a hash edited by hand, and back, are typed without loading the page again": async () => {
    const page = await openPage();
    await page.evaluate(() => { window.sameDocument = true; location.hash = "#keys=3x%5E3%3CEnter%3E"; });
    await page.waitForFunction(() => document.getElementById("text-copy").textContent.includes("x^3"), { timeout: 10000 });
    await waitForProgram(page);
    expectSame(await canvasPixels(page), snapshot("3x^3<Enter>"), "main screen of the edited hash");
    await page.evaluate(() => history.back());
    await page.waitForFunction(() => !document.getElementById("text-copy").textContent.includes("x^3"), { timeout: 10000 });
    await waitForProgram(page);
    expectSame(await canvasPixels(page), snapshot(""), "main screen after going back");
    if (!(await page.evaluate(() => window.sameDocument))) throw new Error("the page was loaded again");
  },
  "a link taken mid-edit keeps the edited slot's old text": async () => {
    const page = await openPage();
    await type(page, "1sin(x)<Enter>2cos(x)<Enter>1<End>+1");
    const script = await addressScript(page);
    if (script !== "1<Esc>sin(x)<Enter>2<Esc>cos(x)<Enter>") throw new Error(`address keys ${script}`);
    if ((await page.$eval("#link", (a) => a.href)) !== (await page.evaluate(() => location.href)))
      throw new Error("the link and the address differ");
  },
  "a window value of nine decimals comes back to the last digit": async () => {
    const keys = "K<Esc>.123456789<Enter><Enter><Enter><Enter>";
    const page = await openPage();
    await type(page, keys);
    const script = await addressScript(page);
    if (!script.includes("<Esc>.123456789<Enter>")) throw new Error(`address keys ${script}`);
    const again = await newPage();
    await again.goto(await page.evaluate(() => location.href));
    await waitForProgram(again);
    await type(again, "K");
    expectSame(await canvasPixels(again), snapshot(`${keys}K`), "coordinate dialog of the link");
  },
  "a screen reader's tree holds the screen, the answer and the graph": async () => {
    const page = await openPage();
    await type(page, "1x^2<Enter>");
    let tree = await accessibleTexts(page);
    if (!/x\^2/.test(tree.all)) throw new Error("no x^2 in the accessibility tree");
    await type(page, "L13<Enter>");
    tree = await accessibleTexts(page);
    if (!/f\(3\) = 9/.test(tree.live ?? "")) throw new Error(`live region '${tree.live}'`);
    const graphPage = await openPage(`#keys=${encodeURIComponent("1x^2<Enter>")}`);
    await type(graphPage, "N");
    const graph = await graphPage.$eval("#screen", (c) => `${c.getAttribute("role")}: ${c.getAttribute("aria-label")}`);
    // In the language of the text copy, as the canvas itself is marked.
    if (!graph.startsWith("img: Kuvaajat 1) x^2; x välillä -8 … 8, y välillä -6 … 6"))
      throw new Error(`graph canvas ${graph}`);
    const lang = await page.$eval("#text-copy", (d) => `${d.lang} ${d.children.length}`);
    if (lang !== "fi 25") throw new Error(`text copy ${lang}`);
    const canvasLang = await graphPage.$eval("#screen", (c) => c.lang);
    if (canvasLang !== "fi") throw new Error(`the canvas is marked '${canvasLang}'`);
  },
  "a screen reader hears each change once, never the row again": async () => {
    const page = await openPage();
    // Each change of the live region's text, as it was told.
    await page.evaluate(() => {
      window.told = [];
      const live = document.getElementById("announce");
      new MutationObserver(() => window.told.push(live.textContent.replace(/\u00a0/g, "").trim()))
        .observe(live, { childList: true, characterData: true, subtree: true });
    });
    // [keys, what is told after them]
    const steps = [["1", "1)"], ["s", "s"], ["i", "i"], ["i", "i"], ["<BS>", "poistettu i"], ["n", "n"],
                   ["<Left>", "n"], ["<Home>", "s"], ["<Ins>", "lisäystila"], ["<Ins>", "korvaustila"],
                   ["<End>(<Enter>", "Sulkuja liikaa auki. Paina jotain näppäintä."], ["<Esc>", "1) sin("],
                   ["<End><BS>", "poistettu ("], ["(x)<Enter>K", "Anna uusi X-minimi: -8"],
                   ["<Esc>-3<Enter>", "Koordinaatisto: X: -3.000 - ?  Y: ? - ?. Anna uusi X-maksimi: 8"],
                   ["<Enter><Enter><Enter>L1", "Anna x:n arvoksi tyhjä, kun haluat lopettaa. Funktio: sin(x). Anna x:n arvo:"],
                   ["0<Enter>", "f(0) = 0. Anna x:n arvo:"]];
    for (const [keys, want] of steps) {
      const before = await page.evaluate(() => window.told.length);
      await type(page, keys);
      // One announcement a key at most; the last, of the last key.
      const told = await page.evaluate((from) => window.told.slice(from), before);
      if (told.length > keyEvents(keys).length || told.at(-1) !== want)
        throw new Error(`after ${keys}: told ${JSON.stringify(told)}, not '${want}'`);
    }
  },
  "a link's replay tells only its last screen; after P the copy says the program has ended": async () => {
    let keys = SEVEN;
    while (keys.length < 60000) keys += "1<Esc>x<Enter>";
    const page = await newPage();
    await page.evaluateOnNewDocument(() => {
      window.told = [];
      new MutationObserver((records) => {
        if (records.some((r) => (r.target.id ?? r.target.parentNode?.id) === "announce"))
          window.told.push(document.getElementById("announce").textContent.trim());
      }).observe(document, { childList: true, characterData: true, subtree: true });
    });
    await page.goto(`${base}/#keys=${encodeURIComponent(`${keys}N`)}`);
    await waitForProgram(page);
    const told = await page.evaluate(() => window.told);
    if (told.length !== 1 || !told[0].startsWith("Kuvaajat 1) x, 2) 3*cos(x)"))
      throw new Error(`the replay told ${told.length}: ${JSON.stringify(told.slice(0, 3))}`);
    await type(page, "<Esc>P");
    const copy = await page.$eval("#text-copy", (d) => d.textContent.trim());
    const live = await page.$eval("#announce", (d) => d.textContent.trim());
    const focus = await page.evaluate(() => document.activeElement.id);
    if (copy !== "VERTOLAN on päättynyt." || live !== copy || focus !== "restart")
      throw new Error(`after P the copy says '${copy}', the live region '${live}', the focus is on '${focus}'`);
  },
  "the hidden typing field is exposed only where it is the way text comes in": async () => {
    const exposed = async (page) => (await accessibleTexts(page)).all.split("\n").includes("VERTOLANin näppäimet");
    if (await exposed(await openPage())) throw new Error("the typing field is exposed on a desktop");
    if (!(await exposed(await openDevice(PHONE)))) throw new Error("the typing field is not exposed on a phone");
  },
  "Tab and Shift-Tab leave the canvas": async () => {
    const page = await openPage();
    const tab = { key: "Tab", code: "Tab", windowsVirtualKeyCode: 9 };
    await page.dispatchKey("keyDown", tab);
    await page.dispatchKey("keyUp", tab);
    const forward = await page.evaluate(() => document.activeElement.id);
    if (forward !== "link") throw new Error(`Tab: focus on '${forward}'`);
    await page.dispatchKey("keyDown", { ...tab, modifiers: 8 });
    await page.dispatchKey("keyUp", { ...tab, modifiers: 8 });
    const back = await page.evaluate(() => document.activeElement.id);
    if (back !== "screen") throw new Error(`Shift-Tab: focus on '${back}'`);
  },
  "control characters in a link are refused, invisible ones shown escaped": async () => {
    const cases = [["1x\u0000<Enter>", /U\+0000/], ["1x<Enter>\u001b", /U\+001B/], ["1x<No\u202ekey>", /\\u202e/]];
    for (const [keys, want] of cases) {
      const page = await openPage(`#keys=${encodeURIComponent(keys)}`);
      const note = await noteOf(page);
      if (!want.test(note) || /[\u202e\u0000]/.test(note)) throw new Error(`${JSON.stringify(keys)}: note '${note}'`);
      expectSame(await canvasPixels(page), snapshot(""), "screen after the refused link");
    }
  },
  "a page from a file says that it needs a web server": async () => {
    const page = await newPage();
    await page.goto(`file://${pageDir}/index.html`);
    await page.waitForFunction(() => !document.getElementById("notice").hidden, { timeout: 10000 });
    const note = await noteOf(page);
    if (!/web server/.test(note) || !/http\.server/.test(note)) throw new Error(`note '${note}'`);
  },
  "a new version served is announced: a new version is ready": async () => {
    const copy = path.join(work, "page-copy");
    fs.cpSync(pageDir, copy, { recursive: true });
    const { child, address } = await startReadmeServer(copy);
    try {
      const page = await newPage();
      await page.goto(`${address}/${ENGLISH}`);
      await waitForProgram(page);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
      const update = () => page.$eval("#update", (p) => (p.hidden ? "" : p.textContent));
      if ((await update()) !== "") throw new Error("a first visit says that a new version is ready");
      const worker = path.join(copy, "sw.js");
      fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(/vertolan-[0-9a-f]+/, "vertolan-next"));
      // The server answers by modification time, to the second.
      const later = new Date(Date.now() + 60000);
      fs.utimesSync(worker, later, later);
      await Promise.all([page.waitForNavigation(), page.send("Page.reload")]);
      await page.waitForFunction(() => !document.getElementById("update").hidden, { timeout: 10000 });
      if (!/a new version is ready/i.test(await update())) throw new Error(`update note '${await update()}'`);
      // The old cache goes once the new worker has finished activating.
      await page.waitForFunction(async () => (await caches.keys()).join(" ") === "vertolan-next", { timeout: 10000 });
    } finally {
      child.kill();
    }
  },
  "the service worker serves a reload with the server stopped": async () => {
    const { child, address } = await startReadmeServer();
    let stopped = false;
    try {
      const page = await newPage();
      await page.goto(`${address}/`);
      await waitForProgram(page);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
      await type(page, "1x<Enter>");
      const gone = new Promise((resolve) => child.on("exit", resolve));
      child.kill();
      await gone;
      stopped = true;
      await Promise.all([page.waitForNavigation(), page.send("Page.reload")]);
      await waitForProgram(page);
      expectSame(await canvasPixels(page), snapshot("1x<Enter>"), "main screen served offline");
    } finally {
      if (!stopped) child.kill();
    }
  },
  "the language chosen on the page speaks in the screen and the page's texts, and travels in the link": async () => {
    const page = await openPage();
    const keys = "1x^2<Enter>";
    // The page's texts and labels, with the lang attributes of the page and of the screen's copy.
    const pageTexts = () => page.evaluate(() => ({
      texts: [...document.querySelectorAll("[data-text], #listen")].map((e) => e.textContent),
      labels: [...document.querySelectorAll("[data-label]")].map((e) => e.getAttribute("aria-label")),
      langs: ["html", "#screen", "#typing", "#text-copy", "#announce"].map((s) => document.querySelector(s).lang).join(" "),
      chosen: document.getElementById("language").value,
    }));
    const choose = async (lang) => {
      await page.evaluate((l) => {
        const select = document.getElementById("language");
        select.value = l;
        select.dispatchEvent(new Event("change"));
      }, lang);
      await page.waitForFunction(new Function(`return document.documentElement.lang === "${lang}"`), { timeout: 10000 });
      await page.waitForFunction(() => document.getElementById("text-copy").textContent.includes("x^2"), { timeout: 10000 });
      await waitForProgram(page);
    };
    const finnish = await pageTexts();
    if (finnish.langs !== "fi fi fi fi fi" || finnish.chosen !== "fi") throw new Error(`a fresh page: ${JSON.stringify(finnish)}`);
    await type(page, keys);
    const finnishLink = await page.evaluate(() => location.href);
    if (finnishLink !== `${base}/#keys=${encodeURIComponent("1<Esc>x^2<Enter>")}`) throw new Error(`Finnish link ${finnishLink}`);
    for (const lang of ["sv", "en"]) {
      await choose(lang);
      const shown = await pageTexts();
      if (shown.langs !== `${lang} ${lang} ${lang} ${lang} ${lang}` || shown.chosen !== lang)
        throw new Error(`${lang}: ${JSON.stringify(shown)}`);
      const untranslated = [...shown.texts, ...shown.labels].filter((t, i) => t === [...finnish.texts, ...finnish.labels][i]);
      if (untranslated.length > 0) throw new Error(`${lang}: still Finnish: ${untranslated.join(" | ")}`);
      const href = await page.evaluate(() => location.href);
      if (href !== `${base}/#lang=${lang}&keys=${encodeURIComponent("1<Esc>x^2<Enter>")}` ||
          (await page.$eval("#link", (a) => a.href)) !== href)
        throw new Error(`${lang}: the address ${href}`);
      expectSame(await canvasPixels(page), snapshot(keys, lang), `main screen in ${lang}`);
    }
    // A reload and a shared link keep the language; the graph is the same picture.
    await Promise.all([page.waitForNavigation(), page.send("Page.reload")]);
    await waitForProgram(page);
    expectSame(await canvasPixels(page), snapshot(keys, "en"), "main screen in English after a reload");
    const shared = await openPage(`#lang=sv&keys=${encodeURIComponent(keys + "N")}`);
    expectSame(await canvasPixels(shared), snapshot(keys + "N", "fi"), "the graph of a Swedish link");
    const label = await shared.$eval("#screen", (c) => c.getAttribute("aria-label"));
    if (!label.startsWith("Grafer för 1) x^2; x från -8 till 8")) throw new Error(`the graph's label in Swedish: ${label}`);
    await type(shared, "<Esc>");
    expectSame(await canvasPixels(shared), snapshot(keys, "sv"), "back from the graph in Swedish");
    // Back to Finnish: the link is the Finnish one of before.
    await choose("fi");
    if ((await page.evaluate(() => location.href)) !== finnishLink) throw new Error("the Finnish link changed");
    expectSame(await canvasPixels(page), snapshot(keys, "fi"), "main screen in Finnish again");
  },
  "a link's keys do the same in every language": async () => {
    const keys = "1sin(x)<Enter>k<Esc>-4<Enter><Esc>4<Enter><Enter><Enter>2x/2<Enter>n";
    const graph = snapshot(keys, "fi");
    for (const lang of ["fi", "en", "sv"]) {
      const page = await openPage(`${lang === "fi" ? "#" : `#lang=${lang}&`}keys=${encodeURIComponent(keys)}`);
      expectSame(await canvasPixels(page), graph, `the graph in ${lang}`);
      const script = await addressScript(page);
      if (script !== "1<Esc>sin(x)<Enter>2<Esc>x/2<Enter>K<Esc>-4<Enter><Esc>4<Enter><Esc>-6<Enter><Esc>6<Enter>")
        throw new Error(`${lang}: the address's keys ${script}`);
      await page.close();
    }
  },
};

// ---------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------

function pageSize() {
  const bytes = ["vertolan.js", "vertolan.wasm"].map((f) => fs.statSync(path.join(pageDir, f)).size);
  return bytes[0] + bytes[1];
}

before(async () => {
  server = await startServer(pageDir);
  base = `http://127.0.0.1:${server.address().port}`;
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
                "--window-size=1400,1000"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await launch({ executablePath: chromium, args, userDataDir: path.join(work, "profile") });
});

afterEach(async () => {
  for (const p of browser.pages()) await p.close();
});

after(async () => {
  if (browser) await browser.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
  const times = firstShown.sort((a, b) => a - b);
  if (times.length > 0)
    console.log(`first screen shown after ${times[0].toFixed(0)} to ${times[times.length - 1].toFixed(0)} ms, ` +
                `median ${times[times.length >> 1].toFixed(0)} ms (${times.length} loads)`);
});

test("the page is under 400 KB", () => {
  const size = pageSize();
  console.log(`page: vertolan.js + vertolan.wasm = ${size} bytes`);
  if (size >= 400 * 1024) throw new Error(`the page is ${size} bytes`);
});

for (const [name, run] of Object.entries(cases)) test(name, run);
