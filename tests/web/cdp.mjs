// A small client of the DevTools protocol, enough to drive the page in
// headless chromium: it starts the browser with --remote-debugging-pipe (the
// browser reads JSON commands from its fd 3 and writes replies and events to
// its fd 4, each message ended by a NUL byte), opens pages as targets attached
// in flat sessions, and offers the few page operations the page tests use.
// Plain Node (18 and later), no packages.
import { spawn } from "node:child_process";
import { closeBrowser, killBrowser } from "./browser_process.mjs";

const COMMAND_TIMEOUT = 60000;     // a command the browser leaves unanswered this long has failed
const NAVIGATION_TIMEOUT = 30000;  // a page not loaded in this time has failed to load

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---------------------------------------------------------------------------
// The connection: commands and their replies, events by session
// ---------------------------------------------------------------------------

class Connection {
  constructor(toBrowser, fromBrowser) {
    this.toBrowser = toBrowser;
    this.nextId = 1;
    this.pending = new Map();   // command id -> { resolve, reject, method, sessionId, timer }
    this.sessions = new Map();  // session id -> handler(method, params) of its events
    this.closedBecause = null;  // set once the pipe is gone: why every later command fails
    let unread = Buffer.alloc(0);
    fromBrowser.on("data", (chunk) => {
      unread = Buffer.concat([unread, chunk]);
      // A NUL never occurs inside UTF-8 text, so messages split on bytes.
      for (let end = unread.indexOf(0); end >= 0; end = unread.indexOf(0)) {
        const message = unread.subarray(0, end).toString("utf8");
        unread = unread.subarray(end + 1);
        this.receive(JSON.parse(message));
      }
    });
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.closedBecause) return Promise.reject(new Error(`${method}: ${this.closedBecause}`));
    const id = this.nextId++;
    const message = { id, method, params, ...(sessionId ? { sessionId } : {}) };
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => this.fail(id, `no reply in ${COMMAND_TIMEOUT} ms`), COMMAND_TIMEOUT);
      this.pending.set(id, { resolve, reject, method, sessionId, timer });
      this.toBrowser.write(`${JSON.stringify(message)}\0`);
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const command = this.pending.get(message.id);
      if (!command) return;
      if (message.error) this.fail(message.id, message.error.message);
      else this.settle(message.id).resolve(message.result);
    } else if (message.method === "Target.detachedFromTarget") {
      this.sessions.delete(message.params.sessionId);
      for (const [id, command] of this.pending)
        if (command.sessionId === message.params.sessionId) this.fail(id, "the page's session ended");
    } else if (message.sessionId) {
      this.sessions.get(message.sessionId)?.(message.method, message.params);
    }
  }

  settle(id) {
    const command = this.pending.get(id);
    clearTimeout(command.timer);
    this.pending.delete(id);
    return command;
  }

  fail(id, why) {
    const command = this.settle(id);
    command.reject(new Error(`${command.method}: ${why}`));
  }

  close(why) {
    this.closedBecause = why;
    for (const id of [...this.pending.keys()]) this.fail(id, why);
  }
}

// ---------------------------------------------------------------------------
// The browser
// ---------------------------------------------------------------------------

