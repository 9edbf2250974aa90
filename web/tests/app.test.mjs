// The page as a phone app: it installs, plays offline from its service worker, keeps the best stage
// whatever order two tabs write in, never judges a touch the browser takes back or one held while
// the page was hidden, and draws and takes touches across the whole canvas without WebGL.
import assert from "node:assert/strict";
import { test } from "node:test";
import { boardReady, centre, clearPointIn, findType, Game, launchBrowser, launchProfile, layerOf, PHONE, startSite, useSiteAndBrowser } from "./harness.mjs";

const suite = useSiteAndBrowser();

const ONE_PLAYER_BUBBLE = 0;
const GAME_SECONDS = 30;

function stageLines(game) {
  return game.console.filter((line) => /^\d+,\d+$/.test(line));
}

async function startOnePlayerGame(game) {
  const tree = await game.stepUntil("home menu", (dump) => layerOf(dump, "HomeScene"));
  const bubble = findType(tree, "BallBtn").find((node) => node.tag === ONE_PLAYER_BUBBLE);
  await game.tap(...centre(bubble.children[0].box));
  return game.stepUntil("first one-player board", boardReady, 8);
}

// The board's creatures split into the target's twins and the rest, each with a point only it covers.
function creaturesOf(tree) {
  const targetId = layerOf(tree, "SingleLayer").props.targetId;
  const creatures = findType(tree, "SeaSprite");
  const pointOf = (creature) => clearPointIn(creature.box, creatures.filter((other) => other !== creature)
    .map((other) => other.box));
  return {
    twin: pointOf(creatures.find((creature) => creature.props.id === targetId)),
    wrong: pointOf(creatures.find((creature) => creature.props.id !== targetId)),
  };
}

// Plays a one-player game to `stages` twins found, then lets the clock run out.
async function playGame(game, stages) {
  let tree = await startOnePlayerGame(game);
  for (let stage = 1; stage <= stages; ++stage) {
    await game.tap(...creaturesOf(tree).twin);
    tree = await game.stepUntil(`board ${stage + 1}`, (dump) => boardReady(dump)
      && layerOf(dump, "SingleLayer").props.stage === stage, 3);
  }
  await game.stepUntil("the end of the game", (dump) => findType(dump, "GameClock")[0]?.props.ended,
    GAME_SECONDS + 5, 60);
}

// The result pad drops in after the clock runs out, once the game is judged against the best.
async function resultPad(game) {
  const tree = await game.stepUntil("the result pad", (dump) => findType(dump, "ScoreLabel")[0]?.props.shown, 5, 1);
  return findType(tree, "ScoreLabel")[0];
}

