// The three browser engines phone players meet, behind one small Tab: Chromium (Blink) and Firefox
// ESR (Gecko, through its built-in WebDriver BiDi agent) driven by Playwright, and WebKitGTK's
// MiniBrowser driven through WebKitWebDriver's W3C WebDriver endpoint (iPhone browsers are all
// WebKit). WebKitGTK needs a display: scripts/web/test runs the tests under xvfb-run.
import { spawn } from "node:child_process";
import { existsSync, readdirSync } from "node:fs";
import { createServer } from "node:net";
import playwright from "playwright-core";
import { launchBrowser } from "./harness.mjs";

const FIREFOX = process.env.TIDEPOOL_FIREFOX ?? "/usr/bin/firefox-esr";
const WEBKIT_DRIVER = process.env.TIDEPOOL_WEBKIT_DRIVER ?? "/usr/bin/WebKitWebDriver";
const MINIBROWSER = process.env.TIDEPOOL_MINIBROWSER ?? readdirSync("/usr/lib")
  .map((folder) => `/usr/lib/${folder}/webkit2gtk-4.1/MiniBrowser`).find((path) => existsSync(path));
const WINDOW = { width: 412, height: 915 };

// A page driven by Playwright (Chromium or Firefox).
class PlaywrightTab {
  constructor(browser, page) {
    this.browser = browser;
    this.page = page;
  }

  async goto(url) { await this.page.goto(url); }
  async reload() { await this.page.reload(); }
  // `source` is a function's text; its result (awaited) comes back as JSON.
  async call(source, ...args) { return this.page.evaluate(`(${source})(...${JSON.stringify(args)})`); }
  async click(x, y) { await this.page.mouse.click(x, y); }
  async close() { await this.browser.close(); }
}

// A page driven over W3C WebDriver (WebKitWebDriver with MiniBrowser).
class WebDriverTab {
  constructor(driver, endpoint, session) {
    this.driver = driver;
    this.endpoint = endpoint;
    this.session = session;
  }

  static async open() {
    const port = await freePort();
    const driver = spawn(WEBKIT_DRIVER, [`--port=${port}`], { stdio: "ignore" });
    const endpoint = `http://127.0.0.1:${port}`;
    await waitForDriver(endpoint);
    const created = await command(endpoint, "POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: MINIBROWSER, args: ["--automation"] } } },
    });
    const tab = new WebDriverTab(driver, endpoint, created.sessionId);
    await tab.send("POST", "/window/rect", WINDOW);
    return tab;
  }

  send(method, path, body) {
    return command(this.endpoint, method, `/session/${this.session}${path}`, body);
  }

  async goto(url) { await this.send("POST", "/url", { url }); }
  async reload() { await this.send("POST", "/refresh", {}); }

  async call(source, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve((${source})(...arguments[0])).then((value) => done({ value }), (error) => done({ error: String(error) }));`;
    const result = await this.send("POST", "/execute/async", { script, args: [args] });
    if (result.error) {
      throw new Error(result.error);
    }
    return result.value;
  }

  async click(x, y) {
    await this.send("POST", "/actions", {
      actions: [{
        type: "pointer", id: "mouse", parameters: { pointerType: "mouse" },
        actions: [{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" },
          { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }],
      }],
    });
  }

  async close() {
    try {
      await this.send("DELETE", "");
    } finally {
      this.driver.kill();
    }
  }
}

async function command(endpoint, method, path, body) {
  const response = await fetch(`${endpoint}${path}`, {
    method, headers: { "Content-Type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) {
    throw new Error(`WebDriver ${method} ${path}: ${answer.value?.error} ${answer.value?.message}`);
  }
  return answer.value;
}

async function waitForDriver(endpoint) {
  for (let attempt = 0; attempt < 100; ++attempt) {
    try {
      const status = await command(endpoint, "GET", "/status");
      if (status.ready) {
        return;
      }
    } catch {
      // Not listening yet.
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error("WebKitWebDriver did not start");
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function playwrightTab(browser) {
  const context = await browser.newContext({ viewport: WINDOW });
  return new PlaywrightTab(browser, await context.newPage());
}

// Each engine: its name, what it lacks on this machine (scripts/install-deps --web installs it all),
// and how to open a fresh tab in a fresh profile.
export const ENGINES = [
  { name: "Chromium", missing: () => null, open: async () => playwrightTab(await launchBrowser()) },
  {
    name: "Firefox ESR",
    missing: () => (existsSync(FIREFOX) ? null : `no ${FIREFOX}`),
    open: async () => playwrightTab(await playwright._bidiFirefox.launch({ executablePath: FIREFOX, headless: true })),
  },
  {
    name: "WebKitGTK",
    missing: () => (!existsSync(WEBKIT_DRIVER) ? `no ${WEBKIT_DRIVER}` : !MINIBROWSER ? "no MiniBrowser"
      : !process.env.DISPLAY ? "no display (run under xvfb-run)" : null),
    open: () => WebDriverTab.open(),
  },
];
