// The browser benchmark: the web build as a phone meets it, in this machine's headless Chromium.
//   first visit   bytes over the wire and the time from navigation to the home menu, on an
//                 emulated 9 Mbit/s link with 40 ms latency, nothing cached
//   repeat visit  the same, on the same emulated link, with the service worker's cache
//   frames        frames a second while the four-player board plays, at the phone's pixel ratio
//                 and a tablet's
// Run by `make bench-web` (scripts/web/bench); prints one line per figure. Not a test: the numbers
// depend on the machine.
import { Game, PHONE, findType, launchProfile, screenLayer, startSite } from "../web/tests/harness.mjs";

const LINK = { offline: false, latency: 40, downloadThroughput: (9e6 / 8), uploadThroughput: (2e6 / 8) };
const TABLET = { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const FOUR_PLAYER_BUBBLE = 3;
const FRAME_SECONDS = 5;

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
  const started = await page.evaluate(() => performance.getEntriesByType("resource")
    .filter((entry) => entry.name.includes("game.")).map((entry) => entry.responseEnd)
    .reduce((latest, end) => Math.max(latest, end), 0));
  await cdp.detach();
  return { bytes, milliseconds, filesLoaded: started };
}

async function framesPerSecond(device, url, query) {
  const context = await launchProfile(device);
  try {
    const game = await Game.openIn(context, url, query);
    await game.page.waitForFunction(() => window.tidepool.dump().scene.children.some((c) => c.type === "HomeScene"),
      null, { timeout: 20000 });
    // The bubbles pop up and settle over the menu's first seconds.
    await game.page.waitForTimeout(3000);
    const tree = await game.dump();
    const bubble = findType(tree, "BallBtn").find((node) => node.tag === FOUR_PLAYER_BUBBLE);
    const [x, y, w, h] = bubble.children[0].box;
    const point = await game.pagePoint(x + w / 2, y + h / 2);
    await game.page.touchscreen.tap(point.x, point.y);
    // The four-player game is the triple layer with its fourth quarter played.
    await game.page.waitForFunction(() => window.tidepool.dump().scene.children.some(
      (child) => child.type === "TripleLayer" && !child.props.touchLocked), null, { timeout: 20000 });
    await game.page.waitForTimeout(1500);
    const layer = screenLayer(await game.dump());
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
    const backing = await game.page.evaluate(() => {
      const canvas = document.querySelector("canvas");
      return [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight];
    });
    return { frames, backing, layer: `${layer?.type}, ${creatures} creatures` };
  } finally {
    await context.close();
  }
}

const site = await startSite();
try {
  const context = await launchProfile();
  try {
    const first = await visit(context, site.url);
    await context.pages()[0].evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await context.pages()[0].waitForFunction(() => navigator.serviceWorker.controller !== null);
    const repeat = await visit(context, site.url);
    const mb = (bytes) => (bytes / 1e6).toFixed(2);
    const s = (ms) => (ms / 1000).toFixed(2);
    console.log(`first visit (9 Mbit/s, 40 ms): ${mb(first.bytes)} MB over the wire, files in ${s(first.filesLoaded)} s, ` +
      `home menu at ${s(first.milliseconds)} s`);
    console.log(`repeat visit (service worker cache): ${mb(repeat.bytes)} MB over the wire, files in ` +
      `${s(repeat.filesLoaded)} s, home menu at ${s(repeat.milliseconds)} s`);
  } finally {
    await context.close();
  }
  const runs = [["phone 412x915 @2.625", PHONE, "seed=4"], ["phone, ratio 1.5", PHONE, "seed=4&ratio=1.5"],
    ["phone, ratio 1", PHONE, "seed=4&ratio=1"], ["tablet 820x1180 @2", TABLET, "seed=4"]];
  for (const [name, device, query] of runs) {
    const result = await framesPerSecond(device, site.url, query);
    console.log(`frames, ${name}, four-player board (${result.layer}), canvas ${result.backing[0]}x${result.backing[1]} for ${result.backing[2]}x${result.backing[3]} CSS px: ` +
      `${result.frames.toFixed(1)} a second`);
  }
} finally {
  site.stop();
}
