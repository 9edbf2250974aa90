// How the site is served and updated: compressed twins with the right headers, a year's caching
// only for files named by their content, and a new build taking over a phone's cached one whole.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { fileURLToPath } from "node:url";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import { after, before, test } from "node:test";
import { Game, SITE, boardReady, centre, findType, launchProfile, launchProfileIn, screenLayer, startSite } from "./harness.mjs";

const repo = fileURLToPath(new URL("../..", import.meta.url));
let site;

before(async () => {
  site = await startSite();
});

after(() => site?.stop());

// A raw GET (fetch would undo the content coding): status, headers and the body's bytes.
function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    request(url, { headers }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on("error", reject).end();
  });
}

// The build a site folder's index.html names (window.TIDEPOOL_BUILD).
function buildOf(folder = SITE) {
  return JSON.parse(readFileSync(`${folder}/index.html`, "utf8").match(/window\.TIDEPOOL_BUILD = (\{.*\});/)[1]);
}

const ENCODINGS = [
  { accept: "gzip, deflate, br", sent: "br", decode: brotliDecompressSync },
  { accept: "gzip", sent: "gzip", decode: gunzipSync },
  { accept: "br;q=0, gzip;q=1", sent: "gzip", decode: gunzipSync },
  { accept: "identity", sent: undefined, decode: (body) => body },
];

test("each file goes out in the best coding the browser accepts, with its own type and the same bytes", async () => {
  const files = buildOf().files;
  const wasm = readFileSync(`${SITE}/${files["game.wasm"]}`);
  for (const encoding of ENCODINGS) {
    const response = await get(`${site.url}${files["game.wasm"]}`, { "Accept-Encoding": encoding.accept });
    assert.equal(response.status, 200);
    assert.equal(response.headers["content-encoding"], encoding.sent, encoding.accept);
    assert.equal(response.headers["content-type"], "application/wasm");
    assert.equal(response.headers.vary, "Accept-Encoding");
    assert.equal(Number(response.headers["content-length"]), response.body.length);
    assert.ok(encoding.decode(response.body).equals(wasm), `${encoding.accept}: the bytes survive`);
  }
  const twin = await get(`${site.url}${files["game.wasm"]}.br`);
  assert.equal(twin.status, 404, "the twins themselves are not pages of the site");
});

test("content-named files are kept for a year; the page and the service worker are checked every visit", async () => {
  const files = buildOf().files;
  const cases = [
    [files["game.data"], /max-age=31536000.*immutable/],
    [files["tidepool.js"], /immutable/],
    [files.manifest, /immutable/],
    ["", /^no-cache$/],
    ["index.html", /^no-cache$/],
    ["sw.js", /^no-cache$/],
  ];
  for (const [path, cacheControl] of cases) {
    const response = await get(`${site.url}${path}`, { "Accept-Encoding": "br" });
    assert.equal(response.status, 200, path);
    assert.match(response.headers["cache-control"], cacheControl, path);
  }
  const manifest = await get(`${site.url}${files.manifest}`);
  assert.equal(manifest.headers["content-type"], "application/manifest+json");
});

// The same game in a new build: the page's script changes, so every name that depends on it does.
function packageNewBuild(into) {
  const page = mkdtempSync(`${tmpdir()}/tidepool-page-`);
  try {
    cpSync(`${repo}web`, page, { recursive: true, filter: (path) => !path.includes("node_modules") && !path.includes("tests") });
    appendFileSync(`${page}/tidepool.js`, "// the next build\n");
    const packaged = spawnSync("/usr/bin/python3", [`${repo}scripts/web/package-site`, `${SITE}/../link`, page,
      `${repo}res/fishes/circlefish1.png`, into], { encoding: "utf8" });
    assert.equal(packaged.status, 0, packaged.stderr);
  } finally {
    rmSync(page, { recursive: true, force: true });
  }
}

// "offline" once the server is gone: a fetch the worker cannot answer from a cache fails.
function networkOf(game) {
  return game.run("fetch('no-such-file.js').then(() => 'answered', () => 'offline')");
}

// Resolves once the profile's worker has cached build `version` whole and is the one in charge.
async function workerOf(game, version) {
  const settled = `navigator.serviceWorker.getRegistration().then(async (registration) => Boolean(registration?.active
    && !registration.installing && !registration.waiting && navigator.serviceWorker.controller
    && (await caches.keys()).includes("tidepoolpair-${version}")))`;
  await game.homeWithBoards();
  for (let poll = 0; poll < 150; ++poll) {
    if (await game.run(settled)) {
      return;
    }
    await game.page.waitForTimeout(200);
  }
  throw new Error(`build ${version} never took charge`);
}

// The files of build `version` the cache holds, by name.
async function cachedNames(game, version) {
  return game.run(`caches.open("tidepoolpair-${version}").then((cache) => cache.keys())
    .then((requests) => requests.map((request) => new URL(request.url).pathname.slice(1)).sort())`);
}

