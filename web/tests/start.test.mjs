// How the page starts and ends like an app: one "Try again" card whichever file fails, a frame
// without its own origin told what it lacks, the back button pausing a game, a page the player may
// zoom, a stored copy that refuses writes set aside for a new one, and the storage kept once there
// is progress.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { test } from "node:test";
import { boardReady, centre, clearPointIn, findAll, findType, Game, layerOf, PHONE, useSiteAndBrowser } from "./harness.mjs";

const suite = useSiteAndBrowser();

const ONE_PLAYER_BUBBLE = 0;
const STORAGE_KEY = "tidepoolpair/keyvalues.sqlite";

// Every file the page needs before its game runs, and two ways each can fail.
const FILES = ["tidepool.*.js", "game.*.js", "game.*.wasm", "game.*.data"];
const FAILURES = [
  { what: "a 503", fail: (route) => route.fulfill({ status: 503, body: "busy" }) },
  { what: "a dropped connection", fail: (route) => route.abort("connectionreset") },
];

for (const file of FILES) {
  test(`${file} failing (${FAILURES.map((failure) => failure.what).join(", ")}) ends in the Try again card, which then loads the game`, async () => {
    for (const failure of FAILURES) {
      const context = await suite.browser.newContext({ ...PHONE, serviceWorkers: "block" });
      try {
        const page = await context.newPage();
        await page.route(`**/${file}`, failure.fail);
        await page.goto(`${suite.site.url}?virtual=1`);
        await page.locator("#retry").waitFor({ state: "visible", timeout: 20000 });
        assert.match(await page.locator("#message").textContent(), /could not be loaded.*try again/i, failure.what);
        assert.equal(await page.locator("#progress").isVisible(), false, "no empty bar beside the card");
        await page.unroute(`**/${file}`);
        await page.locator("#retry").click();
        await page.waitForFunction(() => window.tidepool, null, { timeout: 20000 });
        await page.evaluate(() => window.tidepool.ready);
        assert.equal(await page.evaluate(() => window.Module._tidepool_running()), 1, failure.what);
        assert.equal(await page.locator("#loading").isVisible(), false);
      } finally {
        await context.close();
      }
    }
  });
}

test("in a sandboxed frame without its own origin the card says what the frame lacks", async () => {
  const context = await suite.browser.newContext({ ...PHONE });
  try {
    const page = await context.newPage();
    await page.goto(`${suite.site.url}sw.js`);
    await page.setContent(`<iframe sandbox="allow-scripts" src="${suite.site.url}?virtual=1" style="width:400px;height:800px"></iframe>`);
    const frame = page.frameLocator("iframe");
    await frame.locator("#retry").waitFor({ state: "visible", timeout: 20000 });
    const message = await frame.locator("#message").textContent();
    assert.match(message, /sandbox without allow-same-origin/);
    assert.doesNotMatch(message, /connection/);
  } finally {
    await context.close();
  }
});

test("the page can be zoomed and describes itself; the canvas takes every gesture", async () => {
  const game = await Game.open(suite.browser, suite.site.url);
  try {
    const viewport = await game.page.locator("meta[name=viewport]").getAttribute("content");
    assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/);
    const description = await game.page.locator("meta[name=description]").getAttribute("content");
    assert.ok(description.length > 50, description);
    assert.equal(await game.page.evaluate(() => getComputedStyle(document.querySelector("canvas")).touchAction), "none");
    // The loading card's creature is part of the page: its first paint waits for no picture.
    assert.equal(await game.page.locator("#loading img").count(), 0);
  } finally {
    await game.close();
  }
});

async function startOnePlayerGame(game) {
  const tree = await game.stepUntil("home menu", (dump) => layerOf(dump, "HomeScene"));
  const bubble = findType(tree, "BallBtn").find((node) => node.tag === ONE_PLAYER_BUBBLE);
  await game.tap(...centre(bubble.children[0].box));
  return game.stepUntil("first one-player board", boardReady, 8);
}

// Finds the first board's twin, then lets the clock run out and the result be stored.
async function playOneStage(game) {
  const tree = await startOnePlayerGame(game);
  const targetId = layerOf(tree, "SingleLayer").props.targetId;
  const creatures = findType(tree, "SeaSprite");
  const twin = creatures.find((creature) => creature.props.id === targetId);
  await game.tap(...clearPointIn(twin.box, creatures.filter((other) => other !== twin).map((other) => other.box)));
  await game.stepUntil("the next board", (dump) => boardReady(dump) && layerOf(dump, "SingleLayer").props.stage === 1, 3);
  await game.stepUntil("the end of the game", (dump) => findType(dump, "GameClock")[0]?.props.ended, 40, 60);
  await game.step(120);
}

