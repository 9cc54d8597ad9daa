// The canvas: the program's picture in its two blink phases (the cursor and
// the blinking characters lit, then dark), redrawn where it changed, and the
// blink, which redraws only the cells that blink. Where the picture is shown
// at a scale between whole factors, a copy at the next whole factor (drawn
// nearest-neighbour, kept in step with the canvas) is what the browser scales.

const canvas = document.getElementById("screen");
const context = canvas.getContext("2d", { alpha: false });
const sharp = document.getElementById("sharp");
const sharpContext = sharp.getContext("2d", { alpha: false });
let sharpFactor = null;  // of the copy, or null: none
let phases = null;     // [lit, dark] ImageData of the picture showing
let blinkBox = null;   // [x, y, width, height] where the two phases differ, or null
let litShown = true;
let blinkTimer = null;
let phaseMs = null;    // how long each blink phase lasts, as the program says

// Draws the box x, y, width, height of a phase, in the copy too.
function draw(phase, x, y, width, height) {
  context.putImageData(phases[phase], 0, 0, x, y, width, height);
  if (sharpFactor === null) return;
  const k = sharpFactor;
  sharpContext.imageSmoothingEnabled = false;  // nearest-neighbour: each pixel a k x k square
  sharpContext.drawImage(canvas, x, y, width, height, x * k, y * k, width * k, height * k);
}

function drawBlink(lit) {
  litShown = lit;
  draw(lit ? 0 : 1, blinkBox[0], blinkBox[1], blinkBox[2], blinkBox[3]);
}

// The copy at a whole factor, or none (null) where the canvas itself is shown.
export function setSharpFactor(factor) {
  sharp.hidden = factor === null;
  if (factor === sharpFactor &&
      (factor === null || (sharp.width === canvas.width * factor && sharp.height === canvas.height * factor))) return;
  sharpFactor = factor;
  if (factor === null) {
    sharp.width = sharp.height = 1;  // its memory back
    return;
  }
  sharp.width = canvas.width * factor;
  sharp.height = canvas.height * factor;
  sharpContext.imageSmoothingEnabled = false;
  sharpContext.drawImage(canvas, 0, 0, sharp.width, sharp.height);
}

export function stopBlinking() {
  if (blinkTimer !== null) clearInterval(blinkTimer);
  blinkTimer = null;
}

// Blinking needs a redraw twice a period; a screen without a cursor and
// without blinking characters is drawn once and costs nothing while it waits.
function startBlinking() {
  stopBlinking();
  if (blinkBox !== null && phaseMs !== null) blinkTimer = setInterval(() => drawBlink(!litShown), phaseMs);
}

// The program's blink: each phase lasts ms milliseconds.
export function setBlinkPhase(ms) {
  phaseMs = ms;
}

// Rows first..first + count - 1 of both phases have changed (lit and dark
// hold them); the rest stays as shown. The lit phase is drawn where it
// changed and where the last blink may have left the dark one. Returns
// whether the picture's size changed (so it is to be laid out again).
export function showPhases(lit, dark, width, height, first, count, blink) {
  const resized = canvas.width !== width || canvas.height !== height || phases === null;
  if (resized) {
    canvas.width = width;
    canvas.height = height;
    phases = [new ImageData(width, height), new ImageData(width, height)];
  }
  phases[0].data.set(lit, first * width * 4);
  phases[1].data.set(dark, first * width * 4);
  stopBlinking();
  if (count > 0) draw(0, 0, first, width, count);
  if (!litShown && blinkBox !== null) drawBlink(true);
  litShown = true;
  blinkBox = blink[2] > 0 ? blink : null;
  startBlinking();
  return resized;
}
