// Where the picture and the panel go. They share the room the browser shows
// (the visual viewport: less when a soft keyboard is up): the panel beside the
// picture where that leaves the picture more room, under it otherwise, never
// over it. The picture takes the largest whole factor of device pixels that
// fills most of its room, each picture pixel a square of them; otherwise it
// is drawn sharp at the next whole factor and scaled smoothly to the room.
import { say } from "./language.js";
import { setSharpFactor } from "./picture.js";

const FRAME_WIDTH = 640, FRAME_HEIGHT = 480;  // the picture's shape: 640 x 480 (the text screen's 400 rows centred)
const WHOLE_FILL = 0.85;     // a whole factor that fills this much of the room's limiting side is taken
const SIDE_MIN_WIDTH = 200;  // CSS px a panel beside the picture needs
const SIDE_MAX_WIDTH = 360;

const root = document.documentElement;
const canvas = document.getElementById("screen");
const sharp = document.getElementById("sharp");
const frame = document.getElementById("frame");
const panel = document.getElementById("panel");
const typing = document.getElementById("typing");
const keys = document.getElementById("keys");
const keybar = document.getElementById("keybar");
const keysFold = document.getElementById("keys-fold");
const guide = document.getElementById("guide");
const guideBody = [...guide.children].filter((child) => child.tagName !== "SUMMARY");
let touch = false;        // a touch screen: the key bar and the soft keyboard

export function isTouch() {
  return touch;
}

// A touch screen shows the key bar and the typing field; a phone folds the guide.
export function becomeTouch() {
  if (touch) return;
  touch = true;
  root.classList.add("touch");
  keys.hidden = false;
  typing.hidden = false;
  if (Math.min(window.innerWidth, window.innerHeight) < 600) guide.open = false;
  layout();
}

// The picture's scale in device pixels for a room of roomWidth x roomHeight
// device pixels, and whether it is a whole factor.
export function pictureScale(roomWidth, roomHeight) {
  const fit = Math.min(roomWidth / FRAME_WIDTH, roomHeight / FRAME_HEIGHT);
  const whole = Math.floor(fit);
  if (whole >= 1 && whole >= WHOLE_FILL * fit) return { scale: whole, whole: true };
  return { scale: Math.max(fit, 1 / 64), whole: false };
}

// The room the browser shows, in CSS px of the page.
function viewRoom() {
  const view = window.visualViewport;
  // A pinch zoom shrinks the visual viewport too: the layout then holds.
  if (view && Math.abs(view.scale - 1) < 0.01)
    return { left: view.offsetLeft, top: view.offsetTop, width: view.width, height: view.height };
  return { left: 0, top: 0, width: root.clientWidth, height: window.innerHeight };
}

// The panel's height in CSS px at a width, the guide's text left out: it
// scrolls within the panel where the room is short.
function panelHeight(width) {
  panel.style.width = width + "px";
  panel.style.height = "auto";
  for (const part of guideBody) part.style.display = "none";
  const height = panel.offsetHeight;
  for (const part of guideBody) part.style.display = "";
  return height;
}

// The panel's full height at a width, the guide's text included.
function fullPanelHeight(width) {
  panel.style.width = width + "px";
  panel.style.height = "auto";
  return panel.offsetHeight;
}

// The two ways to share the room: each with the picture's scale and the
// frame's size in device pixels.
function arrangements(room, ratio) {
  const deviceWidth = Math.floor(room.width * ratio), deviceHeight = Math.floor(room.height * ratio);
  const under = Math.ceil(panelHeight(room.width) * ratio);
  const side = Math.ceil(SIDE_MIN_WIDTH * ratio);
  return [
    { beside: false, ...pictureScale(deviceWidth, Math.max(0, deviceHeight - under)) },
    { beside: true, ...pictureScale(Math.max(0, deviceWidth - side), deviceHeight) },
  ];
}

// A length in device pixels as CSS px that the layout holds (its units are
// 1/64 CSS px), rounded down.
function cssLength(device, ratio) {
  return Math.floor(device / ratio * 64 + 1e-6) / 64;
}

// The smallest number of device pixels that is a whole number of the
// layout's units: 5 at a ratio of 1.25, 3 at 3.
function deviceStep(ratio) {
  for (let step = 1; step <= 64; ++step) {
    const units = step * 64 / ratio;
    if (Math.abs(units - Math.round(units)) < 1e-6) return step;
  }
  return 1;
}

