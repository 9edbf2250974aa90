// The page on a phone: the home menu drawn full screen in portrait, its own frame loop, sound after
// the first touch, and a pause while the page is hidden.
import assert from "node:assert/strict";
import { test } from "node:test";
import { centre, DESKTOP, findType, Game, nodes, OUTPUT, PHONE, screenLayer, useSiteAndBrowser } from "./harness.mjs";

const suite = useSiteAndBrowser();

// The bubbles pop up and their labels swing in over the first 2.2 s of the menu.
function menuSettled(tree) {
  const bubbles = findType(tree, "BallBtn");
  return bubbles.length === 4 && bubbles.every((bubble) => [...nodes(bubble)].every((node) => node.opacity === 255));
}

test("the home menu fills the phone's screen in portrait and is drawn", async () => {
  const game = await Game.open(suite.browser, suite.site.url);
  try {
    const tree = await game.stepUntil("settled home menu", menuSettled);
    const { width, height } = PHONE.viewport;
    const canvas = await game.page.locator("canvas").boundingBox();
    assert.deepEqual([canvas.x, canvas.y, canvas.width, canvas.height], [0, 0, width, height]);
    assert.equal(tree.size[0], 800);
    assert.ok(Math.abs(tree.size[1] - (800 * height) / width) < 1, `design height ${tree.size[1]}`);

    const colours = await game.colourCount(await game.screenshot("home"));
    assert.ok(colours > 1000, `the home screenshot has only ${colours} colours`);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test("in real time the page runs its own frames from the logo to the home menu", async () => {
  const game = await Game.open(suite.browser, suite.site.url, "");
  try {
    await game.page.waitForFunction(() => {
      const layer = window.tidepool.dump().scene.children[0];
      return layer && layer.type === "HomeScene";
    }, null, { timeout: 20000 });
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

// In real time the page's one thread decodes the splash's pictures and sounds between its frames;
// the home menu must find what a load in one frame (virtual time) finds, logged alike.
test("in real time the splash's preload, decoded between frames, loads and logs what one loading frame does", async () => {
  const gameLines = (game) => game.console.filter((line) => /^(TextureCache|AudioEngine|"|Logo Scene)/.test(line));
  const untilHome = (game) => game.page.waitForFunction(() => {
    const layer = window.tidepool.dump().scene.children[0];
    return layer && layer.type === "HomeScene";
  }, null, { timeout: 20000 });
  const stepped = await Game.open(suite.browser, suite.site.url);
  const real = await Game.open(suite.browser, suite.site.url, "");
  try {
    await stepped.stepUntil("home menu", (tree) => screenLayer(tree)?.type === "HomeScene");
    await untilHome(real);
    const logged = gameLines(stepped);
    // The boards' files come once the home menu is on screen: the splash went without them.
    assert.ok(stepped.console.some((line) => /^LogoScene: \d+ of the preload's files are not here yet$/.test(line)),
      stepped.console.join("\n"));
    assert.ok(logged.some((line) => line.startsWith("TextureCache: ")), logged.join("\n"));
    assert.deepEqual(gameLines(real), logged);
    assert.deepEqual([stepped.errors, real.errors], [[], []]);
  } finally {
    await stepped.close();
    await real.close();
  }
});

test("sound is held until the first touch", async () => {
  const game = await Game.open(suite.browser, suite.site.url);
  try {
    const soundState = () => game.run("window.Module.SDL2.audioContext.state");
    assert.equal(await soundState(), "suspended");
    await game.stepUntil("home menu", (tree) => screenLayer(tree)?.type === "HomeScene");
    // Above the bubbles: a touch that starts nothing.
    await game.tap(400, 1500);
    await game.page.waitForFunction(() => window.Module.SDL2.audioContext.state === "running", null, {
      timeout: 5000,
    });
  } finally {
    await game.close();
  }
});

// home.wav ships as IMA ADPCM, decoded before SDL_mixer streams it; the device mixes in float
// for the limiter. Either failing would leave a log line and silence.
test("the music and every effect decode in the browser, and the music plays", async () => {
  const game = await Game.open(suite.browser, suite.site.url);
  try {
    await game.homeWithBoards();
    await game.tap(400, 1500);
    await game.page.waitForFunction(() => window.Module.SDL2.audioContext.state === "running", null, {
      timeout: 5000,
    });
    await game.step(30);
    assert.deepEqual(game.console.filter((line) => line.includes("AudioEngine:")), []);
    // The home menu's music reaches the page's audio output.
    await game.page.evaluate(() => {
      const sdl = window.Module.SDL2;
      window.musicMeter = sdl.audioContext.createAnalyser();
      sdl.audio.scriptProcessorNode.connect(window.musicMeter);
    });
    await game.page.waitForFunction(() => {
      const samples = new Float32Array(window.musicMeter.fftSize);
      window.musicMeter.getFloatTimeDomainData(samples);
      return samples.some((sample) => Math.abs(sample) > 0.01);
    }, null, { timeout: 5000, polling: 50 });
  } finally {
    await game.close();
  }
});

test("a hidden page stops the game's frames and showing it again restarts them", async () => {
  const game = await Game.open(suite.browser, suite.site.url);
  const setHidden = (hidden) => game.run(`
    Object.defineProperty(document, "hidden", { value: ${hidden}, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));`);
  try {
    await game.step(10);
    const before = (await game.dump()).frame;
    await setHidden(true);
    await game.step(30);
    assert.equal((await game.dump()).frame, before);
    await setHidden(false);
    await game.step(30);
    assert.equal((await game.dump()).frame, before + 30);
  } finally {
    await game.close();
  }
});

test("a phone turned sideways shows the turn-your-phone card and pauses the game; upright it goes on", async () => {
  const game = await Game.open(suite.browser, suite.site.url);
  try {
    await game.stepUntil("settled home menu", menuSettled);
    const { width, height } = PHONE.viewport;
    const card = game.page.locator("#turn");
    assert.equal(await card.isVisible(), false);
    await game.page.setViewportSize({ width: height, height: width });
    await card.waitFor({ state: "visible" });
    const box = await card.boundingBox();
    assert.deepEqual([box.x, box.y, box.width, box.height], [0, 0, height, width], "the card covers the screen");
    await game.page.screenshot({ path: `${OUTPUT}/sideways-card-page.png` });
    // The game waits behind the card.
    const frame = (await game.dump()).frame;
    await game.step(30);
    assert.equal((await game.dump()).frame, frame, "no frames behind the card");
    await game.page.setViewportSize({ width, height });
    await card.waitFor({ state: "hidden" });
    await game.step(30);
    assert.equal((await game.dump()).frame, frame + 30, "upright again, the game goes on");
  } finally {
    await game.close();
  }
});

test("a page opened sideways and turned upright takes the full portrait height", async () => {
  const { width, height } = PHONE.viewport;
  const game = await Game.open(suite.browser, suite.site.url, "virtual=1", {}, { ...PHONE, viewport: { width: height, height: width } });
  try {
    assert.equal(await game.page.locator("#turn").isVisible(), true);
    const column = await game.page.locator("canvas").boundingBox();
    const sideways = (await game.dump()).size;
    assert.ok(Math.abs(sideways[1] - (800 * column.height) / column.width) < 1, `sideways design height ${sideways[1]}`);
    await game.page.setViewportSize({ width, height });
    await game.step(1);
    const tree = await game.stepUntil("settled home menu, upright", menuSettled);
    assert.ok(Math.abs(tree.size[1] - (800 * height) / width) < 1, `upright design height ${tree.size[1]}`);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test("the home menu turned sideways and back is rebuilt at full height and plays; a game keeps its size", async () => {
  const { width, height } = PHONE.viewport;
  const game = await Game.open(suite.browser, suite.site.url);
  try {
    await game.stepUntil("settled home menu", menuSettled);
    await game.page.setViewportSize({ width: height, height: width });
    await game.page.locator("#turn").waitFor({ state: "visible" });
    await game.step(1);
    const column = await game.page.locator("canvas").boundingBox();
    assert.ok(Math.abs((await game.dump()).size[1] - (800 * column.height) / column.width) < 1, "the column's shape");
    await game.page.setViewportSize({ width, height });
    await game.step(1);
    let tree = await game.stepUntil("settled home menu, upright", (dump) => Math.abs(dump.size[1] - (800 * height) / width) < 1
      && menuSettled(dump));
    const canvas = await game.page.locator("canvas").boundingBox();
    assert.deepEqual([canvas.x, canvas.y, canvas.width, canvas.height], [0, 0, width, height]);
    const colours = await game.colourCount(await game.screenshot("turned-upright"));
    assert.ok(colours > 1000, `the rebuilt home menu has only ${colours} colours`);

    // The bubbles of the rebuilt menu take touches where they are drawn.
    const bubble = findType(tree, "BallBtn").find((node) => node.tag === 0);
    await game.tap(...centre(bubble.children[0].box));
    tree = await game.stepUntil("one-player game", (dump) => screenLayer(dump)?.type === "SingleLayer", 3);
    // A running game keeps its size when the phone turns.
    const size = tree.size;
    await game.page.setViewportSize({ width: height, height: width });
    await game.step(10);
    assert.deepEqual((await game.dump()).size, size);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test("a wide desktop window keeps a portrait column, and clicks land on the bubbles", async () => {
  const game = await Game.open(suite.browser, suite.site.url, "virtual=1", {}, DESKTOP);
  try {
    const tree = await game.stepUntil("settled home menu", menuSettled);
    const { width, height } = DESKTOP.viewport;
    const canvas = await game.page.locator("canvas").boundingBox();
    assert.ok(canvas.height === height && canvas.width < canvas.height, `canvas ${JSON.stringify(canvas)}`);
    assert.ok(Math.abs(canvas.x + canvas.width / 2 - width / 2) <= 1, "the column is centred");
    assert.equal(await game.page.locator("#turn").isVisible(), false, "no turn card without a touch screen");

    const bubble = findType(tree, "BallBtn").find((node) => node.tag === 0);
    const point = await game.pagePoint(...centre(bubble.children[0].box));
    await game.page.mouse.click(point.x, point.y);
    await game.step(1);
    await game.stepUntil("one-player game", (dump) => screenLayer(dump)?.type === "SingleLayer", 3);
  } finally {
    await game.close();
  }
});

test("a bubble pressed just as the page grows (the first touch's full screen) still starts its game", async () => {
  const game = await Game.open(suite.browser, suite.site.url);
  try {
    const tree = await game.stepUntil("settled home menu", menuSettled);
    const { width, height } = PHONE.viewport;
    const bubble = findType(tree, "BallBtn").find((node) => node.tag === 0);
    await game.tap(...centre(bubble.children[0].box));
    // A phone's browser bars go away: the page gets taller, in the same orientation.
    await game.page.setViewportSize({ width, height: height + 56 });
    await game.stepUntil("one-player game", (dump) => screenLayer(dump)?.type === "SingleLayer", 3);
    assert.equal((await game.dump()).size[1], tree.size[1], "the game keeps the size it was chosen in");
  } finally {
    await game.close();
  }
});
