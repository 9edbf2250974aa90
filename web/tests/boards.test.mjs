// The boards' pictures and sounds come after the start (boards.data, fetched once the home menu is
// on screen): a mode chosen before they are in waits behind a card that shows how far they are,
// then plays; if they fail, the Try again card fetches them again and the home menu stays as it was.
import assert from "node:assert/strict";
import { test } from "node:test";
import { boardReady, centre, findType, Game, layerOf, PHONE, useSiteAndBrowser } from "./harness.mjs";

const suite = useSiteAndBrowser();

const BOARDS = "**/boards.*.data";
const FAILURES = [
  { what: "a 503", fail: (route) => route.fulfill({ status: 503, body: "busy" }) },
  { what: "a dropped connection", fail: (route) => route.abort("connectionreset") },
];

// A tab whose boards.data is answered only when the test calls `release` (or `fail`).
async function openWithBoardsHeld() {
  const game = await Game.openBlank(suite.browser, PHONE);
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await game.page.route(BOARDS, async (route) => route[await held]());
  game.address = `${suite.site.url}?virtual=1`;
  await game.load();
  return { game, release: () => release("continue") };
}

async function pressBubble(game, tag) {
  const tree = await game.stepUntil("home menu", (dump) => layerOf(dump, "HomeScene"));
  const bubble = findType(tree, "BallBtn").find((node) => node.tag === tag);
  await game.tap(...centre(bubble.children[0].box));
}

// The held boards.data answered and put into the game's files (its frames, in virtual time, then
// take them).
async function arrive(game, release) {
  release();
  await game.page.waitForFunction(() => !window.Module.awaitsLateFiles(), null, { timeout: 20000 });
}

async function cardShown(game) {
  return game.page.locator("#loading").isVisible();
}

test("the home menu comes before the boards; a mode chosen then waits with progress and plays once they are in", async () => {
  const { game, release } = await openWithBoardsHeld();
  try {
    await game.stepUntil("home menu", (dump) => layerOf(dump, "HomeScene"));
    assert.equal(await cardShown(game), false, "the menu is on screen, not a card");
    await pressBubble(game, 0);
    await game.step(180);
    const waiting = await game.dump();
    assert.ok(layerOf(waiting, "HomeScene"), "three seconds later the menu still waits for the boards");
    assert.equal(await cardShown(game), true, "the card covers the wait");
    assert.match(await game.page.locator("#message").textContent(), /boards/i);
    assert.equal(await game.page.locator("#progress").isVisible(), true, "with its progress bar");

    await arrive(game, release);
    const board = await game.stepUntil("the first board", boardReady, 8);
    assert.equal(await cardShown(game), false, "the card went with the wait");
    const creatures = findType(board, "SeaSprite");
    assert.ok(creatures.length > 0 && creatures.every((creature) => creature.image), "every creature has its picture");
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test("a four-player mode chosen before the boards arrive starts its board once they do", async () => {
  const { game, release } = await openWithBoardsHeld();
  try {
    await pressBubble(game, 3);
    await game.step(120);
    assert.ok(layerOf(await game.dump(), "HomeScene"));
    await arrive(game, release);
    await game.stepUntil("the four-player board", (dump) => findType(dump, "SeaSprite").length > 0, 8);
    assert.equal(await cardShown(game), false);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test(`boards.data failing (${FAILURES.map((failure) => failure.what).join(", ")}) shows Try again over the open home menu, which then plays`, async () => {
  for (const failure of FAILURES) {
    const game = await Game.openBlank(suite.browser, PHONE);
    try {
      await game.page.route(BOARDS, failure.fail);
      game.address = `${suite.site.url}?virtual=1`;
      await game.load();
      await game.stepUntil("home menu", (dump) => layerOf(dump, "HomeScene"));
      await game.page.locator("#retry").waitFor({ state: "visible", timeout: 20000 });
      assert.match(await game.page.locator("#message").textContent(), /boards could not be loaded.*try again/i, failure.what);
      assert.equal(await game.page.locator("#progress").isVisible(), false, "no empty bar beside the card");
      const address = game.page.url();

      await game.page.unroute(BOARDS);
      await game.page.locator("#retry").click();
      await game.page.waitForFunction(() => document.getElementById("loading").hidden, null, { timeout: 20000 });
      assert.equal(game.page.url(), address, `${failure.what}: the same page, not a reload`);
      assert.ok(layerOf(await game.dump(), "HomeScene"), "the home menu is still the one that was open");
      await pressBubble(game, 0);
      await game.stepUntil("the first board", boardReady, 8);
      assert.deepEqual(game.errors, [], failure.what);
    } finally {
      await game.close();
    }
  }
});
