// The shared-screen games by touch: every player's part of the screen takes that player's taps.
import assert from "node:assert/strict";
import { test } from "node:test";
import { boardReady, centre, clearPointIn, findAll, findType, Game, screenLayer, useSiteAndBrowser } from "./harness.mjs";

const suite = useSiteAndBrowser();

// Two players share the screen top and bottom; three or four take a quarter each.
const halves = (x, y, height) => (y < height / 2 ? "bottom" : "top");
const quarters = (x, y, height) => `${y < height / 2 ? "bottom" : "top"} ${x < 400 ? "left" : "right"}`;

const MODES = [
  { bubble: 1, layer: "DoubleLayer", fourPlayers: false, players: 2, regionOf: halves },
  { bubble: 2, layer: "TripleLayer", fourPlayers: false, players: 3, regionOf: quarters },
  { bubble: 3, layer: "TripleLayer", fourPlayers: true, players: 4, regionOf: quarters },
];

function scoresByRegion(tree, regionOf) {
  const height = tree.size[1];
  return Object.fromEntries(findType(tree, "MultiScoreLabel").map(
    (label) => [regionOf(label.pos[0], label.pos[1], height), label.props.score]));
}

// A point of the region's twin copy, inside that region and on no other creature.
function twinPointIn(tree, region, regionOf) {
  const height = tree.size[1];
  const layer = screenLayer(tree);
  const creatures = findType(tree, "SeaSprite");
  const twin = creatures.find((creature) => creature.props.id === layer.props.targetId &&
    regionOf(...centre(creature.box), height) === region);
  assert.ok(twin, `no twin in the ${region} part`);
  const others = creatures.filter((creature) => creature !== twin).map((creature) => creature.box);
  // A twin near the middle can reach over into a neighbour's part; the tap must not.
  return clearPointIn(twin.box, others, (x, y) => regionOf(x, y, height) === region);
}

for (const mode of MODES) {
  test(`bubble ${mode.bubble + 1} starts the ${mode.players}-player game and each player's part scores for that player`, async () => {
    const game = await Game.open(suite.browser, suite.site.url);
    try {
      let tree = await game.stepUntil("home menu", (dump) => screenLayer(dump)?.type === "HomeScene");
      const bubble = findType(tree, "BallBtn").find((node) => node.tag === mode.bubble);
      await game.tap(...centre(bubble.children[0].box));
      tree = await game.stepUntil("first board", (dump) => boardReady(dump, mode.layer));
      assert.equal(screenLayer(tree).props.fourPlayers, mode.fourPlayers);

      const expected = scoresByRegion(tree, mode.regionOf);
      const regions = Object.keys(expected);
      assert.equal(regions.length, mode.players);
      for (const region of regions) {
        await game.tap(...twinPointIn(tree, region, mode.regionOf));
        expected[region] += 1;
        tree = await game.stepUntil(`a point for the ${region} player`,
          (dump) => scoresByRegion(dump, mode.regionOf)[region] === expected[region], 3);
        assert.deepEqual(scoresByRegion(tree, mode.regionOf), expected);
        tree = await game.stepUntil("the next board", (dump) => boardReady(dump, mode.layer), 5);
      }
      await game.screenshot(`multi-${mode.players}`);
      assert.deepEqual(game.errors, []);
    } finally {
      await game.close();
    }
  });
}

test("a finger held in one half does not stop the other player's tap", async () => {
  const game = await Game.open(suite.browser, suite.site.url);
  try {
    let tree = await game.stepUntil("home menu", (dump) => screenLayer(dump)?.type === "HomeScene");
    const bubble = findType(tree, "BallBtn").find((node) => node.tag === 1);
    await game.tap(...centre(bubble.children[0].box));
    tree = await game.stepUntil("first board", (dump) => boardReady(dump, "DoubleLayer"));

    // The held finger rests where nothing is: no creature, no button.
    const height = tree.size[1];
    const taken = findAll(tree, (node) => node.type === "SeaSprite" || node.type.startsWith("MenuItem"))
      .map((node) => node.box);
    const rest = clearPointIn([0, 0, 800, height / 2], taken);
    const twin = twinPointIn(tree, "top", halves);
    await game.touch("touchStart", { 1: rest });
    await game.step(1);
    await game.touch("touchStart", { 1: rest, 2: twin });
    await game.touch("touchEnd", { 2: twin });
    tree = await game.stepUntil("a point for the top player", (dump) => scoresByRegion(dump, halves).top === 1, 3);
    assert.deepEqual(scoresByRegion(tree, halves), { top: 1, bottom: 0 });
    await game.touch("touchEnd", { 1: rest });
    await game.step(1);
    assert.deepEqual(scoresByRegion(await game.dump(), halves), { top: 1, bottom: 0 });
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
