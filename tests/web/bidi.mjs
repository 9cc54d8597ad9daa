// A small client of WebDriver BiDi, enough to drive the page in Debian's
// headless firefox-esr: it starts the browser with --remote-debugging-port=0
// and a profile of its own, reads the port from the line the browser writes
// ("WebDriver BiDi listening on ws://..."), speaks WebSocket to it (its own
// few lines over node:net: plain Node, no packages) and offers the few page
// operations the page tests use.
import { spawn } from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";
import { closeBrowser, killBrowser } from "./browser_process.mjs";

const START_TIMEOUT = 60000;    // a browser that has not said where it listens by then has failed
const COMMAND_TIMEOUT = 60000;  // a command left unanswered this long has failed

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---------------------------------------------------------------------------
// WebSocket: the opening handshake, then text frames, masked from the client
// ---------------------------------------------------------------------------

class WebSocketClient {
  // Resolves once the server at ws://host:port/path has accepted the upgrade.
  static connect(host, port, resource) {
    return new Promise((resolve, reject) => {
      const socket = net.connect(port, host);
      const key = crypto.randomBytes(16).toString("base64");
      socket.once("error", reject);
      socket.once("connect", () => socket.write(
        `GET ${resource} HTTP/1.1\r\nHost: ${host}:${port}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n` +
        `Sec-WebSocket-Key: ${key}\r\nSec-WebSocket-Version: 13\r\n\r\n`));
      let head = Buffer.alloc(0);
      const onData = (chunk) => {
        head = Buffer.concat([head, chunk]);
        const end = head.indexOf("\r\n\r\n");
        if (end < 0) return;
        socket.removeListener("data", onData);
        const status = head.subarray(0, head.indexOf("\r\n")).toString();
        if (!/^HTTP\/1\.1 101/.test(status)) {
          socket.destroy();
          reject(new Error(`the WebSocket upgrade was refused: ${status}`));
          return;
        }
        resolve(new WebSocketClient(socket, head.subarray(end + 4)));
      };
      socket.on("data", onData);
    });
  }

  constructor(socket, unread) {
    this.socket = socket;
    this.unread = Buffer.alloc(0);
    this.fragments = [];
    this.onMessage = () => {};
    this.onClose = () => {};
    socket.removeAllListeners("error");
    socket.on("error", () => {});
    socket.on("close", () => this.onClose());
    socket.on("data", (chunk) => this.receive(chunk));
    if (unread.length > 0) this.receive(unread);
  }

  send(text) {
    const payload = Buffer.from(text, "utf8");
    const length = payload.length;
    const head = length < 126 ? Buffer.from([0x81, 0x80 | length])
      : length < 65536 ? Buffer.from([0x81, 0x80 | 126, length >> 8, length & 0xff])
        : Buffer.concat([Buffer.from([0x81, 0x80 | 127]), bigLength(length)]);
    const mask = crypto.randomBytes(4);
    for (let i = 0; i < payload.length; ++i) payload[i] ^= mask[i & 3];
    this.socket.write(Buffer.concat([head, mask, payload]));
  }

  // Frames as they come: the server's are never masked.
  receive(chunk) {
    this.unread = Buffer.concat([this.unread, chunk]);
    for (;;) {
      const frame = readFrame(this.unread);
      if (frame === null) return;
      this.unread = this.unread.subarray(frame.size);
      this.handle(frame);
    }
  }

  handle({ fin, opcode, payload }) {
    if (opcode === 0x8) {  // close
      this.socket.end();
      return;
    }
    if (opcode === 0x9) {  // ping: answered with its payload
      const mask = crypto.randomBytes(4);
      const masked = Buffer.from(payload.map((byte, i) => byte ^ mask[i & 3]));
      this.socket.write(Buffer.concat([Buffer.from([0x8a, 0x80 | payload.length]), mask, masked]));
      return;
    }
    if (opcode === 0xa) return;  // pong
    this.fragments.push(payload);
    if (!fin) return;
    const message = Buffer.concat(this.fragments).toString("utf8");
    this.fragments = [];
    this.onMessage(message);
  }

  close() {
    this.socket.destroy();
  }
}

