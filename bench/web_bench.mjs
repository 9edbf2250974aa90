// The browser benchmark: the web build as a phone meets it, in this machine's headless Chromium.
//   first visit   bytes over the wire and the time from navigation to the home menu, on an
//                 emulated 9 Mbit/s link with 40 ms latency, nothing cached
//   repeat visit  the same, on the same emulated link, with the service worker's cache
//   frames        frames a second while the four-player board plays, at the phone's pixel ratio
//                 and a tablet's
// Run by `make bench-web` (scripts/web/bench); prints one line per figure. Not a test: the numbers
// depend on the machine. `node bench/web_bench.mjs load` (or `frames`) runs one half.
import { Game, PHONE, findType, launchProfile, screenLayer, startSite } from "../web/tests/harness.mjs";

const LINK = { offline: false, latency: 40, downloadThroughput: (9e6 / 8), uploadThroughput: (2e6 / 8) };
const TABLET = { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const FOUR_PLAYER_BUBBLE = 3;
const FRAME_SECONDS = 5;
const ROUNDS = 3;

async function emulateLink(cdp) {
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", LINK);
}

// Navigates in real time; resolves with the bytes the page fetched and the milliseconds from
// navigation to a running home menu.
async function visit(context, url) {
  const page = context.pages()[0] ?? await context.newPage();
  const cdp = await context.newCDPSession(page);
  await emulateLink(cdp);
  let bytes = 0;
  cdp.on("Network.loadingFinished", (event) => { bytes += event.encodedDataLength; });
  await page.goto(url, { waitUntil: "commit" });
  await page.waitForFunction(() => window.tidepool, null, { timeout: 60000 });
  await page.evaluate(() => window.tidepool.ready);
  await page.waitForFunction(() => window.tidepool.dump().scene.children.some((child) => child.type === "HomeScene"),
    null, { polling: "raf", timeout: 60000 });
  const milliseconds = await page.evaluate(() => performance.now());
  // Each file's first arrival: the loader's script element takes game.js again, from the cache.
  const started = await page.evaluate(() => {
    const arrivals = new Map();
    for (const entry of performance.getEntriesByType("resource").filter((e) => e.name.includes("game."))) {
      arrivals.set(entry.name, Math.min(arrivals.get(entry.name) ?? Infinity, entry.responseEnd));
    }
    return Math.max(0, ...arrivals.values());
  });
  await cdp.detach();
  return { bytes, milliseconds, filesLoaded: started };
}

// One four-player game at `query` in an open tab: frames a second over FRAME_SECONDS of its first
// board, the canvas's backing and CSS size, and how many creatures the board shows.
async function framesPerSecond(game, query) {
  game.address = `${game.address.split("?")[0]}?${query}`;
  await game.load();
  await game.page.waitForFunction(() => window.tidepool.dump().scene.children.some((c) => c.type === "HomeScene"),
    null, { timeout: 20000 });
  // The bubbles pop up and settle over the menu's first seconds.
  await game.page.waitForTimeout(3000);
  const bubble = findType(await game.dump(), "BallBtn").find((node) => node.tag === FOUR_PLAYER_BUBBLE);
  const [x, y, w, h] = bubble.children[0].box;
  const point = await game.pagePoint(x + w / 2, y + h / 2);
  await game.page.touchscreen.tap(point.x, point.y);
  // The four-player game is the triple layer with its fourth quarter played.
  await game.page.waitForFunction(() => {
    const tree = window.tidepool.dump();
    const layer = tree.scene.children.find((child) => child.type === "TripleLayer");
    const count = (node) => (node.type === "SeaSprite" ? 1 : 0) + (node.children ?? []).reduce((n, c) => n + count(c), 0);
    return layer && !layer.props.touchLocked && count(tree.scene) > 0;
  }, null, { timeout: 20000 });
  const creatures = findType(await game.dump(), "SeaSprite").length;
  const frames = await game.page.evaluate((seconds) => new Promise((resolve) => {
    let count = 0;
    const start = performance.now();
    function frame(now) {
      if (now - start >= seconds * 1000) {
        resolve(count / ((now - start) / 1000));
        return;
      }
      count += 1;
      requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
  }), FRAME_SECONDS);
  const canvas = await game.page.evaluate(() => {
    const element = document.querySelector("canvas");
    return [element.width, element.height, element.clientWidth, element.clientHeight];
  });
  return { frames, canvas, creatures };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Every variant of a device in turn, round after round, so a busy moment of the machine falls on
// all alike; prints each variant's median.
async function frameFigures(url, name, device, variants) {
  const context = await launchProfile(device);
  try {
    const game = await Game.openIn(context, url, "seed=4");
    const results = new Map(variants.map((variant) => [variant, []]));
    const last = new Map();
    for (let round = 0; round < ROUNDS; ++round) {
      for (const variant of variants) {
        const result = await framesPerSecond(game, `seed=4${variant}`);
        results.get(variant).push(result.frames);
        last.set(variant, result);
      }
    }
    for (const variant of variants) {
      const { canvas, creatures } = last.get(variant);
      console.log(`frames, ${name}${variant ? `, ${variant.slice(1)}` : ", the page's cap"}, four-player board ` +
        `(${creatures} creatures), canvas ${canvas[0]}x${canvas[1]} for ${canvas[2]}x${canvas[3]} CSS px: ` +
        `${median(results.get(variant)).toFixed(1)} a second (runs: ${results.get(variant).map((f) => f.toFixed(0)).join(", ")})`);
    }
  } finally {
    await context.close();
  }
}

const site = await startSite();
const parts = process.argv[2] ? [process.argv[2]] : ["load", "frames"];
try {
  if (parts.includes("load")) {
    await loadFigures(site.url);
  }
  if (parts.includes("frames")) {
    await frameFigures(site.url, "phone 412x915 @2.625", PHONE, ["", "&ratio=1.5", "&ratio=1.25", "&ratio=1"]);
    await frameFigures(site.url, "tablet 820x1180 @2", TABLET, [""]);
  }
} finally {
  site.stop();
}

async function loadFigures(url) {
  const context = await launchProfile();
  try {
    const first = await visit(context, url);
    await context.pages()[0].evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await context.pages()[0].waitForFunction(() => navigator.serviceWorker.controller !== null);
    const repeat = await visit(context, url);
    const mb = (bytes) => (bytes / 1e6).toFixed(2);
    const s = (ms) => (ms / 1000).toFixed(2);
    console.log(`first visit (9 Mbit/s, 40 ms): ${mb(first.bytes)} MB over the wire, files in ${s(first.filesLoaded)} s, ` +
      `home menu at ${s(first.milliseconds)} s`);
    console.log(`repeat visit (service worker cache): ${mb(repeat.bytes)} MB over the wire, files in ` +
      `${s(repeat.filesLoaded)} s, home menu at ${s(repeat.milliseconds)} s`);
  } finally {
    await context.close();
  }
}
