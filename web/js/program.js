// The running instance of the program (a fresh one at every start) as the
// page's other parts see it.
let running = null;  // the instance, once its runtime is ready
let ended = false;

// The instance that takes keys and pictures, or null: none yet, or it has ended.
export function liveProgram() {
  return ended ? null : running;
}

// The instance, ended or not (its last picture can still be saved).
export function lastProgram() {
  return running;
}

export function programStarted(instance) {
  running = instance;
  ended = false;
}

export function programGone() {
  running = null;
  ended = false;
}

export function programEnded() {
  ended = true;
}

export function hasEnded() {
  return ended;
}