function bigLength(length) {
  const bytes = Buffer.alloc(8);
  bytes.writeBigUInt64BE(BigInt(length));
  return bytes;
}

// The first whole frame of bytes ({ fin, opcode, payload, size }), or null.
function readFrame(bytes) {
  if (bytes.length < 2) return null;
  let length = bytes[1] & 0x7f, at = 2;
  if (length === 126) {
    if (bytes.length < 4) return null;
    length = bytes.readUInt16BE(2);
    at = 4;
  } else if (length === 127) {
    if (bytes.length < 10) return null;
    length = Number(bytes.readBigUInt64BE(2));
    at = 10;
  }
  if (bytes.length < at + length) return null;
  return { fin: (bytes[0] & 0x80) !== 0, opcode: bytes[0] & 0x0f, payload: bytes.subarray(at, at + length),
           size: at + length };
}

// ---------------------------------------------------------------------------
// The browser
// ---------------------------------------------------------------------------

// Starts firefox at executablePath, headless, with a fresh profile in
// profileDir; resolves to the browser once a BiDi session is open.
export async function launchFirefox({ executablePath, profileDir }) {
  fs.mkdirSync(profileDir, { recursive: true });
  // No first-run pages, updates or telemetry: nothing but the page talks.
  fs.writeFileSync(path.join(profileDir, "user.js"), [
    'user_pref("browser.shell.checkDefaultBrowser", false);',
    'user_pref("browser.startup.homepage_override.mstone", "ignore");',
    'user_pref("datareporting.policy.dataSubmissionEnabled", false);',
    'user_pref("app.update.disabledForTesting", true);',
    'user_pref("browser.aboutwelcome.enabled", false);',
    'user_pref("remote.prefs.recommended", true);',
  ].join("\n"));
  const child = spawn(executablePath, ["--headless", "--no-remote", "--remote-debugging-port=0", "--profile", profileDir,
                                       "about:blank"],
                      { stdio: ["ignore", "ignore", "pipe"], detached: true });
  const browser = new Firefox(child);
  let address;
  try {
    address = await browser.listening;
  } catch (error) {
    browser.kill();
    throw error;
  }
  const socket = await WebSocketClient.connect(address.host, address.port, "/session");
  browser.attach(socket);
  await browser.send("session.new", { capabilities: { alwaysMatch: { acceptInsecureCerts: true } } });
  return browser;
}

class Firefox {
  constructor(child) {
    this.child = child;
    this.exited = new Promise((resolve) => child.once("exit", resolve));
    this.stderrTail = "";
    this.nextId = 1;
    this.pending = new Map();  // command id -> { resolve, reject, method, timer }
    this.closedBecause = null;
    this.listening = new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`firefox did not listen in ${START_TIMEOUT} ms\n${this.stderrTail}`)),
                               START_TIMEOUT);
      child.stderr.on("data", (data) => {
        this.stderrTail = (this.stderrTail + data).slice(-4000);
        const found = /WebDriver BiDi listening on ws:\/\/([\d.]+):(\d+)/.exec(this.stderrTail);
        if (found) {
          clearTimeout(timer);
          resolve({ host: found[1], port: Number(found[2]) });
        }
      });
      child.once("exit", (code, signal) => {
        clearTimeout(timer);
        reject(new Error(`firefox exited (${signal ?? code})\n${this.stderrTail}`));
      });
    });
    this.killAtExit = () => this.kill();
    process.once("exit", this.killAtExit);
  }

  attach(socket) {
    this.socket = socket;
    socket.onMessage = (text) => this.receive(JSON.parse(text));
    socket.onClose = () => this.closeAll("the connection closed");
  }

  send(method, params = {}) {
    if (this.closedBecause) return Promise.reject(new Error(`${method}: ${this.closedBecause}`));
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => this.settle(id, new Error(`${method}: no reply in ${COMMAND_TIMEOUT} ms`)),
                               COMMAND_TIMEOUT);
      this.pending.set(id, { resolve, reject, method, timer });
      this.socket.send(JSON.stringify({ id, method, params }));
    });
  }

  receive(message) {
    if (message.id === undefined || !this.pending.has(message.id)) return;  // an event
    if (message.type === "error")
      this.settle(message.id, new Error(`${this.pending.get(message.id).method}: ${message.error}: ${message.message}`));
    else this.settle(message.id, null, message.result);
  }

  settle(id, error, result) {
    const command = this.pending.get(id);
    if (!command) return;
    clearTimeout(command.timer);
    this.pending.delete(id);
    if (error) command.reject(error);
    else command.resolve(result);
  }

  closeAll(why) {
    this.closedBecause = why;
    for (const id of [...this.pending.keys()]) this.settle(id, new Error(why));
  }

  // A new tab, as a page.
  async newPage() {
    const { context } = await this.send("browsingContext.create", { type: "tab" });
    return new FirefoxPage(this, context);
  }

  async close() {
    await closeBrowser(this.child, this.exited, () => this.send("browser.close"));
    this.socket?.close();
    process.removeListener("exit", this.killAtExit);
  }

  kill() {
    killBrowser(this.child);
  }
}