// Places a box at device pixel x, y, rounded (down unless told) to whole
// ones that the layout holds exactly, so every picture pixel stays a square
// of them; returns where it went.
function place(element, x, y, ratio, roundX = Math.floor, roundY = roundX) {
  const step = deviceStep(ratio);
  // Within a rounding error of a whole step is that step.
  const snap = (v, round) => round(v / step + (round === Math.ceil ? -1e-6 : 1e-6)) * step;
  const at = { x: snap(x, roundX), y: snap(y, roundY) };
  element.style.left = at.x / ratio + "px";
  element.style.top = at.y / ratio + "px";
  return at;
}

// The canvases inside the frame: the picture centred, at its scale; in a
// sharp scale, the copy at the next whole factor over it, scaled down.
function placeCanvases(frameWidth, frameHeight, choice, ratio) {
  const width = Math.floor(canvas.width * choice.scale), height = Math.floor(canvas.height * choice.scale);
  const x = Math.floor((frameWidth - width) / 2), y = Math.floor((frameHeight - height) / 2);
  for (const c of [canvas, sharp]) {
    place(c, x, y, ratio);
    c.style.width = canvas.width + "px";
    c.style.height = canvas.height + "px";
  }
  // Scaled as a whole rather than laid out at its size, which the layout's
  // units cannot always hold (1280 device pixels at a ratio of 3).
  canvas.style.transform = `scale(${width / canvas.width / ratio}, ${height / canvas.height / ratio})`;
  const factor = choice.whole ? null : Math.max(1, Math.ceil(choice.scale - 1e-9));
  setSharpFactor(factor);
  if (factor !== null) {
    sharp.style.width = sharp.width + "px";
    sharp.style.height = sharp.height + "px";
    sharp.style.transform = `scale(${width / sharp.width / ratio}, ${height / sharp.height / ratio})`;
  }
}

export function layout() {
  const ratio = window.devicePixelRatio || 1;
  const room = viewRoom();
  const [under, beside] = arrangements(room, ratio);
  const choice = beside.scale > under.scale ? beside : under;
  const frameWidth = Math.floor(FRAME_WIDTH * choice.scale), frameHeight = Math.floor(FRAME_HEIGHT * choice.scale);
  const roomWidth = Math.floor(room.width * ratio), roomHeight = Math.floor(room.height * ratio);
  const originX = room.left * ratio, originY = room.top * ratio;
  let frameX, frameY, panelWidth, panelHeight;
  if (choice.beside) {
    panelWidth = Math.min(SIDE_MAX_WIDTH, Math.max(SIDE_MIN_WIDTH, cssLength(roomWidth - frameWidth, ratio)));
    panelHeight = Math.min(fullPanelHeight(panelWidth) * ratio, roomHeight);
    frameX = Math.floor((roomWidth - frameWidth - panelWidth * ratio) / 2);
    frameY = Math.floor((roomHeight - frameHeight) / 2);
  } else {
    panelWidth = room.width;
    panelHeight = Math.min(fullPanelHeight(panelWidth) * ratio, roomHeight - frameHeight);
    frameX = Math.floor((roomWidth - frameWidth) / 2);
    // At the top on a touch screen, clear of the soft keyboard that rises from below.
    frameY = touch ? 0 : Math.floor((roomHeight - frameHeight - panelHeight) / 2);
  }
  panel.classList.toggle("beside", choice.beside);
  const placed = place(frame, originX + frameX, originY + frameY, ratio);
  frame.style.width = cssLength(frameWidth, ratio) + "px";
  frame.style.height = cssLength(frameHeight, ratio) + "px";
  placeCanvases(frameWidth, frameHeight, choice, ratio);
  // Beside or under the frame as placed, rounded away from it.
  if (choice.beside)
    place(panel, placed.x + frameWidth, originY + Math.max(0, Math.min(frameY, roomHeight - panelHeight)), ratio,
          Math.ceil, Math.floor);
  else place(panel, originX, placed.y + frameHeight, ratio, Math.floor, Math.ceil);
  panel.style.width = panelWidth + "px";
  panel.style.height = cssLength(Math.floor(panelHeight), ratio) + "px";
  typing.style.left = frame.style.left;
  typing.style.top = frame.style.top;
}

// The key bar folds to its one button, which unfolds it.
function foldKeys(folded) {
  keybar.classList.toggle("folded", folded);
  keysFold.setAttribute("aria-expanded", String(!folded));
  keysFold.textContent = say(folded ? "showKeys" : "hideKeys");
  layout();
}
keysFold.addEventListener("click", () => foldKeys(!keybar.classList.contains("folded")));

// What shows in the panel changes its height: a note, the end, the guide
// folded or unfolded, a control added.
new MutationObserver(layout).observe(panel, { subtree: true, childList: true, characterData: true,
                                              attributes: true, attributeFilter: ["hidden", "open"] });
window.addEventListener("resize", layout);
window.visualViewport?.addEventListener("resize", layout);
window.visualViewport?.addEventListener("scroll", layout);
