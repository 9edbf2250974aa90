// The browser benchmark: the web build as a phone meets it, in this machine's headless Chromium,
// each figure beside its goal, three runs each.
//   lighthouse  Lighthouse's mobile audit (its own simulated 1.6 Mbit/s + 150 ms link and 4x CPU
//               slowdown): performance, accessibility, best practices, and what decides them, with
//               the page composited on the (SwiftShader) GPU as a phone does, and in software beside
//               it
//   load        the home menu taking taps, nothing cached, on an emulated 1.6 Mbit/s + 150 ms link
//               and a 9 Mbit/s + 40 ms one; bytes over the wire before it; the longest main-thread
//               task on the way at 4x CPU slowdown; a repeat visit (the service worker's cache), in
//               the same browser and after the browser restarts
//   frames      frames a second while the four-player board plays, the main thread's time per
//               frame and how many frames were drawn (a still board is not drawn again), on the
//               phone profile (412x915 @2.625) at its pixel ratio and lower caps, and on a tablet
// Run by `make bench-web` (scripts/web/bench, on cores 4-7); prints one line per figure. Not a test:
// the numbers depend on the machine. `node bench/web_bench.mjs load` (or `lighthouse`, `frames`)
// runs one part.
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { tmpdir } from "node:os";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";
import { Game, SITE, chromium, findType, launchProfile, startSite } from "../web/tests/harness.mjs";

// web/'s own packages (npm ci there): Lighthouse and the Chrome launcher it comes with.
const webRequire = createRequire(new URL("../web/package.json", import.meta.url));
const importFromWeb = (name) => import(pathToFileURL(webRequire.resolve(name)).href);

