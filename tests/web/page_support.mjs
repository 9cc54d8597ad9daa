// What the page tests share, in chromium and in firefox: the static server,
// key scripts as keys, the native program's snapshots, the blink held at a
// phase, and pictures compared pixel for pixel.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { decodePng } from "./png.mjs";

export const SEVEN = "1sin(x)<Enter>23*cos(x)<Enter>3x^2/4-3<Enter>4x/2<Enter>5e^(x/4)-2<Enter>62*sin(2*x)<Enter>74/x<Enter>";

// ---------------------------------------------------------------------------
// The static server, on a free port of 127.0.0.1
// ---------------------------------------------------------------------------

const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm" };

export function startServer(pageDir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/$/, "/index.html");
    const file = path.join(pageDir, path.normalize(name));
    if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] ?? "application/octet-stream" });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// ---------------------------------------------------------------------------
// Keys and snapshots
// ---------------------------------------------------------------------------

// A key script as its keys: { name } for <name>, { text } for a character.
export function keyTokens(script) {
  const tokens = [];
  for (let i = 0; i < script.length;) {
    if (script[i] === "<") {
      const close = script.indexOf(">", i);
      tokens.push({ name: script.slice(i + 1, close) });
      i = close + 1;
    } else {
      const c = String.fromCodePoint(script.codePointAt(i));
      tokens.push({ text: c });
      i += c.length;
    }
  }
  return tokens;
}

// The native program's snapshots, made in folder work: snapshotFile(script,
// options, extension) the bytes of the snapshot after script (a .png unless
// extension names another kind), snapshot(script) the .png's RGBA.
export function snapshots(vertolan, work) {
  const snapshotFile = (script, options = [], extension = "png") => {
    const file = path.join(work, `snap-${fs.readdirSync(work).length}.${extension}`);
    // A long script goes through a file: an argument is bounded.
    const keys = `${file}.keys`;
    fs.writeFileSync(keys, `${script}<snap ${file}>`);
    try {
      execFileSync(vertolan, [...options, "--keys-file", keys], { stdio: ["ignore", "ignore", "pipe"] });
    } catch (error) {
      if (error.status !== 3) throw error;  // 3: the script was used up, as meant
    }
    return fs.readFileSync(file);
  };
  // In language, as --lang gives it.
  const snapshot = (script, language = "fi") => decodePng(snapshotFile(script, ["--lang", language]));
  return { snapshotFile, snapshot };
}

// ---------------------------------------------------------------------------
// The page's pictures
// ---------------------------------------------------------------------------

// Run in every document before the page's own scripts: the blink's timers
// (setInterval: the page starts each with the lit phase, and each tick turns
// the phase) can be held at one phase, window.testBlink.hold(lit), or let go
// again, hold(null).
export function holdableBlink() {
  const setRepeating = window.setInterval.bind(window), clearRepeating = window.clearInterval.bind(window);
  const timers = new Map();  // id -> { tick, ticks }
  let held = null;
  window.setInterval = (fn, ms, ...args) => {
    const timer = { tick: () => fn(...args), ticks: 0 };
    const id = setRepeating(() => {
      if (held !== null) return;
      timer.ticks += 1;
      timer.tick();
    }, ms);
    timers.set(id, timer);
    return id;
  };
  window.clearInterval = (id) => {
    timers.delete(id);
    clearRepeating(id);
  };
  window.testBlink = {
    hold(lit) {
      held = lit;
      if (lit === null) return;
      for (const timer of timers.values())
        if ((timer.ticks % 2 === 0) !== lit) {
          timer.ticks += 1;
          timer.tick();
        }
    },
  };
}


// Run in the page: the canvas matching selector in one blink phase (lit:
// cursor and blinking characters shown), its RGBA as base64.
export function canvasReadout(lit, selector) {
  testBlink.hold(lit);
  const canvas = document.querySelector(selector);
  const bytes = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return { width: canvas.width, height: canvas.height, data: btoa(text) };
}

// The pixels at which two pictures differ, as [x, y].
export function differences(got, want) {
  if (got.width !== want.width || got.height !== want.height)
    throw new Error(`canvas ${got.width} x ${got.height}, snapshot ${want.width} x ${want.height}`);
  const at = [];
  for (let i = 0; i < got.rgba.length; i += 4)
    if (got.rgba.readUInt32BE(i) !== want.rgba.readUInt32BE(i)) at.push([(i / 4) % got.width, Math.floor(i / 4 / got.width)]);
  return at;
}

export function expectSame(got, want, what) {
  const at = differences(got, want);
  if (at.length > 0)
    throw new Error(`${what}: ${at.length} pixels differ, first at ${at.slice(0, 5).map((p) => `(${p})`).join(" ")}`);
}

// ---------------------------------------------------------------------------
// The page's layout
// ---------------------------------------------------------------------------

// The boxes (CSS px) of the picture's frame and canvas, the viewport, and
// every control and text of the panel that shows, as much of it as the
// panel's scrolling leaves in view.
export function pageBoxes(page) {
  return page.evaluate(() => {
    const box = (e) => e.getBoundingClientRect().toJSON();
    const panel = document.getElementById("panel"), clip = box(panel);
    const parts = [...panel.querySelectorAll("*")].filter((e) => e.getClientRects().length > 0 && e.closest("[hidden]") === null)
      .map((e) => ({ name: e.id || e.tagName + " " + e.textContent.trim().slice(0, 20), ...box(e) }))
      .map((b) => ({ ...b, left: Math.max(b.left, clip.left), right: Math.min(b.right, clip.right),
                     top: Math.max(b.top, clip.top), bottom: Math.min(b.bottom, clip.bottom) }))
      .filter((b) => b.right > b.left && b.bottom > b.top);
    return { frame: box(document.getElementById("frame")), canvas: box(document.getElementById("screen")),
             view: { width: window.innerWidth, height: window.innerHeight }, parts: [{ name: "panel", ...clip }, ...parts] };
  });
}

// The whole picture in the viewport, and no part of the panel over it.
export function expectClear(boxes, where) {
  const { frame, canvas, view, parts } = boxes;
  const inside = (b, outer) => b.left >= outer.left - 0.01 && b.top >= outer.top - 0.01 &&
    b.right <= outer.right + 0.01 && b.bottom <= outer.bottom + 0.01;
  if (!inside(frame, { left: 0, top: 0, right: view.width, bottom: view.height }))
    throw new Error(`${where}: the picture ${JSON.stringify(frame)} is not all in the ${view.width} x ${view.height} view`);
  if (!inside(canvas, frame)) throw new Error(`${where}: the canvas ${JSON.stringify(canvas)} leaves the frame`);
  const tolerance = 0.01;  // of the layout's rounding to 1/64 px
  const over = parts.filter((b) => b.left < frame.right - tolerance && b.right > frame.left + tolerance &&
                                  b.top < frame.bottom - tolerance && b.bottom > frame.top + tolerance);
  if (over.length > 0)
    throw new Error(`${where}: over the picture ${JSON.stringify(frame)}: ${over.slice(0, 3).map((b) => `${b.name} ${JSON.stringify(b)}`).join("; ")}`);
}
