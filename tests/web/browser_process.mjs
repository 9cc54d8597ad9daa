// A test browser's process, started in a process group of its own: closed
// when asked, or killed with every process it started, and nothing else.
const CLOSE_TIMEOUT = 5000;  // a browser still running this long after it was asked to close is killed

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Kills child's process group (the browser and its renderers), once.
export function killBrowser(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  try {
    process.kill(-child.pid, "SIGKILL");
  } catch {
    child.kill("SIGKILL");
  }
}

// Asks the browser to close (ask(), whose answer may never come) and
// resolves once child has exited, killed if it takes too long.
export async function closeBrowser(child, exited, ask) {
  ask().catch(() => {});
  const closed = await Promise.race([exited.then(() => true), sleep(CLOSE_TIMEOUT).then(() => false)]);
  if (!closed) killBrowser(child);
  await exited;
}
