// Shared pieces of the browser tests: the site served on 127.0.0.1, a phone in Debian's Chromium,
// and a Game that steps virtual frames, reads the node-tree dump and touches design points.
import { after, before } from "node:test";
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { chromium, devices } from "playwright-core";

// The benchmark (bench/web_bench.mjs) drives the same browser through the same package.
export { chromium };

const repo = fileURLToPath(new URL("../..", import.meta.url));
export const SITE = process.env.TIDEPOOL_SITE ?? `${repo}build-web/site`;
export const OUTPUT = process.env.TIDEPOOL_TEST_OUTPUT ?? `${repo}build-web/test-output`;
const CHROMIUM = process.env.TIDEPOOL_CHROMIUM ?? "/usr/bin/chromium";
// A phone: its viewport, pixel ratio, touch screen and mobile layout.
export const PHONE = devices["Pixel 7"];

// The site (by default the build's) on a free port of 127.0.0.1; resolves once the server says where
// it listens.
export async function startSite(folder = SITE) {
  const server = spawn("python3", [`${repo}scripts/web/serve`, "--port", "0", "--dir", folder], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const firstLine = await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.once("exit", (code) => reject(new Error(`the site server stopped (status ${code})`)));
    createInterface({ input: server.stdout }).once("line", resolve);
  });
  const url = firstLine.replace(/^serving /, "");
  const exited = new Promise((resolve) => server.once("exit", resolve));
  // Resolves once the server has gone: from then on the site is really offline.
  const stop = () => {
    server.kill();
    return exited;
  };
  return { url, stop };
}

const BROWSER_ARGS = ["--disable-gpu", "--disable-background-networking", "--disable-component-update",
  "--disable-sync", "--no-first-run", "--disable-quic"];

// A phone's browser without a GPU; `extraArgs` adds Chromium switches (e.g. --disable-webgl).
export async function launchBrowser(extraArgs = []) {
  return chromium.launch({
    executablePath: CHROMIUM,
    // As root Chromium cannot sandbox itself; Playwright then passes --no-sandbox.
    chromiumSandbox: process.getuid() !== 0,
    args: [...BROWSER_ARGS, ...extraArgs],
  });
}

// A phone's browser with a profile of its own in a fresh folder (not incognito: only such a
// browser offers to install a page); close the context it returns.
export async function launchProfile(device = PHONE) {
  const folder = mkdtempSync(`${tmpdir()}/tidepool-profile-`);
  const context = await launchProfileIn(folder, device);
  const close = context.close.bind(context);
  context.close = async () => {
    await close();
    rmSync(folder, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  };
  return context;
}

// A phone's browser on the profile in `folder`, which it keeps: closing it and launching again is
// a browser restart that finds the same service worker, caches and storage.
export function launchProfileIn(folder, device = PHONE) {
  return chromium.launchPersistentContext(folder, {
    ...device,
    executablePath: CHROMIUM,
    chromiumSandbox: process.getuid() !== 0,
    args: BROWSER_ARGS,
  });
}

// A desktop browser: a wide window, a mouse, no touch screen.
export const DESKTOP = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, isMobile: false, hasTouch: false };

// Depth first, parents before children.
export function* nodes(node) {
  yield node;
  for (const child of node.children ?? []) {
    yield* nodes(child);
  }
}

export function findAll(tree, predicate) {
  return [...nodes(tree.scene)].filter(predicate);
}

export function findType(tree, type) {
  return findAll(tree, (node) => node.type === type);
}

function contains([x, y, w, h], px, py) {
  return px >= x && px <= x + w && py >= y && py <= y + h;
}

// A point of `box` that no other box covers (creatures overlap) and `accept` takes, else its centre.
export function clearPointIn(box, others, accept = () => true) {
  const [x, y, w, h] = box;
  for (let row = 1; row < 8; ++row) {
    for (let column = 1; column < 8; ++column) {
      const px = x + (w * column) / 8;
      const py = y + (h * row) / 8;
      if (accept(px, py) && !others.some((other) => contains(other, px, py))) {
        return [px, py];
      }
    }
  }
  return [x + w / 2, y + h / 2];
}

export function centre([x, y, w, h]) {
  return [x + w / 2, y + h / 2];
}

// One page of the game on a phone, in virtual time unless asked otherwise.
export class Game {
  // `storage` is put in the page's local storage before any of its scripts runs.
  static async open(browser, url, query = "virtual=1", storage = {}, device = PHONE) {
    const context = await browser.newContext({ ...device });
    await context.addInitScript((items) => {
      for (const [key, value] of Object.entries(items)) {
        localStorage.setItem(key, value);
      }
    }, storage);
    return Game.openIn(context, url, query);
  }

  // A tab on about:blank, not yet the game: a test sets `address` and calls load() when ready.
  static async openBlank(browser, device = PHONE) {
    const context = await browser.newContext({ ...device });
    const page = await context.newPage();
    const game = new Game(context, page, await context.newCDPSession(page), "about:blank");
    page.on("console", (message) => game.console.push(message.text()));
    page.on("pageerror", (error) => game.errors.push(error.message));
    return game;
  }