test("the page is installable: manifest, icons and service worker, without errors", async () => {
  const game = await Game.openIn(await launchProfile(), suite.site.url);
  try {
    await game.homeWithBoards();
    await game.run("navigator.serviceWorker.ready.then(() => true)");
    const { errors, data } = await game.cdp.send("Page.getAppManifest");
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.ok(["standalone", "fullscreen"].includes(manifest.display));
    assert.equal(manifest.orientation, "portrait");
    const sizes = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`);
    for (const wanted of ["192x192 any", "512x512 any", "192x192 maskable", "512x512 maskable"]) {
      assert.ok(sizes.includes(wanted), `no ${wanted} icon in ${sizes}`);
    }
    const { installabilityErrors } = await game.cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    const favicon = await game.page.evaluate(() => document.querySelector("link[rel=icon]").href);
    assert.equal((await game.page.request.get(favicon)).headers()["content-type"], "image/png");
  } finally {
    await game.close();
  }
});

test("with the server stopped, a second visit starts from the service worker's cache and plays", async () => {
  // A server of its own: stopping it takes the worker's own fetches offline too, which the
  // browser's offline switch does not.
  const host = await startSite();
  const game = await Game.open(suite.browser, host.url);
  try {
    await game.homeWithBoards();
    await game.run("navigator.serviceWorker.ready.then(() => true)");
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await host.stop();
    await game.reload();
    assert.equal(await game.run("fetch('no-such-file.js').then(() => 'answered', () => 'offline')"), "offline");
    const tree = await startOnePlayerGame(game);
    await game.tap(...creaturesOf(tree).twin);
    await game.stepUntil("the next board", (dump) => boardReady(dump) && layerOf(dump, "SingleLayer").props.stage === 1, 3);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
    await host.stop();
  }
});

test("two tabs: a stale tab ending a lower game neither lowers the best stage nor claims a record", async () => {
  const first = await Game.open(suite.browser, suite.site.url);
  const second = await Game.openIn(first.context, suite.site.url);
  try {
    await first.stepUntil("home menu", (dump) => layerOf(dump, "HomeScene"));
    await second.stepUntil("home menu", (dump) => layerOf(dump, "HomeScene"));
    assert.deepEqual([stageLines(first), stageLines(second)], [["0,0"], ["0,0"]]);

    await playGame(first, 2);
    // The second tab was opened before the first stored anything; its game ends lower.
    await playGame(second, 1);
    const pad = await resultPad(second);
    assert.deepEqual([pad.props.score, pad.props.best, pad.props.newRecord], [1, 2, false],
      "the lower game shows the other tab's best and no new record");

    const third = await Game.openIn(first.context, suite.site.url);
    await third.stepUntil("home menu", (dump) => layerOf(dump, "HomeScene"));
    assert.deepEqual(stageLines(third), ["1,2"], "the newest stage and the best of both tabs");

    // The other way round: the first tab, stale now, ends a game with none found.
    await first.reload();
    await playGame(first, 0);
    await third.reload();
    await third.stepUntil("home menu", (dump) => layerOf(dump, "HomeScene"));
    assert.deepEqual(stageLines(third), ["0,2"]);
    assert.deepEqual([first.errors, second.errors, third.errors], [[], [], []]);
  } finally {
    await first.close();
  }
});

test("two tabs ending games in the same frame: one new record, and both show the best", async () => {
  const first = await Game.open(suite.browser, suite.site.url);
  const second = await Game.openIn(first.context, suite.site.url);
  try {
    // Tabs in two processes hear of each other's saves a little late: here neither hears of them
    // before its own game ends (both tabs share one process in this browser, and one thread).
    for (const game of [first, second]) {
      await game.page.addInitScript(() => window.addEventListener("storage", (event) => event.stopImmediatePropagation(), true));
      await game.reload();
    }
    for (const game of [first, second]) {
      let tree = await startOnePlayerGame(game);
      for (let stage = 1; stage <= 2; ++stage) {
        await game.tap(...creaturesOf(tree).twin);
        tree = await game.stepUntil(`board ${stage + 1}`, (dump) => boardReady(dump)
          && layerOf(dump, "SingleLayer").props.stage === stage, 3);
      }
      const clock = (dump) => findType(dump, "GameClock")[0].props;
      await game.stepUntil("the clock's last second", (dump) => clock(dump).tenths <= 10, GAME_SECONDS + 5, 30);
      const last = await game.stepUntil("the clock's last tenths", (dump) => clock(dump).tenths <= 2, 2, 3);
      assert.equal(clock(last).ended, false);
    }
    // Both clocks run out in the one step each tab takes at the same moment.
    await Promise.all([first.step(30), second.step(30)]);
    const pads = await Promise.all([resultPad(first), resultPad(second)]);
    assert.deepEqual(pads.map((pad) => [pad.props.score, pad.props.best]), [[2, 2], [2, 2]]);
    assert.deepEqual(pads.map((pad) => pad.props.newRecord).sort(), [false, true], "one record between the two tabs");

    const third = await Game.openIn(first.context, suite.site.url);
    await third.stepUntil("home menu", (dump) => layerOf(dump, "HomeScene"));
    assert.deepEqual(stageLines(third), ["2,2"]);
    assert.deepEqual([first.errors, second.errors, third.errors], [[], [], []]);
  } finally {
    await first.close();
  }
});

test("a touch the browser cancels on a wrong creature costs no time; a tap there costs a second", async () => {
  const game = await Game.open(suite.browser, suite.site.url, "virtual=1&seed=7");
  try {
    const tree = await startOnePlayerGame(game);
    const { wrong } = creaturesOf(tree);
    const tenths = async () => findType(await game.dump(), "GameClock")[0].props.tenths;

    const beforeCancel = await tenths();
    await game.touch("touchStart", { 1: wrong });
    await game.step(1);
    await game.cdp.send("Input.dispatchTouchEvent", { type: "touchCancel", touchPoints: [] });
    await game.step(1);
    const afterCancel = await tenths();
    assert.ok(beforeCancel - afterCancel <= 1, `the cancel cost ${beforeCancel - afterCancel} tenths`);
    assert.equal(layerOf(await game.dump(), "SingleLayer").props.stage, 0);

    await game.tap(...wrong);
    await game.step(1);
    const afterTap = await tenths();
    assert.ok(afterCancel - afterTap >= 10, `the wrong tap cost only ${afterCancel - afterTap} tenths`);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

// The page goes to the background (the app switcher, a call) while a finger is down; it comes back
// and the finger lifts. Neither a find nor a penalty.
test("a touch held while the page is hidden is cancelled: lifted after, it finds nothing and costs nothing", async () => {
  const game = await Game.open(suite.browser, suite.site.url, "virtual=1&seed=7");
  const setHidden = (hidden) => game.run(`
    Object.defineProperty(document, "hidden", { value: ${hidden}, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));`);
  try {
    const tree = await startOnePlayerGame(game);
    const creatures = creaturesOf(tree);
    const tenths = async () => findType(await game.dump(), "GameClock")[0].props.tenths;
    for (const creature of ["twin", "wrong"]) {
      const before = await tenths();
      await game.touch("touchStart", { 1: creatures[creature] });
      await game.step(1);
      await setHidden(true);
      await game.step(30);
      await setHidden(false);
      await game.step(1);
      await game.touch("touchEnd", {});
      await game.step(2);
      assert.ok(before - (await tenths()) <= 1, `the ${creature} creature's held touch cost ${before - (await tenths())} tenths`);
      assert.equal(layerOf(await game.dump(), "SingleLayer").props.stage, 0, `the ${creature} creature's held touch found it`);
    }

    const beforeTap = await tenths();
    await game.tap(...creatures.wrong);
    await game.step(1);
    assert.ok(beforeTap - (await tenths()) >= 10, "a wrong tap costs a second");
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test("without WebGL the software renderer fills the whole canvas and taps land on the bubbles", async () => {
  const plain = await launchBrowser(["--disable-webgl"]);
  try {
    const game = await Game.open(plain, suite.site.url);
    assert.equal(await game.run("window.tidepool.webgl"), false);
    const tree = await game.stepUntil("home menu", (dump) => layerOf(dump, "HomeScene"));
    await game.step(150);
    const png = await game.screenshot("no-webgl-home");
    // The sand and the sound switch are drawn in the canvas's bottom quarter: a picture squeezed into
    // a corner leaves it the page's plain colour.
    const colours = await game.page.evaluate(() => {
      const canvas = document.querySelector("canvas");
      return { backing: [canvas.width, canvas.height], css: [canvas.clientWidth, canvas.clientHeight] };
    });
    assert.deepEqual(colours.backing, colours.css, "one backing pixel per CSS pixel");
    const bottomRight = await game.page.evaluate(async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext("2d");
      context.drawImage(bitmap, 0, 0);
      const { data } = context.getImageData(Math.floor(bitmap.width * 0.75), Math.floor(bitmap.height * 0.9),
        Math.floor(bitmap.width * 0.25), Math.floor(bitmap.height * 0.1));
      const set = new Set();
      for (let i = 0; i < data.length; i += 4) {
        set.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      }
      return set.size;
    }, png.toString("base64"));
    assert.ok(bottomRight > 50, `the canvas's bottom right corner has ${bottomRight} colours`);

    const bubble = findType(tree, "BallBtn").find((node) => node.tag === ONE_PLAYER_BUBBLE);
    await game.tap(...centre(bubble.children[0].box));
    await game.stepUntil("one-player game", (dump) => layerOf(dump, "SingleLayer"), 3);
    assert.deepEqual(game.errors, []);
    await game.close();
  } finally {
    await plain.close();
  }
});

test("the game draws on a WebGL context of colour only, which the browser composites without blending", async () => {
  const game = await Game.open(suite.browser, suite.site.url);
  try {
    await game.stepUntil("home menu", (dump) => layerOf(dump, "HomeScene"));
    assert.equal(await game.run("window.tidepool.webgl"), true);
    // A canvas hands its first context to every later getContext: this is the one the game made.
    const attributes = await game.page.evaluate(() => {
      const context = document.querySelector("canvas").getContext("webgl");
      return context && context.getContextAttributes();
    });
    assert.ok(attributes, "the canvas has a WebGL context");
    const { alpha, depth, stencil, antialias } = attributes;
    assert.deepEqual({ alpha, depth, stencil, antialias }, { alpha: false, depth: false, stencil: false, antialias: false });
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test("the phone's canvas keeps about one backing pixel per design point, not the screen's 2.6", async () => {
  const game = await Game.open(suite.browser, suite.site.url);
  try {
    const backing = await game.page.evaluate(() => document.querySelector("canvas").width);
    assert.ok(backing >= 795 && backing <= 810, `backing store ${backing} px wide for ${PHONE.viewport.width} CSS px`);
  } finally {
    await game.close();
  }
});