const CHROMIUM = process.env.TIDEPOOL_CHROMIUM ?? "/usr/bin/chromium";
// WEB_BENCH_RUNS=1 for a quick look; the goals are judged on three.
const RUNS = Number(process.env.WEB_BENCH_RUNS ?? 3);
const SLOW_LINK = { name: "1.6 Mbit/s + 150 ms", latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const FAST_LINK = { name: "9 Mbit/s + 40 ms", latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8 };
// The phone profile the figures are named after: a Pixel 7's whole screen, not Playwright's
// device entry (412x839, its screen less the browser's bars).
const PHONE = {
  viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true,
  userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 Mobile Safari/537.36",
};
const TABLET = { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const GOALS = {
  performance: 90, accessibility: 100, bestPractices: 100,
  slowHome: 5.0, fastHome: 2.0, repeatHome: 0.8, longestTask: 200, bytesBeforeHome: 900e3, wholeGame: 2.0e6,
};
const FOUR_PLAYER_BUBBLE = 3;
const FRAME_SECONDS = 5;
// Nothing of the browser's own on the network or the cores while a figure is taken.
const QUIET_ARGS = ["--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--no-first-run", "--disable-quic"];
const BROWSER_ARGS = ["--disable-gpu", ...QUIET_ARGS];

const mb = (bytes) => (bytes / 1e6).toFixed(2);
const kb = (bytes) => (bytes / 1e3).toFixed(0);
const s = (ms) => (ms / 1000).toFixed(2);
const verdict = (met) => (met ? "met" : "NOT MET");
const list = (values, format) => values.map(format).join(" / ");

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// --- lighthouse ----------------------------------------------------------------------------------
// A phone's browser composites the page on its GPU, so each frame of the canvas costs its main
// thread next to nothing. With --disable-gpu Chromium composites in software instead: every WebGL
// frame makes the main thread wait while the GPU process draws it on the CPU and reads it back
// (some 13 ms of a 16 ms home-menu frame here, where the game's own work is under 1 ms), and
// Lighthouse counts that wait as the page's blocking time. So the audit that stands for a phone
// lets Chromium composite through its GPU path, with SwiftShader as the "GPU" (no GPU here); the
// software-composited audit runs too and is printed beside it, judged against nothing.
const GPU_COMPOSITING = ["--ignore-gpu-blocklist", "--enable-gpu-rasterization", "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader"];
// Chromium on Android runs its audio service inside the browser process; on Linux it is a process
// of its own, started when a page makes its first AudioContext, and the page waits for that start
// (some 60 ms here, 3 ms in-process).
const PHONE_AUDIO = ["--disable-features=AudioServiceOutOfProcess"];
const LIGHTHOUSE_SETUPS = [
  { name: "GPU compositing, as a phone", flags: [...GPU_COMPOSITING, ...PHONE_AUDIO, ...QUIET_ARGS], judged: true, tag: "" },
  { name: "software compositing (--disable-gpu), audio out of process", flags: ["--enable-unsafe-swiftshader", ...BROWSER_ARGS],
    judged: false, tag: "-software" },
];

async function lighthouseRuns(url, setup) {
  const { default: lighthouse } = await importFromWeb("lighthouse");
  const { launch } = await importFromWeb("chrome-launcher");
  const runs = [];
  for (let run = 0; run < RUNS; ++run) {
    const folder = mkdtempSync(`${tmpdir()}/tidepool-lighthouse-`);
    const chrome = await launch({
      chromePath: CHROMIUM, userDataDir: folder,
      chromeFlags: ["--headless=new", ...setup.flags, ...(process.getuid() === 0 ? ["--no-sandbox"] : [])],
    });
    try {
      const result = await lighthouse(url, {
        port: chrome.port, output: "json", logLevel: "error",
        onlyCategories: ["performance", "accessibility", "best-practices", "seo"],
      });
      runs.push(result.lhr);
      // Each run's whole report beside the site, for a look at what decided the figures.
      writeFileSync(`${dirname(SITE)}/lighthouse${setup.tag}-${run + 1}.json`, result.report);
    } finally {
      await chrome.kill();
      rmSync(folder, { recursive: true, force: true });
    }
  }
  return runs;
}

async function lighthouseFigures(url) {
  for (const setup of LIGHTHOUSE_SETUPS) {
    printLighthouse(`lighthouse, ${setup.name}`, await lighthouseRuns(url, setup), setup);
  }
}

function printLighthouse(label, runs, { judged, tag }) {
  const score = (lhr, category) => Math.round(lhr.categories[category].score * 100);
  const audit = (lhr, id) => lhr.audits[id];
  const scores = (category) => runs.map((lhr) => score(lhr, category));
  const line = (name, category, goal) => {
    const values = scores(category);
    console.log(judged
      ? `${label}, ${name} (goal >= ${goal} in ${RUNS} of ${RUNS}): ${values.join(" / ")} ` +
        `${verdict(values.every((value) => value >= goal))}`
      : `${label}, ${name}: ${values.join(" / ")}`);
  };
  line("performance", "performance", GOALS.performance);
  line("accessibility", "accessibility", GOALS.accessibility);
  line("best practices", "best-practices", GOALS.bestPractices);
  console.log(`${label}, seo: ${scores("seo").join(" / ")}`);
  for (const [id, name] of [["first-contentful-paint", "first paint"], ["largest-contentful-paint", "largest paint"],
    ["total-blocking-time", "total blocking time"], ["speed-index", "speed index"],
    ["cumulative-layout-shift", "layout shift"]]) {
    console.log(`${label}, ${name}: ${runs.map((lhr) => audit(lhr, id).displayValue).join(" / ")}`);
  }
  const failing = new Set();
  for (const lhr of runs) {
    for (const category of ["accessibility", "best-practices", "seo"]) {
      for (const ref of lhr.categories[category].auditRefs) {
        const result = lhr.audits[ref.id];
        if (ref.weight > 0 && result.score !== null && result.score < 1) {
          failing.add(`${ref.id} (${result.title})`);
        }
      }
    }
  }
  if (failing.size > 0) {
    console.log(`${label}, audits not passed: ${[...failing].join("; ")}`);
  }
  const tasks = runs.map((lhr) => Math.max(0, ...(audit(lhr, "long-tasks").details?.items ?? []).map((task) => task.duration)));
  console.log(`${label}, longest task (simulated): ${list(tasks, (ms) => ms.toFixed(0))} ms; ` +
    `reports in ${dirname(SITE)}/lighthouse${tag}-N.json`);
}

// --- load ------------------------------------------------------------------------------------------
// A phone's browser with a profile in `folder` (kept, so that a restart finds its service worker).
function launchPhone(folder) {
  return chromium.launchPersistentContext(folder, {
    ...PHONE, executablePath: CHROMIUM, chromiumSandbox: process.getuid() !== 0, args: BROWSER_ARGS,
  });
}

// The home menu taking taps: its scene runs (no transition left) and its bubbles are in.
function homeTakesTaps() {
  try {
    const scene = window.tidepool.dump().scene;
    return scene.children.length === 1 && scene.children[0].type === "HomeScene"
      && JSON.stringify(scene).includes("\"BallBtn\"");
  } catch (error) {
    return false;
  }
}

// Navigates in real time over `link` at `cpu` times slowdown; resolves with the bytes that arrived
// before the home menu took taps, the milliseconds from navigation to then, and the longest
// main-thread task on the way.
async function visit(context, url, link, cpu = 1) {
  const page = context.pages()[0] ?? await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", { offline: false, ...link });
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpu });
  let bytes = 0;
  let counting = true;
  cdp.on("Network.dataReceived", (event) => { bytes += counting ? event.encodedDataLength : 0; });
  cdp.on("Network.responseReceived", (event) => { bytes += counting ? event.response.encodedDataLength ?? 0 : 0; });
  await page.addInitScript(() => {
    // When the game drew its first frame (the loading card goes): the start before it, the splash after.
    const watchLaunch = setInterval(() => {
      if (window.tidepool) {
        clearInterval(watchLaunch);
        window.tidepool.ready.then(() => { window.launchedAt = performance.now(); });
      }
    }, 1);
    window.longestTask = 0;
    new PerformanceObserver((entries) => {
      for (const entry of entries.getEntries()) {
        window.longestTask = Math.max(window.longestTask, entry.duration);
      }
    }).observe({ type: "longtask", buffered: true });
  });
  await page.goto(url, { waitUntil: "commit" });
  await page.waitForFunction(homeTakesTaps, null, { polling: "raf", timeout: 120000 });
  counting = false;
  const milliseconds = await page.evaluate(() => performance.now());
  const longestTask = await page.evaluate(() => window.longestTask);
  // The start's files (the loader, the wasm and the data) all in.
  const filesIn = await page.evaluate(() => Math.max(...performance.getEntriesByType("resource")
    .filter((entry) => /\/game\.[0-9a-f]+\.(js|wasm|data)$/.test(entry.name)).map((entry) => entry.responseEnd)));
  const launched = await page.evaluate(() => window.launchedAt);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  await cdp.detach();
  return { bytes, milliseconds, longestTask, filesIn, launched };
}

