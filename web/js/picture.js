// The canvas: the program's picture in its two blink phases (the cursor and
// the blinking characters lit, then dark), redrawn where it changed, and the
// blink, which redraws only the cells that blink.
import { layout } from "./layout.js";

const BLINK_HALF_PERIOD_MS = 267;  // about 16 frames of a 60 Hz screen

const canvas = document.getElementById("screen");
const context = canvas.getContext("2d", { alpha: false });
let phases = null;     // [lit, dark] ImageData of the picture showing
let blinkBox = null;   // [x, y, width, height] where the two phases differ, or null
let litShown = true;
let blinkTimer = null;

function drawBlink(lit) {
  litShown = lit;
  context.putImageData(phases[lit ? 0 : 1], 0, 0, blinkBox[0], blinkBox[1], blinkBox[2], blinkBox[3]);
}

export function stopBlinking() {
  if (blinkTimer !== null) clearInterval(blinkTimer);
  blinkTimer = null;
}

// Blinking needs a redraw twice a period; a screen without a cursor and
// without blinking characters is drawn once and costs nothing while it waits.
function startBlinking() {
  stopBlinking();
  if (blinkBox !== null) blinkTimer = setInterval(() => drawBlink(!litShown), BLINK_HALF_PERIOD_MS);
}

// Rows first..first + count - 1 of both phases have changed (lit and dark
// hold them); the rest stays as shown. The lit phase is drawn where it
// changed and where the last blink may have left the dark one.
export function showPhases(lit, dark, width, height, first, count, blink) {
  if (canvas.width !== width || canvas.height !== height || phases === null) {
    canvas.width = width;
    canvas.height = height;
    layout();
    phases = [new ImageData(width, height), new ImageData(width, height)];
  }
  phases[0].data.set(lit, first * width * 4);
  phases[1].data.set(dark, first * width * 4);
  stopBlinking();
  if (count > 0) context.putImageData(phases[0], 0, 0, 0, first, width, count);
  if (!litShown && blinkBox !== null) drawBlink(true);
  litShown = true;
  blinkBox = blink[2] > 0 ? blink : null;
  startBlinking();
}
