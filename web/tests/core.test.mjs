// The core of the browser tests in every engine phone players use (Chromium, Firefox ESR,
// WebKitGTK): the page loads to the home menu, a one-player game started and played by click
// scores, a reload keeps the stage it reached, and hiding the page stops the game's frames.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { ENGINES } from "./engines.mjs";
import { boardReady, centre, clearPointIn, findType, layerOf, screenLayer, startSite } from "./harness.mjs";

let site;

before(async () => {
  site = await startSite();
});

after(() => site?.stop());

const ONE_PLAYER_BUBBLE = 0;
const BEST_PAD_TAG = 123;

// The page's own window.tidepool, called in the page.
const dump = (tab) => tab.call("() => window.tidepool.dump()");
const step = (tab, frames) => tab.call("(frames) => window.tidepool.step(frames)", frames);

async function ready(tab) {
  for (let attempt = 0; attempt < 300; ++attempt) {
    if (await tab.call("() => Boolean(window.tidepool)")) {
      return tab.call("() => window.tidepool.ready.then(() => window.Module._tidepool_running())");
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error("the page never set up window.tidepool");
}

async function stepUntil(tab, what, predicate, maxSeconds = 10, chunk = 6) {
  for (let frames = 0; frames <= maxSeconds * 60; frames += chunk) {
    const tree = await dump(tab);
    if (predicate(tree)) {
      return tree;
    }
    await step(tab, chunk);
  }
  throw new Error(`no ${what} within ${maxSeconds} s of game time`);
}

async function clickDesign(tab, [x, y]) {
  const point = await tab.call("(x, y) => window.tidepool.designToPage(x, y)", x, y);
  await tab.click(point.x, point.y);
  await step(tab, 1);
}

function padDigit(tree, x) {
  const pad = screenLayer(tree).children.find((child) => child.tag === BEST_PAD_TAG);
  return pad.children.find((digit) => digit.pos[0] === x)?.image;
}

for (const engine of ENGINES) {
  test(`${engine.name}: home menu, a one-player game by click, progress kept over a reload, hiding pauses`, async () => {
    assert.equal(engine.missing(), null, `${engine.name} is not installed here (scripts/install-deps --web)`);
    const tab = await engine.open();
    try {
      await tab.goto(`${site.url}?virtual=1`);
      assert.equal(await ready(tab), 1, "the game runs");
      let tree = await stepUntil(tab, "home menu", (dump) => layerOf(dump, "HomeScene"));
      assert.equal(padDigit(tree, 440), "t0.png", "a fresh profile has no best stage");

      // Hiding the page stops the frames; showing it again restarts them.
      const frame = (await dump(tab)).frame;
      await tab.call(`(hidden) => {
        Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      }`, true);
      await step(tab, 30);
      assert.equal((await dump(tab)).frame, frame, "no frames while hidden");
      await tab.call(`() => {
        Object.defineProperty(document, "hidden", { value: false, configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      }`);
      await step(tab, 30);
      assert.equal((await dump(tab)).frame, frame + 30);

      tree = await stepUntil(tab, "settled home menu", (dump) => findType(dump, "BallBtn").length === 4, 5);
      await step(tab, 150);
      tree = await dump(tab);
      const bubble = findType(tree, "BallBtn").find((node) => node.tag === ONE_PLAYER_BUBBLE);
      await clickDesign(tab, centre(bubble.children[0].box));
      tree = await stepUntil(tab, "first one-player board", boardReady, 8);
      const targetId = layerOf(tree, "SingleLayer").props.targetId;
      const creatures = findType(tree, "SeaSprite");
      const twin = creatures.find((creature) => creature.props.id === targetId);
      await clickDesign(tab, clearPointIn(twin.box, creatures.filter((c) => c !== twin).map((c) => c.box)));
      await stepUntil(tab, "the next board", (dump) => boardReady(dump) && layerOf(dump, "SingleLayer").props.stage === 1, 3);
      await stepUntil(tab, "the end of the game", (dump) => findType(dump, "GameClock")[0]?.props.ended, 35, 60);
      await step(tab, 10);

      await tab.reload();
      assert.equal(await ready(tab), 1);
      tree = await stepUntil(tab, "home menu after the reload", (dump) => layerOf(dump, "HomeScene"));
      assert.equal(padDigit(tree, 182), "t1.png", "the present stage is kept");
      assert.equal(padDigit(tree, 440), "t1.png", "the best stage is kept");
    } finally {
      await tab.close();
    }
  });
}