// The browser's own back button (not the page's history.back()).
async function pressBack(game) {
  await game.cdp.send("Page.navigateToHistoryEntry", {
    entryId: await game.cdp.send("Page.getNavigationHistory").then(({ currentIndex, entries }) => entries[currentIndex - 1].id),
  });
}

test("the back button during a game pauses it and stays; on the home menu it leaves", async () => {
  const game = await Game.openBlank(suite.browser);
  try {
    await game.page.goto("about:blank#before");
    game.address = `${suite.site.url}?virtual=1`;
    await game.load();
    await startOnePlayerGame(game);
    for (let press = 0; press < 2; ++press) {
      await pressBack(game);
      await game.page.waitForFunction(() => history.state?.tidepool === "game");
      await game.step(60);
      const tree = await game.dump();
      assert.equal(layerOf(tree, "SingleLayer")?.props.touchLocked, true, `press ${press + 1}: the game is paused`);
      assert.equal(findType(tree, "PausePad")[0]?.props.touchEnable, true, `press ${press + 1}: its pause pad shows`);
      assert.ok(game.page.url().startsWith(suite.site.url));
    }

    // Home through the pause pad: the game's history entry goes with it, and back leaves the page.
    const home = findAll(await game.dump(), (node) => node.image === "paused_bt_home.png")[0];
    await game.tap(...centre(home.box));
    await game.stepUntil("home menu", (dump) => layerOf(dump, "HomeScene"), 5);
    await game.page.waitForFunction(() => history.state === null);
    await pressBack(game);
    await game.page.waitForURL("about:blank#before");
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

// A valid SQLite file whose kv table has another shape: it opens, and every write to it fails.
function foreignStoreBase64() {
  const made = spawnSync("python3", ["-c", `
import base64, os, sqlite3, sys, tempfile
path = os.path.join(tempfile.mkdtemp(), "kv.sqlite")
db = sqlite3.connect(path)
db.execute("CREATE TABLE kv (name TEXT, payload BLOB, UNIQUE(name, payload))")
db.execute("INSERT INTO kv VALUES ('owner', x'00')")
db.commit()
db.close()
sys.stdout.write(base64.b64encode(open(path, "rb").read()).decode())
`], { encoding: "utf8" });
  assert.equal(made.status, 0, made.stderr);
  return made.stdout;
}

test("a stored copy of another shape is set aside, once, and a new store keeps the next game", async () => {
  const foreign = foreignStoreBase64();
  const game = await Game.openBlank(suite.browser);
  try {
    await game.page.goto(`${suite.site.url}sw.js`);
    await game.page.evaluate(([key, value]) => localStorage.setItem(key, value), [STORAGE_KEY, foreign]);
    game.address = `${suite.site.url}?virtual=1`;
    await game.load();
    await playOneStage(game);
    const aside = await game.run(`localStorage.getItem(${JSON.stringify(STORAGE_KEY + ".set-aside")})`);
    assert.equal(aside, foreign, "the other store is kept as it was");
    const stored = await game.run(`localStorage.getItem(${JSON.stringify(STORAGE_KEY)})`);
    assert.ok(stored && stored !== foreign, "a new store took its place");
    const lines = game.console.filter((line) => line.startsWith("StoreMirror: the saved progress is a store this game cannot write"));
    assert.equal(lines.length, 1, game.console.join("\n"));

    await game.reload();
    await game.stepUntil("home menu after the reload", (dump) => layerOf(dump, "HomeScene"));
    assert.ok(game.console.includes("1,1"), `the new store kept the game: ${game.console.filter((line) => /^\d+,\d+$/.test(line))}`);
    assert.equal(game.console.filter((line) => line.includes("cannot write")).length, 0, "the new store takes writes");
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test("the browser is asked to keep the site's storage once there is progress, not before", async () => {
  const game = await Game.openBlank(suite.browser);
  try {
    await game.context.addInitScript(() => {
      window.persistAsked = 0;
      navigator.storage.persist = () => {
        window.persistAsked += 1;
        return Promise.resolve(false);
      };
      navigator.storage.persisted = () => Promise.resolve(false);
    });
    game.address = `${suite.site.url}?virtual=1`;
    await game.load();
    await game.stepUntil("home menu", (dump) => layerOf(dump, "HomeScene"));
    assert.equal(await game.run("window.persistAsked"), 0, "no progress yet");
    await playOneStage(game);
    await game.page.waitForFunction(() => window.persistAsked === 1);
    await game.step(600);
    assert.equal(await game.run("window.persistAsked"), 1, "asked once");
  } finally {
    await game.close();
  }
});
