// A page that changes shape while the home menu runs (a phone's address bar going away, a turn and
// back): the games after it are laid out for the new screen, and the sound switch keeps showing what
// the player hears, through both ways home and a reload.
import assert from "node:assert/strict";
import { test } from "node:test";
import { boardReady, centre, clearPointIn, findAll, findType, Game, layerOf, PHONE, screenLayer, useSiteAndBrowser } from "./harness.mjs";

const suite = useSiteAndBrowser();

const SOUND_SWITCH = [104, 88];
const ONE_PLAYER_BUBBLE = 0;
const RESULT_PAD_TAG = 123;
const BOARDS = 12;
// The page with the phone's browser bars showing; the full page is the phone's own viewport.
const WITH_BARS = { width: PHONE.viewport.width, height: PHONE.viewport.height - 155 };

function menuSettled(tree) {
  const bubbles = findType(tree, "BallBtn");
  return bubbles.length === 4 && bubbles.every((bubble) => bubble.opacity === 255);
}

// What the home menu's switch shows and stands for: its one picture is the switch's only child.
function soundSwitch(tree) {
  const home = layerOf(tree, "HomeScene");
  const off = findAll(tree, (node) => node.image === "home_sound_off.png").length > 0;
  return { soundOn: home.props.soundOn, showsOff: off };
}

async function tapBubble(game, tree, tag) {
  const bubble = findType(tree, "BallBtn").find((node) => node.tag === tag);
  await game.tap(...centre(bubble.children[0].box));
}

async function homeMenu(game, what, height) {
  return game.stepUntil(what, (dump) => layerOf(dump, "HomeScene") && menuSettled(dump) &&
    (height === undefined || Math.abs(dump.size[1] - height) < 1), 6);
}

async function tapTwin(game, tree) {
  const targetId = layerOf(tree, "SingleLayer").props.targetId;
  const creatures = findType(tree, "SeaSprite");
  const twin = creatures.find((creature) => creature.props.id === targetId);
  const others = creatures.filter((creature) => creature !== twin).map((creature) => creature.box);
  await game.tap(...clearPointIn(twin.box, others));
}

test("after the page changed shape at home the next game fills the new screen; the sound stays off", async () => {
  const game = await Game.open(suite.browser, suite.site.url, "virtual=1", {}, { ...PHONE, viewport: WITH_BARS });
  try {
    let tree = await homeMenu(game, "home menu with the browser bars");
    await game.tap(...SOUND_SWITCH);
    assert.deepEqual(soundSwitch(await game.dump()), { soundOn: false, showsOff: true });

    // A first game at this shape reads the content for it; the pause pad's home button ends it.
    await tapBubble(game, tree, ONE_PLAYER_BUBBLE);
    tree = await game.stepUntil("a board at the first shape", boardReady, 8);
    const firstHeight = tree.size[1];
    await game.tap(89, firstHeight - 1280 + 1201);
    await game.step(40);
    const pad = findType(await game.dump(), "PausePad")[0];
    await game.tap(...centre(findType({ scene: pad }, "MenuItemImage")[1].box));
    tree = await homeMenu(game, "home menu from the pause pad");
    assert.deepEqual(soundSwitch(tree), { soundOn: false, showsOff: true }, "home from the pause pad");

    // The bars go away while the menu runs: the menu is rebuilt at the page's new height.
    await game.page.setViewportSize(PHONE.viewport);
    await game.step(1);
    const height = (800 * PHONE.viewport.height) / PHONE.viewport.width;
    tree = await homeMenu(game, "home menu at the full page's height", height);
    assert.deepEqual(soundSwitch(tree), { soundOn: false, showsOff: true }, "the rebuilt menu");

    await tapBubble(game, tree, ONE_PLAYER_BUBBLE);
    let lowest = 1;
    let highest = 0;
    for (let board = 0; board < BOARDS; ++board) {
      tree = await game.stepUntil(`board ${board} at the full page's height`, boardReady, 8);
      assert.ok(Math.abs(tree.size[1] - height) < 1, `the game plays at ${tree.size[1]}`);
      for (const creature of findType(tree, "SeaSprite")) {
        const [x, y] = creature.pos;
        assert.ok(x >= 0 && x <= 800 && y >= 0 && y <= height, `a creature at ${x}, ${y} is off the ${height} screen`);
        lowest = Math.min(lowest, y / height);
        highest = Math.max(highest, y / height);
      }
      await tapTwin(game, tree);
    }
    assert.ok(highest > 0.8, `the highest creature reached ${highest} of the screen`);
    assert.ok(lowest < 0.2, `the lowest creature stayed at ${lowest} of the screen`);

    // The clock runs out; the result pad's next button is the other way home.
    tree = await game.stepUntil("the result pad", (dump) => findType(dump, "GameClock")[0]?.props.ended &&
      screenLayer(dump).children.some((child) => child.tag === RESULT_PAD_TAG), 60, 60);
    await game.step(120);
    const resultPad = screenLayer(await game.dump()).children.find((child) => child.tag === RESULT_PAD_TAG);
    await game.tap(...centre(findType({ scene: resultPad }, "MenuItemImage")[0].box));
    tree = await homeMenu(game, "home menu from the result pad");
    assert.deepEqual(soundSwitch(tree), { soundOn: false, showsOff: true }, "home from the result pad");

    await game.reload();
    tree = await homeMenu(game, "home menu after a reload");
    assert.deepEqual(soundSwitch(tree), { soundOn: false, showsOff: true }, "after a reload");
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
