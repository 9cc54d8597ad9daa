// The page's main paths in Firefox (Debian's firefox-esr, headless, driven by
// WebDriver BiDi): loaded, typed at, the graph, the coordinate window, value
// calculation, a link and a reload, each screen compared pixel for pixel with
// the native program's snapshot of the same keys.
//
//   node [--test-name-pattern=REGEXP] firefox_test.mjs --page DIR --vertolan BINARY [--firefox PATH]
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, afterEach, before, test } from "node:test";
import { parseArgs } from "node:util";
import { BIDI_KEYS, launchFirefox } from "./bidi.mjs";
import { SEVEN, canvasReadout, expectClear, expectSame, holdableBlink, keyTokens, pageBoxes, snapshots, startServer }
  from "./page_support.mjs";

const { values: options } = parseArgs({
  options: { page: { type: "string" }, vertolan: { type: "string" }, firefox: { type: "string" } },
  strict: false,
});
if (!options.page || !options.vertolan)
  throw new Error("usage: firefox_test.mjs --page DIR --vertolan BINARY [--firefox PATH]");
const pageDir = path.resolve(options.page);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "vertolan-firefox-"));
const { snapshot } = snapshots(path.resolve(options.vertolan), work);

let browser, server, base;
const opened = [];

async function openPage(fragment = "") {
  const page = await browser.newPage();
  opened.push(page);
  await page.addPreloadScript(holdableBlink);
  await page.goto(`${base}/${fragment}`);
  await waitForProgram(page);
  return page;
}

// Until the program waits for a key with none queued, or has ended.
function waitForProgram(page) {
  return page.waitForFunction(() => window.vertolanPage &&
    (vertolanPage.waiting || !document.getElementById("ended").hidden), { timeout: 20000 });
}

async function type(page, script) {
  const values = keyTokens(script).map(({ name, text }) => {
    if (text !== undefined) return text;
    if (BIDI_KEYS[name] === undefined) throw new Error(`no key value for <${name}>`);
    return BIDI_KEYS[name];
  });
  // A key at a time, as a user types: each waits for the program.
  for (const value of values) {
    await page.typeKeys([value]);
    await waitForProgram(page);
  }
}

async function canvasPixels(page, lit = false) {
  const { width, height, data } = await page.evaluate(canvasReadout, lit, "#screen");
  return { width, height, rgba: Buffer.from(data, "base64") };
}

async function typedLikeSnapshot(keys) {
  const page = await openPage();
  await type(page, keys);
  expectSame(await canvasPixels(page), snapshot(keys), keys);
  return page;
}

before(async () => {
  server = await startServer(pageDir);
  base = `http://127.0.0.1:${server.address().port}`;
  browser = await launchFirefox({ executablePath: options.firefox ?? "/usr/bin/firefox-esr",
                                  profileDir: path.join(work, "profile") });
});

afterEach(async () => {
  for (const page of opened.splice(0)) await page.close().catch(() => {});
});

after(async () => {
  if (browser) await browser.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

test("the main screen at load, the keys on the canvas", async () => {
  const page = await openPage();
  expectSame(await canvasPixels(page, true), snapshot(""), "main screen");
  const focused = await page.evaluate(() => document.activeElement.id);
  if (focused !== "screen") throw new Error(`focus on '${focused}', not on the canvas`);
});

test("formulas typed, with the cursor blinking in the field", async () => {
  const keys = "1sin(x)+cos(x)<Left><Left>ä<Home><Del>";
  const page = await typedLikeSnapshot(keys);
  const lit = await canvasPixels(page, true), dark = await canvasPixels(page, false);
  if (lit.rgba.equals(dark.rgba)) throw new Error("the field's cursor does not blink");
});

test("N shows the graph of seven curves, a key the text screen again", async () => {
  const page = await typedLikeSnapshot(`${SEVEN}N`);
  await type(page, "<Esc>");
  expectSame(await canvasPixels(page), snapshot(`${SEVEN}N<Esc>`), "after the graph");
});

test("K changes the window", () => typedLikeSnapshot("K<Esc>-10<Enter><Esc>10<Enter><Esc>-7"));

test("L computes values", () => typedLikeSnapshot("1x^2<Enter>L13<Enter>0.5<Enter>-2"));

test("a link is typed at load, and the address holds the link of what is typed", async () => {
  const keys = `${SEVEN}K<Esc>-4<Enter><Esc>4<Enter><Esc>-3<Enter><Esc>3<Enter>N`;
  const page = await openPage(`#keys=${encodeURIComponent(keys)}`);
  expectSame(await canvasPixels(page), snapshot(keys), "graph of the link");
  const fresh = await openPage();
  await type(fresh, "1x^2<Enter>");
  const script = await fresh.evaluate(() => decodeURIComponent(location.hash.slice(6)));
  if (script !== "1<Esc>x^2<Enter>") throw new Error(`address keys ${script}`);
});

test("formulas typed, then a reload, give the same main screen", async () => {
  const keys = "1sin(x)<Enter>2x^2/4<Enter>K<Esc>-10<Enter><Enter><Enter><Enter>";
  const page = await typedLikeSnapshot(keys);
  await page.reload();
  await waitForProgram(page);
  expectSame(await canvasPixels(page), snapshot(keys), "main screen after the reload");
});

test("the picture is whole, at its scale, and clear of the controls at a phone's, a desktop's and a 1080p size", async () => {
  // [width, height, devicePixelRatio, picture width in device pixels]
  const sizes = [[667, 375, 2, 934], [1280, 1024, 1, null], [1920, 950, 1, 1266]];
  for (const [width, height, devicePixelRatio, pictureWidth] of sizes)
    for (const keys of ["", "1x^2<Enter>L13<Enter>", "1sin(x)<Enter>N"]) {
      const page = await browser.newPage();
      opened.push(page);
      await page.setViewport(width, height, devicePixelRatio);
      await page.addPreloadScript(holdableBlink);
      await page.goto(`${base}/#keys=${encodeURIComponent(keys)}`);
      await waitForProgram(page);
      const boxes = await pageBoxes(page);
      expectClear(boxes, `${width} x ${height} after ${keys}`);
      const got = Math.round(boxes.frame.width * devicePixelRatio);
      if (pictureWidth !== null && got !== pictureWidth)
        throw new Error(`${width} x ${height}: the picture is ${got} device pixels wide, not ${pictureWidth}`);
    }
});