test("a new build: found on the next online start, cached whole, then the start from then on, offline too; an open game keeps its own", async () => {
  const folder = mkdtempSync(`${tmpdir()}/tidepool-site-`);
  const served = `${folder}/site`;
  cpSync(SITE, served, { recursive: true });
  let host = await startSite(served);
  const context = await launchProfile();
  try {
    const oldBuild = buildOf(served);
    const open = await Game.openIn(context, host.url);
    await workerOf(open, oldBuild.version);
    const oldFiles = Object.values(oldBuild.files).concat(readFileSync(`${served}/sw.js`, "utf8")
      .match(/icon-[a-z]+-\d+\.[0-9a-f]+\.png/g)).filter((name, index, all) => all.indexOf(name) === index);
    assert.deepEqual(await cachedNames(open, oldBuild.version), ["", ...oldFiles].sort(), "the build, icons included");
    // The game that stays open through the deploy: into a one-player board.
    let tree = await open.stepUntil("home menu", (dump) => screenLayer(dump)?.type === "HomeScene");
    const bubble = findType(tree, "BallBtn").find((node) => node.tag === 0);
    await open.tap(...centre(bubble.children[0].box));

    packageNewBuild(served);
    const newBuild = buildOf(served);
    assert.notEqual(newBuild.version, oldBuild.version);

    // The next start, online: still the cached build (a start never waits for the network), which
    // finds the new one; its worker caches it whole and takes over.
    const next = await Game.openIn(context, host.url);
    assert.equal(await next.run("window.tidepool.build.version"), oldBuild.version);
    await workerOf(next, newBuild.version);
    assert.deepEqual((await cachedNames(next, newBuild.version)).length, (await cachedNames(open, oldBuild.version)).length);
    await next.closeTab();

    // The open game was never swapped: the same build, still playing its board.
    assert.equal(await open.run("window.tidepool.build.version"), oldBuild.version);
    await open.stepUntil("a one-player board", boardReady, 8);
    await open.closeTab();

    // From then on the start is the new build, and its page says so to the worker, which lets the
    // old build's cache go now that no page runs it.
    const started = await Game.openIn(context, host.url);
    assert.equal(await started.run("window.tidepool.build.version"), newBuild.version);
    await started.homeWithBoards();
    await started.page.waitForFunction((version) => caches.keys().then((keys) => keys.length === 1
      && keys[0] === `tidepoolpair-${version}`), newBuild.version, { timeout: 20000 });

    // Offline for real (the server gone): the new build again, whole, and it plays.
    await host.stop();
    host = undefined;
    await started.reload();
    assert.equal(await started.run("window.tidepool.build.version"), newBuild.version);
    await started.stepUntil("home menu", (dump) => screenLayer(dump)?.type === "HomeScene");
    assert.ok(findType(await started.dump(), "BallBtn").length > 0);
    assert.equal(await networkOf(started), "offline", "the test is really offline");
    assert.deepEqual(started.errors, []);
  } finally {
    await context.close();
    await host?.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});

// A start in real time, at the site's own address: resolves once the home menu shows its bubbles
// and the boards are in.
async function homeInRealTime(game) {
  await game.page.waitForFunction(() => {
    const scene = window.tidepool.dump().scene;
    return !window.Module.awaitsLateFiles() && scene.children.length === 1
      && scene.children[0].type === "HomeScene" && JSON.stringify(scene).includes("\"BallBtn\"");
  }, null, { timeout: 30000 });
}

// Where the browser found the page: "cache" when a route of the worker served it straight from
// the build's cache, without the worker's fetch handler.
function pageSource(game) {
  return game.run("performance.getEntriesByType('navigation')[0].workerFinalSourceType");
}

test("at the site's own address the start comes straight from the worker's cache, and a restarted browser starts it with the server stopped", async () => {
  const folder = mkdtempSync(`${tmpdir()}/tidepool-site-`);
  const profile = `${folder}/profile`;
  const served = `${folder}/site`;
  cpSync(SITE, served, { recursive: true });
  let host = await startSite(served);
  const url = host.url;
  let context = await launchProfileIn(profile);
  try {
    const build = buildOf(served);
    const first = await Game.openIn(context, url);
    await workerOf(first, build.version);
    await first.closeTab();

    // A new build on the server: a start at the site's address is still the cached build, from its
    // worker's routes (the tab closes at its first frame, before it looks for a newer build).
    packageNewBuild(served);
    const plain = await Game.openIn(context, url, "");
    assert.equal(await plain.run("window.tidepool.build.version"), build.version);
    assert.equal(await pageSource(plain), "cache");
    await plain.closeTab();

    // The server gone and the browser started again on the same profile: the build, from its
    // worker's routes, in real time to the home menu with its boards.
    await host.stop();
    host = undefined;
    await context.close();
    context = await launchProfileIn(profile);
    const restarted = await Game.openIn(context, url, "");
    assert.equal(await restarted.run("window.tidepool.build.version"), build.version);
    assert.equal(await pageSource(restarted), "cache");
    await homeInRealTime(restarted);
    assert.equal(await networkOf(restarted), "offline", "the test is really offline");
    assert.deepEqual(restarted.errors, []);
  } finally {
    await context.close();
    await host?.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});

// Known fault: with every tab of the site closed before a deploy, the next start's check for a new
// build (registration.update()) can stay unanswered, without sw.js ever being fetched, so the new
// build is not found during that visit. Kept running, reported as to do, until it is mended.
test("with every tab closed before a deploy, the next start finds the new build and it takes charge", {
  todo: "Chromium can leave the start's update check unanswered",
}, async () => {
  const folder = mkdtempSync(`${tmpdir()}/tidepool-site-`);
  const served = `${folder}/site`;
  cpSync(SITE, served, { recursive: true });
  const host = await startSite(served);
  const context = await launchProfileIn(`${folder}/profile`);
  try {
    const first = await Game.openIn(context, host.url);
    await workerOf(first, buildOf(served).version);
    await first.closeTab();
    packageNewBuild(served);
    const next = await Game.openIn(context, host.url);
    await workerOf(next, buildOf(served).version);
  } finally {
    await context.close();
    await host.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});
