// The main thread's time a key costs the page: chromium's TaskDuration
// (Performance.getMetrics) over 300 keys typed into a formula, less the same
// time spent idle, per key. A measurement, not a test.
//   node bench/page_key_cost.mjs --page build-web/page [--chromium PATH]
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { launch } from "../tests/web/cdp.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(`--${name}`) ? args[args.indexOf(`--${name}`) + 1] : fallback);
const pageDir = path.resolve(option("page", "build-web/page"));
const chromium = option("chromium", "/usr/bin/chromium");
const KEYS = 300;
const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm" };

const server = http.createServer((request, response) => {
  const name = new URL(request.url, "http://x").pathname.replace(/^\/$/, "/index.html");
  const file = path.join(pageDir, path.normalize(name));
  if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file)) return response.writeHead(404).end();
  response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] ?? "application/octet-stream" });
  response.end(fs.readFileSync(file));
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const work = fs.mkdtempSync(path.join(os.tmpdir(), "vertolan-key-cost-"));
const browser = await launch({ executablePath: chromium, userDataDir: work,
  args: ["--headless", "--disable-gpu", "--no-first-run", "--disable-dev-shm-usage", "--window-size=1400,1000",
         ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])] });

async function taskSeconds(page) {
  const { metrics } = await page.send("Performance.getMetrics");
  return metrics.find((m) => m.name === "TaskDuration").value;
}

try {
  const page = await browser.newPage();
  await page.send("Performance.enable", { timeDomain: "threadTicks" });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.vertolanPage && vertolanPage.waiting, { timeout: 10000 });
  const typeKey = async (event) => {
    await page.dispatchKey("keyDown", event);
    await page.dispatchKey("keyUp", { ...event, text: undefined });
  };
  await typeKey({ key: "1", text: "1" });
  const keys = Array.from({ length: KEYS }, (_, i) =>
    i % 2 === 0 ? { key: "x", text: "x" } : { key: "Backspace", code: "Backspace", windowsVirtualKeyCode: 8 });
  const startTyping = await taskSeconds(page), startClock = Date.now();
  for (const key of keys) await typeKey(key);
  await page.waitForFunction(() => vertolanPage.waiting, { timeout: 10000 });
  const typing = (await taskSeconds(page)) - startTyping, spent = Date.now() - startClock;
  // The same time idle: the blink, the protocol's own polling.
  const startIdle = await taskSeconds(page);
  await new Promise((resolve) => setTimeout(resolve, spent));
  const idle = (await taskSeconds(page)) - startIdle;
  console.log(`${KEYS} keys in ${spent} ms: main thread ${(typing * 1000).toFixed(1)} ms typing, ` +
              `${(idle * 1000).toFixed(1)} ms idle; ${((typing - idle) * 1000 / KEYS).toFixed(3)} ms a key`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
