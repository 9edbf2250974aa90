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
import { Game, SITE, findType, launchProfile, screenLayer, startSite } from "./harness.mjs";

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

test("a new build on the server replaces the phone's cached one whole, and its old cache goes", async () => {
  const folder = mkdtempSync(`${tmpdir()}/tidepool-site-`);
  const served = `${folder}/site`;
  cpSync(SITE, served, { recursive: true });
  const host = await startSite(served);
  const context = await launchProfile();
  try {
    const game = await Game.openIn(context, host.url);
    const oldVersion = buildOf(served).version;
    await game.run("navigator.serviceWorker.ready.then(() => true)");
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    assert.deepEqual(await game.run("caches.keys()"), [`tidepoolpair-${oldVersion}`]);

    packageNewBuild(served);
    const newBuild = buildOf(served);
    const newVersion = newBuild.version;
    assert.notEqual(newVersion, oldVersion);
    await game.reload();
    assert.equal(await game.run("window.tidepool.build.version"), newVersion, "online, the page is the new build");
    await game.page.waitForFunction((version) => caches.keys().then((keys) => keys.length === 1
      && keys[0] === `tidepoolpair-${version}`), newVersion, { timeout: 20000 });
    const loaded = await game.run(`performance.getEntriesByType("resource").map((entry) => entry.name)
      .filter((name) => /\\/(game|tidepool)\\./.test(name))`);
    for (const name of loaded) {
      assert.ok(Object.values(newBuild.files).some((file) => name.endsWith(`/${file}`)), `${name} is of the new build`);
    }

    // Offline, the new build now starts from the cache and plays.
    await game.context.setOffline(true);
    await game.reload();
    assert.equal(await game.run("window.tidepool.build.version"), newVersion);
    await game.stepUntil("home menu", (tree) => screenLayer(tree)?.type === "HomeScene");
    assert.ok(findType(await game.dump(), "BallBtn").length > 0);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
    host.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});
