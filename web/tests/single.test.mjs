// The one-player game played by touch on a phone: bubble 1 starts it, a twin scores a stage, the
// clock ends it, and the stage it reached is on the home menu after a reload.
import assert from "node:assert/strict";
import { test } from "node:test";
import { boardReady, centre, clearPointIn, findType, Game, layerOf, screenLayer, useSiteAndBrowser } from "./harness.mjs";

const suite = useSiteAndBrowser();

const ONE_PLAYER_BUBBLE = 0;
const BEST_PAD_TAG = 123;
const RESULT_PAD_TAG = 123;
const GAME_SECONDS = 30;

// The home pad's digit pictures at their slots: present stage ones at x 182, best stage ones at 440.
function padDigit(tree, x) {
  const pad = screenLayer(tree).children.find((child) => child.tag === BEST_PAD_TAG);
  return pad.children.find((digit) => digit.pos[0] === x)?.image;
}

async function tapBubble(game, tree, tag) {
  const bubble = findType(tree, "BallBtn").find((node) => node.tag === tag);
  await game.tap(...centre(bubble.children[0].box));
}

test("bubble 1 starts a game, a twin scores, the end stores the stage and a reload shows it", async () => {
  const game = await Game.open(suite.browser, suite.site.url);
  try {
    let tree = await game.stepUntil("home menu", (dump) => layerOf(dump, "HomeScene"));
    assert.ok(game.console.includes("0,0"), "a fresh page starts with no stored stages");
    await tapBubble(game, tree, ONE_PLAYER_BUBBLE);

    tree = await game.stepUntil("first one-player board", boardReady, 8);
    const targetId = layerOf(tree, "SingleLayer").props.targetId;
    const creatures = findType(tree, "SeaSprite");
    const twins = creatures.filter((creature) => creature.props.id === targetId);
    assert.equal(twins.length, 2);
    const others = creatures.filter((creature) => creature !== twins[0]).map((creature) => creature.box);
    await game.tap(...clearPointIn(twins[0].box, others));
    tree = await game.stepUntil("the next board", boardReady, 3);
    assert.equal(layerOf(tree, "SingleLayer").props.stage, 1);

    tree = await game.stepUntil("the end of the game",
      (dump) => findType(dump, "GameClock")[0]?.props.ended && screenLayer(dump).children.some(
        (child) => child.tag === RESULT_PAD_TAG), GAME_SECONDS + 5, 60);
    await game.screenshot("single-result");
    const stored = await game.run("localStorage.getItem('tidepoolpair/keyvalues.sqlite')");
    assert.ok(stored, "the progress is in the browser's local storage");

    await game.reload();
    tree = await game.stepUntil("home menu after the reload", (dump) => layerOf(dump, "HomeScene"));
    assert.ok(game.console.includes("1,1"), `home menu read ${game.console.filter((line) => /^\d+,\d+$/.test(line))}`);
    assert.equal(padDigit(tree, 182), "t1.png");
    assert.equal(padDigit(tree, 440), "t1.png");
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

const STORAGE_KEY = "tidepoolpair/keyvalues.sqlite";
const SAVED_COPY_FAULTS = [
  { what: "not base64", saved: "%%% not base64 %%%", log: /StoreMirror: the saved progress in local storage is unreadable/ },
  { what: "not a database", saved: btoa("no SQLite file at all, ".repeat(40)), log: /KeyValueStore: .* is not a healthy database/ },
];

for (const fault of SAVED_COPY_FAULTS) {
  test(`a saved copy that is ${fault.what} starts from no stages, with one log line`, async () => {
    const game = await Game.open(suite.browser, suite.site.url, "virtual=1", { [STORAGE_KEY]: fault.saved });
    try {
      await game.stepUntil("home menu", (dump) => layerOf(dump, "HomeScene"));
      assert.ok(game.console.includes("0,0"));
      assert.equal(game.console.filter((line) => fault.log.test(line)).length, 1, game.console.join("\n"));
      assert.deepEqual(game.errors, []);
    } finally {
      await game.close();
    }
  });
}
