// Where the picture and the panel go: the picture at a scale that keeps each
// of its pixels a whole square of device pixels, the panel under it or beside
// it, placed in whole device pixels so that nothing widens the page.
const SCREEN_WIDTH = 640, SCREEN_HEIGHT = 480;
const SIDE_MIN_WIDTH = 200;  // CSS px a panel beside the picture needs
const SIDE_MAX_WIDTH = 360;

const canvas = document.getElementById("screen");
const frame = document.getElementById("frame");
const panel = document.getElementById("panel");
const typing = document.getElementById("typing");
const keybar = document.getElementById("keybar");
const guide = document.getElementById("guide");
const guideEditing = document.getElementById("guide-editing");
let touch = false;        // a touch screen: the key bar and the soft keyboard
let guideChosen = false;  // the user has folded or unfolded the editing keys

export function isTouch() {
  return touch;
}

// A touch screen shows the key bar; a phone folds the guide behind one button.
export function becomeTouch() {
  if (touch) return;
  touch = true;
  keybar.hidden = false;
  if (Math.min(window.innerWidth, window.innerHeight) < 600) {
    guide.classList.add("foldable");
    guide.open = false;
  }
  layout();
}

// The picture's size in device pixels: the largest whole factor that fits
// the viewport; on a dense screen where that leaves much of it empty, the
// nearest-neighbour scale that fills the width or the height.
function pictureScale(deviceWidth, deviceHeight, ratio) {
  const factor = Math.max(1, Math.min(Math.floor(deviceWidth / SCREEN_WIDTH), Math.floor(deviceHeight / SCREEN_HEIGHT)));
  const fills = SCREEN_WIDTH * factor >= 0.75 * deviceWidth || SCREEN_HEIGHT * factor >= 0.75 * deviceHeight;
  if (ratio < 2 || fills) return factor;
  return Math.min(deviceWidth / SCREEN_WIDTH, deviceHeight / SCREEN_HEIGHT);
}

// The smallest number of device pixels that is a whole number of the
// layout's units (1/64 CSS px): 5 at a ratio of 1.25, 3 at 3.
function deviceStep(ratio) {
  for (let step = 1; step <= 64; ++step) {
    const units = step * 64 / ratio;
    if (Math.abs(units - Math.round(units)) < 1e-6) return step;
  }
  return 1;
}

// A length of device pixels in CSS px, rounded down to the layout's units
// where it falls between them (1280 device pixels at a ratio of 3).
function cssLength(device, ratio) {
  return Math.floor(device / ratio * 64 + 1e-6) / 64 + "px";
}

// Places a box at whole device pixels that the layout holds exactly, so
// every picture pixel stays a square of them.
function place(element, x, y, width, height, ratio) {
  const step = deviceStep(ratio);
  x = Math.floor(x / step) * step;
  y = Math.floor(y / step) * step;
  element.style.left = x / ratio + "px";
  element.style.top = y / ratio + "px";
  element.style.width = cssLength(width, ratio);
  if (height !== null) element.style.height = cssLength(height, ratio);
}

// The panel's height in device pixels at a width in CSS px.
function panelHeight(width, ratio) {
  panel.style.width = width + "px";
  return Math.ceil(panel.offsetHeight * ratio);
}

// Where the frame (frameWidth x frameHeight device pixels) and the panel
// go: the panel under the frame, or else beside it; null when neither
// leaves the panel room.
function placePanel(viewWidth, viewHeight, frameWidth, frameHeight, ratio) {
  const cssWidth = viewWidth / ratio, under = panelHeight(cssWidth, ratio);
  if (frameHeight + under <= viewHeight) {
    // At the top on a touch screen, clear of the soft keyboard that rises from below.
    const top = touch ? 0 : Math.floor((viewHeight - frameHeight - under) / 2);
    return { frameX: Math.floor((viewWidth - frameWidth) / 2), frameY: top,
             panel: [0, top + frameHeight, viewWidth] };
  }
  const side = Math.min(SIDE_MAX_WIDTH, Math.floor((viewWidth - frameWidth) / ratio) - 8);
  if (side >= SIDE_MIN_WIDTH) {
    const sideHeight = panelHeight(side, ratio), sideWidth = Math.ceil(side * ratio);
    if (sideHeight <= viewHeight) {
      const left = Math.floor((viewWidth - frameWidth - sideWidth) / 2);
      return { frameX: left, frameY: Math.floor((viewHeight - frameHeight) / 2),
               panel: [left + frameWidth, Math.floor((viewHeight - sideHeight) / 2), sideWidth] };
    }
  }
  return null;
}

export function layout() {
  const ratio = window.devicePixelRatio || 1;
  const viewWidth = Math.floor(document.documentElement.clientWidth * ratio);
  const viewHeight = Math.floor(window.innerHeight * ratio);
  const scale = pictureScale(viewWidth, viewHeight, ratio);
  const frameWidth = Math.floor(SCREEN_WIDTH * scale), frameHeight = Math.floor(SCREEN_HEIGHT * scale);
  const canvasWidth = Math.floor(canvas.width * scale), canvasHeight = Math.floor(canvas.height * scale);
  panel.classList.remove("over");
  if (!guideChosen) guideEditing.open = true;
  let spot = placePanel(viewWidth, viewHeight, frameWidth, frameHeight, ratio);
  if (spot === null && !guideChosen && guideEditing.open) {
    guideEditing.open = false;  // a line less, so that the rest may fit
    spot = placePanel(viewWidth, viewHeight, frameWidth, frameHeight, ratio);
  }
  if (spot === null) {  // over the picture's lower edge, which the text screen leaves black
    const height = panelHeight(viewWidth / ratio, ratio);
    spot = { frameX: Math.floor((viewWidth - frameWidth) / 2), frameY: Math.floor((viewHeight - frameHeight) / 2),
             panel: [0, Math.max(0, viewHeight - height), viewWidth] };
    panel.classList.add("over");
  }
  place(frame, spot.frameX, spot.frameY, frameWidth, frameHeight, ratio);
  place(canvas, Math.floor((frameWidth - canvasWidth) / 2), Math.floor((frameHeight - canvasHeight) / 2),
        canvas.width * ratio, canvas.height * ratio, ratio);
  // Scaled as a whole rather than laid out at its size, which the layout's
  // units cannot always hold (1280 device pixels at a ratio of 3).
  canvas.style.transform = `scale(${canvasWidth / canvas.width / ratio}, ${canvasHeight / canvas.height / ratio})`;
  place(panel, spot.panel[0], spot.panel[1], spot.panel[2], null, ratio);
  typing.style.left = frame.style.left;
  typing.style.top = frame.style.top;
}

guideEditing.querySelector("summary").addEventListener("click", () => { guideChosen = true; });
window.addEventListener("resize", layout);
