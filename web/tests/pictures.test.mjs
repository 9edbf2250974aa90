// The browser's own decoders for the pictures of a page in real time (not virtual time, which
// decodes in the game): their pixels against the engine's decoder's in every engine, and a broken
// or mislabelled picture in the game's package, after which the game plays on.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { test } from "node:test";
import { ENGINES } from "./engines.mjs";
import { centre, findType, layerOf, PHONE, SITE, useSiteAndBrowser } from "./harness.mjs";

const suite = useSiteAndBrowser();

const ONE_PLAYER_BUBBLE = 0;
// A JPEG decoder's rounding and upsampling differ from another's by a few levels; a PNG's colours
// come back through the canvas's premultiplied alpha, rounded by at most half a level on screen.
const TOLERANCE = {
  jpg: { mostColour: 8, meanColour: 0.5 },
  png: { mostColour: 1.5, meanColour: 0.1 },
};
const PICTURES = ["/res/home/home_bg.jpg", "/res/home/home_logo.png", "/res/home/home-1ball.png",
  "/res/game/game_bg1.jpg", "/res/game/game_bg2.jpg", "/res/game/game_seat_empty.png", "/res/win/win_bg.png",
  "/res/pause/paused_bg.png"];

// Run in the page: the home menu on screen and the boards' files in, waited for as they come.
async function homeWithBoards() {
  const onScreen = () => {
    const tree = window.tidepool.dump();
    const layers = [];
    const walk = (node) => {
      layers.push(node.type);
      (node.children ?? []).forEach(walk);
    };
    walk(tree.scene);
    return layers.includes("HomeScene") && !window.Module.awaitsLateFiles();
  };
  await window.tidepool.ready;
  while (!onScreen()) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Run in the page: both decodings of each file compared.
async function compareDecoders(paths) {
  const found = {};
  for (const path of paths) {
    window.Module.ccall("tidepool_compare_decoders", null, ["string"], [path]);
    while (!window.Module.tidepoolPictures?.compared?.[path]) {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    found[path] = window.Module.tidepoolPictures.compared[path];
  }
  return found;
}

// Every engine here has workers, OffscreenCanvas and createImageBitmap: none may refuse.
function assertClose(engine, path, found) {
  const tolerance = TOLERANCE[path.split(".").pop()];
  assert.equal(found.refused, undefined, `${engine}: ${path} refused by the ${found.refused}`);
  assert.equal(found.mostAlpha, 0, `${engine}: ${path}'s alpha`);
  assert.ok(found.mostColour <= tolerance.mostColour, `${engine}: ${path} ${JSON.stringify(found)}`);
  assert.ok(found.meanColour <= tolerance.meanColour, `${engine}: ${path} ${JSON.stringify(found)}`);
}

for (const engine of ENGINES) {
  test(`${engine.name}: the pictures the browser decodes match the engine's decoding`, async () => {
    assert.equal(engine.missing(), null, `${engine.name} is not installed here (scripts/install-deps --web)`);
    const tab = await engine.open();
    try {
      await tab.goto(suite.site.url);
      await tab.call(homeWithBoards.toString());
      const found = await tab.call(compareDecoders.toString(), PICTURES);
      for (const path of PICTURES) {
        assertClose(engine.name, path, found[path]);
      }
    } finally {
      await tab.close();
    }
  });
}

// The game's script names each preloaded file's place in game.data.
function packagePlaces() {
  const script = readdirSync(SITE).find((name) => /^game\.[0-9a-f]+\.js$/.test(name));
  const places = {};
  for (const [, name, start, end] of readFileSync(`${SITE}/${script}`, "utf8")
    .matchAll(/"filename":"([^"]+)","start":(\d+),"end":(\d+)/g)) {
    places[name] = { start: Number(start), end: Number(end) };
  }
  return places;
}

test("a corrupt picture is decoded by neither and logged, a mislabelled one is decoded as what it is, and the game plays on", async () => {
  const places = packagePlaces();
  const logo = places["/res/home/home_logo.png"];
  const background = places["/res/home/home_bg.jpg"];
  const best = places["/res/home/home_best.png"];
  assert.ok(logo && background && best, "the package lists the home's pictures");
  const context = await suite.browser.newContext({ ...PHONE, serviceWorkers: "block" });
  try {
    const page = await context.newPage();
    const lines = [];
    const errors = [];
    page.on("console", (message) => lines.push(message.text()));
    page.on("pageerror", (error) => errors.push(error.message));
    await page.route("**/game.*.data", async (route) => {
      const response = await route.fetch();
      const bytes = Buffer.from(await response.body());
      // The logo keeps its signature and header; the rest is noise.
      for (let at = logo.start + 33; at < logo.end; ++at) {
        bytes[at] = (at * 131) & 0xff;
      }
      // The home's background, a .jpg, holds a PNG (the best pad's), padded after its end.
      bytes.fill(0, background.start, background.end);
      bytes.copy(bytes, background.start, best.start, best.end);
      await route.fulfill({ status: 200, body: bytes, headers: { "content-type": "application/octet-stream" } });
    });
    await page.goto(suite.site.url);
    await page.evaluate(homeWithBoards);
    assert.ok(lines.some((line) => line.includes("TextureCache: decoding home_logo.png here instead")), lines.join("\n"));
    assert.ok(lines.some((line) => line.includes("TextureCache: cannot decode picture home_logo.png")), lines.join("\n"));
    assert.ok(!lines.some((line) => line.includes("home_bg.jpg here instead")), "the browser decoded the PNG it found");
    assert.deepEqual(errors, []);

    // A one-player game from the menu, in real time.
    const tree = await page.evaluate(() => window.tidepool.dump());
    const bubble = findType(tree, "BallBtn").find((node) => node.tag === ONE_PLAYER_BUBBLE);
    const [x, y] = centre(bubble.children[0].box);
    const point = await page.evaluate(([px, py]) => window.tidepool.designToPage(px, py), [x, y]);
    await page.touchscreen.tap(point.x, point.y);
    await page.waitForFunction(() => {
      const walk = (node) => node.type === "SeaSprite" || (node.children ?? []).some(walk);
      return walk(window.tidepool.dump().scene);
    }, null, { timeout: 20000 });
    assert.ok(layerOf(await page.evaluate(() => window.tidepool.dump()), "SingleLayer"), "a one-player board");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