// WebDriver's key values of the named keys of key scripts.
export const BIDI_KEYS = {
  Enter: "\uE007", Esc: "\uE00C", BS: "\uE003", Tab: "\uE004", Home: "\uE011", End: "\uE010", Left: "\uE012",
  Right: "\uE014", Up: "\uE013", Down: "\uE015", Ins: "\uE016", Del: "\uE017", lt: "<",
};

class FirefoxPage {
  constructor(browser, context) {
    this.browser = browser;
    this.context = context;
  }

  // Runs fn() in every document the page opens from now on, before its own scripts.
  addPreloadScript(fn) {
    return this.browser.send("script.addPreloadScript", { functionDeclaration: String(fn), contexts: [this.context] });
  }

  // The viewport's size in CSS px and its device pixel ratio.
  setViewport(width, height, devicePixelRatio) {
    return this.browser.send("browsingContext.setViewport",
                             { context: this.context, viewport: { width, height }, devicePixelRatio });
  }

  goto(url) {
    return this.browser.send("browsingContext.navigate", { context: this.context, url, wait: "complete" });
  }

  reload() {
    return this.browser.send("browsingContext.reload", { context: this.context, wait: "complete" });
  }

  // The value (JSON) of fn(...args) run in the page, awaited if a promise.
  async evaluate(fn, ...args) {
    const expression = `(async () => JSON.stringify(await (${fn})(${args.map((a) => JSON.stringify(a)).join(", ")})))()`;
    const reply = await this.browser.send("script.evaluate", { expression, target: { context: this.context },
                                                                awaitPromise: true, userActivation: true });
    if (reply.type === "exception") throw new Error(`in the page: ${reply.exceptionDetails.text}`);
    return reply.result.type === "string" ? JSON.parse(reply.result.value) : undefined;
  }

  // Resolves once fn() is true in the page, polling across navigations.
  async waitForFunction(fn, { timeout }) {
    const deadline = Date.now() + timeout;
    for (;;) {
      try {
        if (await this.evaluate(fn)) return;
      } catch (error) {
        if (!/context|navigat|discarded/i.test(error.message)) throw error;
      }
      if (Date.now() > deadline) throw new Error(`waiting for ${fn}: ${timeout} ms exceeded`);
      await sleep(20);
    }
  }

  // Presses and releases each key value (a character, or one of BIDI_KEYS) in turn.
  typeKeys(values) {
    const actions = values.flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]);
    return this.browser.send("input.performActions",
                             { context: this.context, actions: [{ type: "key", id: "keyboard", actions }] });
  }

  // Clicks the middle of the first element matching selector with the mouse.
  async click(selector) {
    const { x, y } = await this.evaluate((s) => {
      const box = document.querySelector(s).getBoundingClientRect();
      return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };
    }, selector);
    return this.browser.send("input.performActions", { context: this.context, actions: [{
      type: "pointer", id: "mouse", parameters: { pointerType: "mouse" },
      actions: [{ type: "pointerMove", x, y }, { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }],
    }] });
  }

  close() {
    return this.browser.send("browsingContext.close", { context: this.context });
  }
}