// Starts chromium at executablePath with args and a profile in userDataDir;
// resolves to the browser once it answers over the pipe.
export async function launch({ executablePath, args, userDataDir }) {
  // Its own process group, so that a browser that will not close is killed
  // together with the renderers it started, and nothing else.
  const child = spawn(executablePath, [...args, `--user-data-dir=${userDataDir}`, "--remote-debugging-pipe"],
                      { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"], detached: true });
  const browser = new Browser(child);
  await new Promise((resolve, reject) => {
    child.once("spawn", resolve);
    child.once("error", reject);
  });
  try {
    await browser.connection.send("Browser.getVersion");
  } catch (error) {
    browser.kill();
    throw new Error(`${executablePath} did not start: ${error.message}\n${browser.stderrTail}`);
  }
  return browser;
}

class Browser {
  constructor(child) {
    this.child = child;
    this.exited = new Promise((resolve) => child.once("exit", resolve));
    this.stderrTail = "";  // the end of what the browser wrote, to show when it fails
    child.stderr.on("data", (data) => { this.stderrTail = (this.stderrTail + data).slice(-4000); });
    this.connection = new Connection(child.stdio[3], child.stdio[4]);
    child.once("exit", (code, signal) => this.connection.close(`chromium exited (${signal ?? code})`));
    this.openPages = new Set();
    this.killAtExit = () => this.kill();
    process.once("exit", this.killAtExit);
  }

  // A new blank page (a target of its own, attached in a flat session).
  async newPage() {
    const { targetId } = await this.connection.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.connection.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    this.openPages.add(page);
    await page.enable();
    return page;
  }

  pages() {
    return [...this.openPages];
  }

  async close() {
    // The pipe may close before the reply.
    await closeBrowser(this.child, this.exited, () => this.connection.send("Browser.close"));
    process.removeListener("exit", this.killAtExit);
  }

  kill() {
    killBrowser(this.child);
  }
}

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------

// The text of a console message's argument, as the console would print it.
function argumentText(arg) {
  if ("value" in arg) return String(arg.value);
  return arg.unserializableValue ?? arg.description ?? arg.type;
}

class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;  // also the id of its main frame
    this.sessionId = sessionId;
    this.listeners = { console: [], pageerror: [] };
    this.loaded = [];          // loader ids of the main frame's documents that fired load, in order
    this.loadWaiters = [];     // (loaderId) -> true once it has what it waited for
    browser.connection.sessions.set(sessionId, (method, params) => this.event(method, params));
  }

  async enable() {
    await Promise.all(["Page.enable", "Runtime.enable", "Log.enable"].map((m) => this.send(m)));
    await this.send("Page.setLifecycleEventsEnabled", { enabled: true });
  }

  send(method, params = {}) {
    return this.browser.connection.send(method, params, this.sessionId);
  }

  // event "console" (handler gets { text }) or "pageerror" (handler gets an Error).
  on(event, handler) {
    this.listeners[event].push(handler);
  }

  emit(event, value) {
    for (const handler of this.listeners[event]) handler(value);
  }

  event(method, params) {
    if (method === "Page.lifecycleEvent" && params.name === "load" && params.frameId === this.targetId) {
      this.loaded.push(params.loaderId);
      this.loadWaiters = this.loadWaiters.filter((waiter) => !waiter(params.loaderId));
    } else if (method === "Runtime.consoleAPICalled") {
      this.emit("console", { text: params.args.map(argumentText).join(" ") });
    } else if (method === "Log.entryAdded") {
      this.emit("console", { text: params.entry.text });
    } else if (method === "Runtime.exceptionThrown") {
      const details = params.exceptionDetails;
      this.emit("pageerror", new Error(details.exception?.description ?? details.text));
    }
  }

  // Resolves once the main frame fires load for a document that wanted(loaderId).
  waitForLoad(wanted, what) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.loadWaiters = this.loadWaiters.filter((waiter) => waiter !== check);
        reject(new Error(`${what}: not loaded in ${NAVIGATION_TIMEOUT} ms`));
      }, NAVIGATION_TIMEOUT);
      const check = (loaderId) => {
        if (!wanted(loaderId)) return false;
        clearTimeout(timer);
        resolve();
        return true;
      };
      this.loadWaiters.push(check);
    });
  }

  // Opens url in the page and resolves once it has loaded.
  async goto(url) {
    const { loaderId, errorText } = await this.send("Page.navigate", { url });
    if (errorText) throw new Error(`${url}: ${errorText}`);
    if (!loaderId || this.loaded.includes(loaderId)) return;  // within the document, or loaded already
    await this.waitForLoad((id) => id === loaderId, url);
  }

  // Resolves once the next document of the page (one not loaded yet) has loaded.
  waitForNavigation() {
    const known = new Set(this.loaded);
    return this.waitForLoad((id) => !known.has(id), "the next document");
  }

  // The value (JSON-like) of fn(...args) run in the page, awaited if a promise.
  async evaluate(fn, ...args) {
    const expression = `(${fn})(${args.map((arg) => JSON.stringify(arg)).join(", ")})`;
    const { result, exceptionDetails } = await this.send("Runtime.evaluate",
      { expression, awaitPromise: true, returnByValue: true, userGesture: true });
    if (exceptionDetails)
      throw new Error(`in the page: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  // fn(element) of the first element matching selector; fails if there is none.
  $eval(selector, fn) {
    return this.evaluate(`(selector) => {
      const element = document.querySelector(selector);
      if (!element) throw new Error("no element " + selector);
      return (${fn})(element);
    }`, selector);
  }

  // Resolves once fn() is true in the page, polling across navigations.
  async waitForFunction(fn, { timeout }) {
    const deadline = Date.now() + timeout;
    for (;;) {
      try {
        if (await this.evaluate(fn)) return;
      } catch (error) {
        // A document going away takes its context along: ask the next one.
        if (!/context/i.test(error.message)) throw error;
      }
      if (Date.now() > deadline) throw new Error(`waiting for ${fn}: ${timeout} ms exceeded`);
      await sleep(10);
    }
  }

  // Runs fn() in every document the page opens from now on, before its own scripts.
  evaluateOnNewDocument(fn) {
    return this.send("Page.addScriptToEvaluateOnNewDocument", { source: `(${fn})()` });
  }

  // One key event: type is keyDown, rawKeyDown (no text) or keyUp; event
  // holds key, code, windowsVirtualKeyCode, text and modifiers (2: Ctrl).
  dispatchKey(type, event) {
    return this.send("Input.dispatchKeyEvent", { type, ...event });
  }

  // Clicks the middle of the first element matching selector with the left
  // button, as a mouse would, once it has been scrolled into view.
  async click(selector) {
    const { x, y } = await this.$eval(selector, (element) => {
      element.scrollIntoView({ block: "center", inline: "center" });
      const box = element.getBoundingClientRect();
      return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    });
    await this.send("Input.dispatchMouseEvent", { type: "mouseMoved", x, y });
    await this.send("Input.dispatchMouseEvent", { type: "mousePressed", x, y, button: "left", buttons: 1, clickCount: 1 });
    await this.send("Input.dispatchMouseEvent", { type: "mouseReleased", x, y, button: "left", buttons: 0, clickCount: 1 });
  }

  // A tap of one finger at x, y (CSS px of the viewport).
  async tap(x, y) {
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  // The middle of the first element matching selector, in CSS px of the viewport.
  centreOf(selector) {
    return this.$eval(selector, (element) => {
      const box = element.getBoundingClientRect();
      return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    });
  }

  async close() {
    this.browser.openPages.delete(this);
    await this.browser.connection.send("Target.closeTarget", { targetId: this.targetId });
  }
}