async function serviceWorkerInCharge(context) {
  const page = context.pages()[0];
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
}

// One first visit over `link`, then a repeat in the same browser and one after it restarts.
async function loadRun(url, link, cpu) {
  const folder = mkdtempSync(`${tmpdir()}/tidepool-profile-`);
  try {
    let context = await launchPhone(folder);
    const first = await visit(context, url, link, cpu);
    await serviceWorkerInCharge(context);
    const repeat = await visit(context, url, link, cpu);
    await context.close();
    context = await launchPhone(folder);
    const restarted = await visit(context, url, link, cpu);
    await context.close();
    return { first, repeat, restarted };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Every file of the build as the server sends it to a browser that takes brotli.
function wholeGameBytes() {
  const build = JSON.parse(readFileSync(`${SITE}/index.html`, "utf8").match(/window\.TIDEPOOL_BUILD = (\{.*\});/)[1]);
  const sent = (name) => statSync(existsSync(`${SITE}/${name}.br`) ? `${SITE}/${name}.br` : `${SITE}/${name}`).size;
  return ["index.html", ...Object.values(build.files)].reduce((sum, name) => sum + sent(name), 0);
}

async function loadFigures(url) {
  const slow = [];
  const fast = [];
  const cpu4 = [];
  for (let run = 0; run < RUNS; ++run) {
    slow.push(await loadRun(url, SLOW_LINK, 1));
    fast.push(await loadRun(url, FAST_LINK, 1));
    cpu4.push(await visitOnce(url, SLOW_LINK, 4));
  }
  const homes = (runs, key) => runs.map((run) => run[key].milliseconds);
  const line = (what, values, goal) => console.log(`${what} (goal <= ${goal.toFixed(1)} s): ` +
    `${list(values, s)} s ${verdict(values.every((value) => value <= goal * 1000))}`);
  line(`home menu taking taps, first visit, ${SLOW_LINK.name}`, homes(slow, "first"), GOALS.slowHome);
  line(`home menu taking taps, first visit, ${FAST_LINK.name}`, homes(fast, "first"), GOALS.fastHome);
  line(`repeat visit, ${FAST_LINK.name}`, homes(fast, "repeat"), GOALS.repeatHome);
  line(`repeat visit after the browser restarts, ${FAST_LINK.name}`, homes(fast, "restarted"), GOALS.repeatHome);
  line(`repeat visit, ${SLOW_LINK.name}`, homes(slow, "repeat"), GOALS.repeatHome);
  // Where the time goes: the start's files in, the game's first frame (the card goes), the home menu.
  const phases = (runs, key) => list(runs.map((run) => run[key]),
    (visit) => `${s(visit.filesIn)}, ${s(visit.launched)}, ${s(visit.milliseconds)}`);
  for (const [what, runs, key] of [[`first visit, ${SLOW_LINK.name}`, slow, "first"], [`first visit, ${FAST_LINK.name}`, fast, "first"],
    [`repeat visit, ${FAST_LINK.name}`, fast, "repeat"], [`after the browser restarts, ${FAST_LINK.name}`, fast, "restarted"]]) {
    console.log(`  files in, first frame, home menu, ${what}: ${phases(runs, key)} s`);
  }
  const tasks = cpu4.map((visit) => visit.longestTask);
  console.log(`longest main-thread task to the home menu, 4x CPU slowdown, ${SLOW_LINK.name} ` +
    `(goal <= ${GOALS.longestTask} ms): ${list(tasks, (ms) => ms.toFixed(0))} ms ` +
    `${verdict(tasks.every((ms) => ms <= GOALS.longestTask))}`);
  const before = slow.map((run) => run.first.bytes);
  console.log(`bytes over the wire before the home menu takes taps (goal <= ${kb(GOALS.bytesBeforeHome)} KB): ` +
    `${list(before, kb)} KB ${verdict(before.every((bytes) => bytes <= GOALS.bytesBeforeHome))}`);
  const whole = wholeGameBytes();
  console.log(`the whole game over the wire, brotli (goal <= ${mb(GOALS.wholeGame)} MB): ${mb(whole)} MB ` +
    `${verdict(whole <= GOALS.wholeGame)}`);
}

async function visitOnce(url, link, cpu) {
  const folder = mkdtempSync(`${tmpdir()}/tidepool-profile-`);
  try {
    const context = await launchPhone(folder);
    const result = await visit(context, url, link, cpu);
    await context.close();
    return result;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// --- frames ----------------------------------------------------------------------------------------
// One four-player game at `query` in an open tab: frames a second over FRAME_SECONDS of its first
// board, the main thread's busy milliseconds per frame, the canvas's backing and CSS size, and how
// many creatures the board shows.
async function framesPerSecond(game, query) {
  game.address = `${game.address.split("?")[0]}?${query}`;
  await game.load();
  await game.page.waitForFunction(homeTakesTaps, null, { timeout: 20000 });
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
  await game.cdp.send("Performance.enable");
  const busy = async () => {
    const { metrics } = await game.cdp.send("Performance.getMetrics");
    return metrics.find((metric) => metric.name === "TaskDuration").value;
  };
  // A frame that repeats the last one is not drawn again; each drawn frame starts with one clear.
  await game.page.evaluate(() => {
    window.benchDrawn = 0;
    for (const context of [WebGLRenderingContext, WebGL2RenderingContext]) {
      const clear = context.prototype.clear;
      if (!clear.counting) {
        context.prototype.clear = function (...mask) {
          window.benchDrawn += 1;
          return clear.apply(this, mask);
        };
        context.prototype.clear.counting = true;
      }
    }
  });
  const busyBefore = await busy();
  const counted = await game.page.evaluate((seconds) => new Promise((resolve) => {
    window.benchDrawn = 0;
    let count = 0;
    const start = performance.now();
    function frame(now) {
      if (now - start >= seconds * 1000) {
        resolve({ count, drawn: window.benchDrawn, seconds: (now - start) / 1000 });
        return;
      }
      count += 1;
      requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
  }), FRAME_SECONDS);
  const busyMs = ((await busy()) - busyBefore) * 1000;
  await game.cdp.send("Performance.disable");
  const canvas = await game.page.evaluate(() => {
    const element = document.querySelector("canvas");
    return [element.width, element.height, element.clientWidth, element.clientHeight];
  });
  return {
    frames: counted.count / counted.seconds, drawn: counted.drawn / counted.seconds,
    msPerFrame: busyMs / Math.max(1, counted.count), canvas, creatures,
  };
}

// Every variant of a device in turn, round after round, so a busy moment of the machine falls on
// all alike; prints each variant's median.
async function frameFigures(url, name, device, variants) {
  const context = await launchProfile(device);
  try {
    const game = await Game.openIn(context, url, "seed=4");
    const results = new Map(variants.map((variant) => [variant, []]));
    for (let round = 0; round < RUNS; ++round) {
      for (const variant of variants) {
        results.get(variant).push(await framesPerSecond(game, `seed=4${variant}`));
      }
    }
    for (const variant of variants) {
      const runs = results.get(variant);
      const { canvas, creatures } = runs[runs.length - 1];
      const frames = runs.map((run) => run.frames);
      const ms = runs.map((run) => run.msPerFrame);
      const drawn = runs.map((run) => run.drawn);
      console.log(`frames, ${name}${variant ? `, ${variant.slice(1)}` : ", the page's cap"}, four-player board ` +
        `(${creatures} creatures), canvas ${canvas[0]}x${canvas[1]} for ${canvas[2]}x${canvas[3]} CSS px: ` +
        `${median(frames).toFixed(1)} a second (runs: ${list(frames, (f) => f.toFixed(0))}), main thread ` +
        `${median(ms).toFixed(1)} ms a frame (runs: ${list(ms, (m) => m.toFixed(1))}), drawn ` +
        `${median(drawn).toFixed(1)} a second (runs: ${list(drawn, (d) => d.toFixed(0))})`);
    }
  } finally {
    await context.close();
  }
}

const site = await startSite();
const parts = process.argv[2] ? [process.argv[2]] : ["lighthouse", "load", "frames"];
try {
  if (parts.includes("lighthouse")) {
    await lighthouseFigures(site.url);
  }
  if (parts.includes("load")) {
    await loadFigures(site.url);
  }
  if (parts.includes("frames")) {
    await frameFigures(site.url, "phone 412x915 @2.625", PHONE, ["", "&ratio=1.5", "&ratio=1.25", "&ratio=1"]);
    await frameFigures(site.url, "tablet 820x1180 @2", TABLET, [""]);
  }
} finally {
  await site.stop();
}
