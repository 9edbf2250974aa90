// The page's side of the web build: fits the canvas to the screen in portrait, hands the game its
// arguments from the address, pauses the game while the page is hidden, lets the sound start on the
// first touch, and gives the page's scripts (the browser tests) window.tidepool.
(function () {
  "use strict";

  // The widest screen played as it is: a tablet in portrait. A wider window (a desktop, a phone
  // turned sideways) gets a phone-shaped column in its middle.
  var WIDEST_PORTRAIT = 3 / 4;
  var PHONE_SHAPE = 9 / 16;

  var canvas = document.getElementById("canvas");
  var status = document.getElementById("status");
  var query = new URLSearchParams(window.location.search);
  var started = false;
  var resolveReady;
  var ready = new Promise(function (resolve) { resolveReady = resolve; });

  function fitCanvas() {
    var height = window.innerHeight;
    var width = Math.min(window.innerWidth, height > 0 && window.innerWidth > height * WIDEST_PORTRAIT
      ? Math.round(height * PHONE_SHAPE) : window.innerWidth);
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    canvas.style.left = Math.floor((window.innerWidth - width) / 2) + "px";
    canvas.style.top = "0px";
  }

  function gameArguments() {
    var args = [];
    if (query.get("virtual") === "1") {
      args.push("--virtual-time");
    }
    var seed = query.get("seed");
    if (seed !== null) {
      if (/^[0-9]{1,19}$/.test(seed)) {
        args.push("--seed", seed);
      } else {
        console.warn("tidepoolpair: seed=" + seed + " is not a whole number; playing unseeded");
      }
    }
    return args;
  }

  function showStatus(text) {
    status.textContent = text;
    status.style.display = text ? "block" : "none";
  }

  // Browsers keep audio silent until a gesture; a touch that ends is one on every phone browser.
  function resumeSound() {
    var audio = window.Module.SDL2 && window.Module.SDL2.audioContext;
    if (audio && audio.state === "suspended") {
      audio.resume();
    }
  }

  function reportVisibility() {
    if (started) {
      window.Module._tidepool_set_background(document.hidden ? 1 : 0);
    }
  }

  // The game's dump: {"time", "frame", "size":[W,H], "scene":{node}} in design points, y up.
  function dump() {
    return JSON.parse(window.Module.UTF8ToString(window.Module._tidepool_dump()));
  }

  // Where a design point (origin bottom left) is on the page, letterboxing included.
  function designToPage(x, y) {
    var size = dump().size;
    var box = canvas.getBoundingClientRect();
    var scale = Math.min(box.width / size[0], box.height / size[1]);
    var left = box.left + (box.width - size[0] * scale) / 2;
    var top = box.top + (box.height - size[1] * scale) / 2;
    return { x: left + x * scale, y: top + (size[1] - y) * scale };
  }

  fitCanvas();
  window.addEventListener("resize", fitCanvas);
  document.addEventListener("visibilitychange", reportVisibility);
  ["touchend", "pointerup", "keydown"].forEach(function (type) {
    document.addEventListener(type, resumeSound, true);
  });

  window.Module = {
    canvas: canvas,
    arguments: gameArguments(),
    setStatus: showStatus,
    postRun: [function () {
      started = window.Module._tidepool_running() === 1;
      showStatus(started ? "" : "The game could not start on this browser; its console says why.");
      reportVisibility();
      resolveReady();
    }],
    onAbort: function (reason) {
      showStatus("The game stopped: " + reason);
    },
  };

  window.tidepool = {
    ready: ready,
    virtualTime: query.get("virtual") === "1",
    dump: dump,
    // Virtual time only: runs this many 1/60 s frames, then draws.
    step: function (frames) { window.Module._tidepool_step(frames); },
    designToPage: designToPage,
  };
})();