  // Another page (a tab) of the same browser profile: it shares local storage and the cache. An
  // empty `query` opens the site's own address, as an installed app starts it (in real time).
  static async openIn(context, url, query = "virtual=1") {
    const page = await context.newPage();
    const game = new Game(context, page, await context.newCDPSession(page), query ? `${url}?${query}` : url);
    page.on("console", (message) => game.console.push(message.text()));
    page.on("pageerror", (error) => game.errors.push(error.message));
    await game.load();
    return game;
  }

  constructor(context, page, cdp, address) {
    this.context = context;
    this.page = page;
    this.cdp = cdp;
    this.address = address;
    this.console = [];
    this.errors = [];
  }

  // Runs `expression` in the page as its own scripts would: unlike page.evaluate it is no user
  // gesture, so only the test's touches count as the player's (browsers hold sound until one).
  async run(expression) {
    const { result, exceptionDetails } = await this.cdp.send("Runtime.evaluate", {
      expression, awaitPromise: true, returnByValue: true, userGesture: false,
    });
    if (exceptionDetails) {
      throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
    }
    return result.value;
  }

  async load() {
    await this.page.goto(this.address);
    await this.run("window.tidepool.ready");
  }

  async reload() {
    this.console.length = 0;
    await this.page.reload();
    await this.run("window.tidepool.ready");
  }

  async close() {
    await this.context.close();
  }

  // Closes this tab only.
  async closeTab() {
    await this.page.close();
  }

  async dump() {
    return this.run("window.tidepool.dump()");
  }

  async step(frames) {
    await this.run(`window.tidepool.step(${Number(frames)})`);
  }

  // Steps `chunk` frames at a time until `predicate(dump)` holds; fails after `maxSeconds` of game time.
  async stepUntil(what, predicate, maxSeconds = 10, chunk = 6) {
    for (let frames = 0; frames <= maxSeconds * 60; frames += chunk) {
      const tree = await this.dump();
      if (predicate(tree)) {
        return tree;
      }
      await this.step(chunk);
    }
    throw new Error(`no ${what} within ${maxSeconds} s of game time`);
  }

  // The home menu on screen and the boards' files, which the page fetches once it is, in the game
  // (the service worker is asked for then too). At once when they are in already.
  async homeWithBoards() {
    if (await this.run("window.Module.awaitsLateFiles()")) {
      await this.stepUntil("home menu", (dump) => screenLayer(dump)?.type === "HomeScene");
      await this.page.waitForFunction(() => !window.Module.awaitsLateFiles(), null, { timeout: 30000 });
    }
  }

  async pagePoint(x, y) {
    return this.run(`window.tidepool.designToPage(${Number(x)}, ${Number(y)})`);
  }

  // A real touch (touchstart, touchend) at a design point, then one frame to take it.
  async tap(x, y) {
    const point = await this.pagePoint(x, y);
    await this.page.touchscreen.tap(point.x, point.y);
    await this.step(1);
  }

  // Real multi-touch through the browser's input: `fingers` maps a finger id to a design point.
  // touchStart and touchMove take every finger then on the screen, touchEnd the fingers lifted.
  async touch(type, fingers) {
    const touchPoints = [];
    for (const [id, [x, y]] of Object.entries(fingers)) {
      const point = await this.pagePoint(x, y);
      touchPoints.push({ x: point.x, y: point.y, id: Number(id) });
    }
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
  }

  async screenshot(name) {
    mkdirSync(OUTPUT, { recursive: true });
    return this.page.locator("canvas").screenshot({ path: `${OUTPUT}/${name}.png` });
  }

  // How many different colours a PNG of the page has, counted by the browser's own decoder.
  async colourCount(png) {
    return this.page.evaluate(async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext("2d");
      context.drawImage(bitmap, 0, 0);
      const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const colours = new Set();
      for (let i = 0; i < pixels.length; i += 4) {
        colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      }
      return colours.size;
    }, png.toString("base64"));
  }
}

// The running scene's one layer (every screen is a layer that is its scene's only child but the
// game scene, which also holds its background).
export function screenLayer(tree) {
  const layers = ["LogoScene", "HomeScene", "SingleLayer", "DoubleLayer", "TripleLayer"];
  return findAll(tree, (node) => layers.includes(node.type))[0];
}

// The running screen's layer when it is of `type`.
export function layerOf(tree, type) {
  const layer = screenLayer(tree);
  return layer?.type === type ? layer : undefined;
}

// A board of `layerType` that takes touches: no countdown or pad over it, not between boards.
export function boardReady(tree, layerType = "SingleLayer") {
  const layer = layerOf(tree, layerType);
  return layer !== undefined && !layer.props.touchLocked && !layer.props.advancing &&
    findType(tree, "SeaSprite").length > 0;
}

// For one test file: the site served and one browser open from its first test to its last.
export function useSiteAndBrowser() {
  const suite = { site: undefined, browser: undefined };
  before(async () => {
    suite.site = await startSite();
    suite.browser = await launchBrowser();
  });
  after(async () => {
    await suite.browser?.close();
    suite.site?.stop();
  });
  return suite;
}
