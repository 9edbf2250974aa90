// The page's side of the web build: loads the game with one progress bar over every byte, fits the
// canvas to the screen in portrait, hands the game its arguments from the address, pauses the game
// while the page is hidden, starts the sound and full screen on the first touch, shows the "turn
// your phone" card in landscape (the game pauses behind it), turns the back button during a game
// into its pause, keeps the service worker's copy of the build up to date, and gives the page's
// scripts (the browser tests) window.tidepool. Every failed start ends in index.html's one card
// (window.tidepoolFail).
(function () {
  "use strict";

  // The widest screen played as it is: a tablet in portrait. A wider window (a desktop, a phone
  // turned sideways) gets a phone-shaped column in its middle.
  var WIDEST_PORTRAIT = 3 / 4;
  var PHONE_SHAPE = 9 / 16;
  // The game is drawn at 800 design points across; a backing store wider than that adds no detail
  // and costs phones half their frame rate.
  var DESIGN_WIDTH = 800;

  var build = window.TIDEPOOL_BUILD;
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var progress = document.getElementById("progress");
  var message = document.getElementById("message");
  var turnCard = document.getElementById("turn");
  var query = new URLSearchParams(window.location.search);
  var started = false;
  var resolveReady;
  var ready = new Promise(function (resolve) { resolveReady = resolve; });
  var screenRatio = window.devicePixelRatio || 1;
  // Whether the game draws with WebGL: so it assumes as it makes its view, until its renderer says
  // it draws in software (no second context is made to find out: one is no small thing to make).
  var webgl = true;
  // ?ratio=R caps the backing store's pixel ratio lower still (the benchmark compares caps).
  var ratioCap = Number(query.get("ratio")) > 0 ? Number(query.get("ratio")) : Infinity;
  var touchScreen = navigator.maxTouchPoints > 0 || window.matchMedia("(pointer: coarse)").matches;
  // A download that stops sending for this long has stalled: the card offers to try again.
  var STALL_MS = 30000;
  // The longest the downloads wait for the loading card's first paint.
  var FIRST_PAINT_WAIT_MS = 1000;
  // A task of the boards' unpacking stays well under the 50 ms that makes it long, on a phone
  // four times slower than this machine too.
  var UNPACK_SLICE_MS = 8;
  var shownPercent = -1;
  var progressFrame = 0;
  var pendingFraction = 0;

  // The game's renderer fell back to software: its canvas goes to one pixel per CSS pixel, which
  // SDL takes up on the resize (a task later: the game is still making its view).
  function drawingInSoftware() {
    webgl = false;
    setTimeout(function () { window.dispatchEvent(new Event("resize")); }, 0);
  }

  // What SDL sizes the canvas's backing store by. Without WebGL, SDL's software renderer draws one
  // pixel per CSS pixel: a larger backing store would show its picture in a corner.
  function renderRatio() {
    if (!webgl) {
      return 1;
    }
    var width = canvas.getBoundingClientRect().width || pageWidth();
    return Math.min(screenRatio, ratioCap, Math.max(1, DESIGN_WIDTH / width));
  }

  // The layout viewport: a page that the player zooms into keeps its size (window.innerWidth
  // would follow the zoom).
  function pageWidth() {
    return document.documentElement.clientWidth || window.innerWidth;
  }

  function pageHeight() {
    return document.documentElement.clientHeight || window.innerHeight;
  }

  function isLandscape() {
    return pageWidth() > pageHeight();
  }

  function fitCanvas() {
    var height = pageHeight();
    var pageWide = pageWidth();
    var width = Math.min(pageWide, height > 0 && pageWide > height * WIDEST_PORTRAIT
      ? Math.round(height * PHONE_SHAPE) : pageWide);
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    canvas.style.left = Math.floor((pageWide - width) / 2) + "px";
    canvas.style.top = "0px";
    var sideways = touchScreen && isLandscape();
    if (turnCard.hidden === sideways) {
      turnCard.hidden = !sideways;
      reportVisibility();
    }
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

  // At most once a frame, and only when the percentage moves: chunks arrive far more often.
  function showProgress(fraction) {
    pendingFraction = fraction;
    if (!progressFrame) {
      progressFrame = requestAnimationFrame(drawProgress);
    }
  }

  function drawProgress() {
    progressFrame = 0;
    var percent = Math.round(Math.min(1, pendingFraction) * 100);
    if (percent !== shownPercent) {
      shownPercent = percent;
      progress.firstElementChild.style.width = percent + "%";
      progress.setAttribute("aria-valuenow", String(percent));
    }
  }

  var failed = false;
  function showFailure(text) {
    if (!failed) {
      failed = true;
      window.tidepoolFail(text);
    }
  }

  // A frame without its own origin (a sandbox without allow-same-origin) can fetch none of the
  // site's files and keep no progress: that, not the connection, is what the card must say.
  function frameWithoutOrigin() {
    return window.origin === "null";
  }

  // Browsers keep audio silent until a gesture; a touch that ends is one on every phone browser.
  function resumeSound() {
    var audio = window.Module && window.Module.SDL2 && window.Module.SDL2.audioContext;
    if (audio && audio.state === "suspended") {
      audio.resume();
    }
  }

  // Starting the browser's audio takes it a while (some 90 ms of this machine's Chromium on a first
  // visit), so the page starts it while the files download and SDL takes it instead of making its
  // own. As SDL does with its own, it resumes at the first key, mouse button or touch it may.
  var audio = { started: false, context: undefined };
  function startAudioOnce() {
    if (!audio.started) {
      audio.started = true;
      audio.context = startAudio();
    }
    return audio.context;
  }

  // A browser just started runs no audio service yet, and a context made before it is up holds
  // the main thread until it is (some 60 ms of this machine's Chromium after a restart). Asking for
  // the list of devices (and throwing it away) starts the service without waiting for it: the
  // context is made once the list is in, or when the game starts if that comes first.
  function askForAudioService() {
    var devices = navigator.mediaDevices;
    if (!devices || !devices.enumerateDevices) {
      return Promise.resolve();
    }
    return devices.enumerateDevices().then(function () {}, function () {});
  }

  function startAudio() {
    var Context = window.AudioContext || window.webkitAudioContext;
    var context;
    try {
      context = Context ? new Context() : undefined;
    } catch (error) {
      return undefined;
    }
    ["keydown", "mousedown", "touchstart"].forEach(function (type) {
      document.addEventListener(type, function () {
        if (context && context.state === "suspended") {
          context.resume();
        }
      }, { capture: true, once: true });
    });
    return context;
  }

  function isInstalled() {
    return window.matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches;
  }

  // A phone's bars shrink the playfield: the first touch asks for the whole screen, upright. The
  // browser may refuse either; the game plays on as it is.
  function enterFullScreen() {
    var root = document.documentElement;
    if (!touchScreen || isInstalled() || document.fullscreenElement || !root.requestFullscreen) {
      return;
    }
    root.requestFullscreen({ navigationUI: "hide" }).then(function () {
      return screen.orientation && screen.orientation.lock ? screen.orientation.lock("portrait") : undefined;
    }).catch(function () {});
  }

  function firstGesture() {
    resumeSound();
    if (!firstGesture.done) {
      firstGesture.done = true;
      enterFullScreen();
    }
  }

  // A hidden page, or one the turn card covers, is a phone app in the background: the game pauses
  // (a clock running on behind the card would cost the player the game).
  function reportVisibility() {
    if (started) {
      window.Module._tidepool_set_background(document.hidden || !turnCard.hidden ? 1 : 0);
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

  // Fetches one file of the build, telling `onBytes` of every chunk as it arrives.
  function fetchCounting(name, onBytes) {
    return fetchBuildFile(name).then(function (response) {
      return readCounting(response, onBytes);
    });
  }

  function fetchBuildFile(name) {
    return fetch(build.files[name]).then(function (response) {
      if (!response.ok) {
        throw new Error(name + ": the server answered " + response.status);
      }
      return response;
    }, function () {
      throw new Error(name + " did not arrive");
    });
  }

  function readCounting(response, onBytes) {
    if (!response.body || !response.body.getReader) {
      return response.arrayBuffer().then(function (buffer) {
        onBytes(buffer.byteLength);
        return buffer;
      });
    }
    var reader = response.body.getReader();
    var chunks = [];
    var length = 0;
    function pump() {
      return reader.read().then(function (part) {
        if (part.done) {
          var whole = new Uint8Array(length);
          var offset = 0;
          chunks.forEach(function (chunk) {
            whole.set(chunk, offset);
            offset += chunk.length;
          });
          return whole.buffer;
        }
        chunks.push(part.value);
        length += part.value.length;
        onBytes(part.value.length);
        return pump();
      });
    }
    return pump();
  }

  // The wasm compiles while it (and the data) still download, and a compile from the response
  // itself lets the browser keep the machine code for the next visit. A copy of the response feeds
  // the progress bar, and its bytes compile instead where streaming is refused (a server that
  // does not call the file application/wasm, a browser without compileStreaming).
  function compileCounting(onBytes) {
    return fetchBuildFile("game.wasm").then(function (response) {
      var bytes = readCounting(response.clone(), onBytes);
      var streamed = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response)
        : Promise.reject(new Error("no streaming compile"));
      return streamed.catch(function () {
        return bytes.then(function (buffer) { return WebAssembly.compile(buffer); });
      }).then(function (module) {
        return bytes.then(function () { return module; });
      });
    });
  }

  // The game's first frame is drawn: the card goes and `ready` resolves.
  function launched() {
    started = true;
    loading.hidden = boards.failure === null;
    reportVisibility();
    resolveReady();
  }

  // --- The boards' pictures and sounds and the home's music (boards.data): fetched once the home
  // menu is on screen, so that on a slow link the menu comes on the bytes it needs alone, and put
  // into the game's file system as they arrive.
  var boards = { asked: false, received: 0, inGame: false, waiting: false, failure: null };

  function onHomeMenu() {
    if (!boards.asked) {
      boards.asked = true;
      fetchBoards();
    }
  }

  function fetchBoards() {
    boards.received = 0;
    boards.failure = null;
    var stall = stallWatch(function () {
      boardsFailed("The boards stopped arriving: no bytes for " + STALL_MS / 1000 + " s. Check the connection and try again.");
    });
    fetchCounting("boards.data", function (bytes) {
      stall.poke();
      boards.received += bytes;
      if (boards.waiting) {
        showProgress(boards.received / build.sizes["boards.data"]);
      }
    }).then(function (bytes) {
      stall.stop();
      if (boards.failure === null) {
        putBoardsIn(bytes);
      }
    }, function (error) {
      stall.stop();
      boardsFailed("The boards could not be loaded (" + error.message + "). Check the connection and try again.");
    });
  }

  // Only the boards failed: the home menu stays as it is behind the card, and Try again fetches
  // them again.
  function boardsFailed(text) {
    if (boards.failure !== null || boards.inGame) {
      return;
    }
    boards.failure = text;
    console.warn("tidepoolpair: " + text);
    window.tidepoolFail(text, function () {
      document.getElementById("retry").hidden = true;
      progress.hidden = false;
      loading.hidden = !boards.waiting;
      message.textContent = "Loading…";
      fetchBoards();
    });
  }

  function putBoardsIn(bytes) {
    var files;
    try {
      files = boardsIndex(bytes);
    } catch (error) {
      boardsFailed("The boards could not be loaded (" + error.message + "). Try again.");
      return;
    }
    unpackInSlices(files, 0, function () {
      boards.inGame = true;
      // The game takes them in a task of its own: on a slow phone its first look through them is
      // a long task already.
      setTimeout(function () {
        window.Module._tidepool_late_files_arrived();
        // The worker caches the whole build now that every file of it is in the HTTP cache (the
        // first visit downloads nothing twice); a later visit looks for a newer build.
        setTimeout(updateServiceWorker, 0);
      }, 0);
    });
  }

  // scripts/web/pack-files's layout: the index's length, the index [[path, size], ...], the bodies.
  // Every path must lie under res/ and every body inside the file, checked before any is unpacked.
  function boardsIndex(buffer) {
    var view = new DataView(buffer);
    var indexLength = buffer.byteLength >= 4 ? view.getUint32(0, true) : Infinity;
    if (4 + indexLength > buffer.byteLength) {
      throw new Error("boards.data is cut short");
    }
    var index = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, indexLength)));
    var offset = 4 + indexLength;
    return index.map(function (entry) {
      var path = String(entry[0]);
      var size = entry[1];
      if (!/^res\/([A-Za-z0-9_.-]+\/)*[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(path) || /\.\./.test(path) ||
          !(size >= 0) || offset + size > buffer.byteLength) {
        throw new Error("boards.data holds a file it cannot: " + path);
      }
      var slash = path.lastIndexOf("/");
      var file = { folder: path.slice(0, slash), name: path.slice(slash + 1), body: new Uint8Array(buffer, offset, size) };
      offset += size;
      return file;
    });
  }

  // Into the game's file system a few files a task: the whole package at once is a long task on a
  // slow phone, while the home menu is already taking taps.
  function unpackInSlices(files, first, done) {
    var deadline = performance.now() + UNPACK_SLICE_MS;
    var next = first;
    try {
      while (next < files.length && (next === first || performance.now() < deadline)) {
        var file = files[next];
        window.Module.FS_createPath("/", file.folder, true, true);
        window.Module.FS_createDataFile("/" + file.folder, file.name, file.body, true, true, true);
        next += 1;
      }
    } catch (error) {
      boardsFailed("The boards could not be loaded (" + error.message + "). Try again.");
      return;
    }
    if (next < files.length) {
      setTimeout(function () { unpackInSlices(files, next, done); }, 0);
    } else {
      done();
    }
  }

  // A mode was chosen before the boards are in: the card shows how far they are until the game
  // starts (or says they failed, with Try again).
  function onWaitingForFiles(waiting) {
    boards.waiting = waiting;
    if (boards.failure !== null) {
      return;
    }
    message.textContent = "Bringing in the boards…";
    progress.setAttribute("aria-label", "Loading the boards");
    showProgress(boards.received / build.sizes["boards.data"]);
    loading.hidden = !waiting;
  }

  // The back button during a game pauses it: while a game is on screen the page keeps one history
  // entry of its own for the button to take. On the home menu it leaves, as a page does.
  function onGameScreen(inGame) {
    var guarded = history.state && history.state.tidepool === "game";
    if (inGame && !guarded) {
      history.pushState({ tidepool: "game" }, "");
    } else if (!inGame && guarded) {
      goingHome = true;
      history.back();
    }
  }

  var goingHome = false;
  function onPopState() {
    if (goingHome) {
      goingHome = false;
      return;
    }
    if (started && window.Module._tidepool_back() === 1) {
      history.pushState({ tidepool: "game" }, "");
    }
  }

  function runGame(files, audioContext) {
    window.Module = {
      canvas: canvas,
      SDL2: audioContext ? { audioContext: audioContext } : undefined,
      arguments: gameArguments(),
      instantiateWasm: function (imports, receive) {
        WebAssembly.instantiate(files["game.wasm"], imports).then(function (instance) {
          receive(instance, files["game.wasm"]);
        }, function (error) {
          showFailure("The game could not start on this browser (" + error.message + ").");
        });
        return {};
      },
      getPreloadedPackage: function () { return files["game.data"]; },
      locateFile: function (path) { return build.files[path] || path; },
      onLaunched: launched,
      onSoftwareDrawing: drawingInSoftware,
      onStartFailed: function () {
        showFailure("The game could not start on this browser; its console says why.");
      },
      onGameScreen: onGameScreen,
      onWaitingForFiles: onWaitingForFiles,
      onHomeMenu: onHomeMenu,
      awaitsLateFiles: function () { return !boards.inGame; },
      postRun: [function () {
        if (window.Module._tidepool_running() !== 1) {
          showFailure("The game could not start on this browser; its console says why.");
        }
        reportVisibility();
      }],
      onAbort: function (reason) {
        showFailure("The game stopped: " + reason);
      },
    };
    runScript(build.files["game.js"]);
  }

  // game.js runs from its own address, not from its text: the browser keeps its compiled code
  // beside the service worker's copy of it, so a start from that copy compiles none of it. It is
  // asked for with the other files (preloadScript) and run once they are in.
  function preloadScript(address) {
    var link = document.createElement("link");
    link.rel = "preload";
    link.as = "script";
    link.href = address;
    document.head.appendChild(link);
  }

  function runScript(address) {
    var script = document.createElement("script");
    script.src = address;
    script.onerror = function () {
      showFailure("The game could not be loaded (game.js did not arrive). Check the connection and try again.");
    };
    document.body.appendChild(script);
  }

  // Calls `onStall` when `poke` is not called for STALL_MS.
  function stallWatch(onStall) {
    var timer = setTimeout(onStall, STALL_MS);
    return {
      poke: function () {
        clearTimeout(timer);
        timer = setTimeout(onStall, STALL_MS);
      },
      stop: function () { clearTimeout(timer); },
    };
  }

  function load() {
    if (frameWithoutOrigin()) {
      showFailure("This page is inside a frame that keeps it from its own site (a sandbox without " +
        "allow-same-origin), so it can load none of its files and keep no progress. Open it in a tab of its own.");
      return Promise.resolve();
    }
    preloadScript(build.files["game.js"]);
    var names = ["game.wasm", "game.data"];
    var total = names.reduce(function (sum, name) { return sum + build.sizes[name]; }, 0);
    var received = 0;
    var files = {};
    var stall = stallWatch(function () {
      showFailure("The game stopped arriving: no bytes for " + STALL_MS / 1000 + " s. Check the connection and try again.");
    });
    function onBytes(bytes) {
      received += bytes;
      stall.poke();
      showProgress(received / total);
    }
    var arrived = Promise.all(names.map(function (name) {
      var file = name === "game.wasm" ? compileCounting(onBytes) : fetchCounting(name, onBytes);
      return file.then(function (contents) { files[name] = contents; });
    }));
    // The files are asked for first: on a start from the service worker's cache they come while
    // the browser's audio starts (a restarted browser takes some 100 ms for that).
    audioServiceAsked.then(startAudioOnce);
    return arrived.then(function () {
      stall.stop();
      if (!failed) {
        runGame(files, startAudioOnce());
      }
    }, function (error) {
      stall.stop();
      console.warn("tidepoolpair: loading failed: " + error.message);
      showFailure("The game could not be loaded (" + error.message + "). Check the connection and try again.");
    });
  }

  // The loading card is painted before anything else: the game's files are asked for once it is
  // on screen, so that neither their arrival (chunks read, the wasm compiled) nor the audio's start
  // holds back the first thing the player sees. A page in the background paints nothing and starts
  // at once; a browser that reports no paints starts after a frame.
  function afterFirstPaint(start) {
    var begun = false;
    function begin() {
      if (!begun) {
        begun = true;
        start();
      }
    }
    var types = window.PerformanceObserver && PerformanceObserver.supportedEntryTypes;
    if (document.hidden || !types || types.indexOf("paint") < 0) {
      requestAnimationFrame(function () { setTimeout(begin, 0); });
      setTimeout(begin, document.hidden ? 0 : FIRST_PAINT_WAIT_MS);
      return;
    }
    new PerformanceObserver(function (list, observer) {
      observer.disconnect();
      setTimeout(begin, 0);
    }).observe({ type: "paint", buffered: true });
    setTimeout(begin, FIRST_PAINT_WAIT_MS);
  }

  // Once the game runs: the first visit's install then finds the build in the HTTP cache instead of
  // racing the page for the network, and a later visit asks the server for a newer worker (a
  // registration of an unchanged address checks nothing by itself). A new build's worker caches
  // its whole build; the next start is that build, offline too.
  function updateServiceWorker() {
    if (!("serviceWorker" in navigator)) {
      return;
    }
    navigator.serviceWorker.register("sw.js").then(function (registration) {
      return registration.active ? registration.update() : undefined;
    }).then(function () {
      if (navigator.serviceWorker.controller) {
        navigator.serviceWorker.controller.postMessage({ tidepool: "running", version: build.version });
      }
    }).catch(function (error) {
      console.warn("tidepoolpair: no new offline copy now: " + error.message);
    });
  }

  var audioServiceAsked = askForAudioService();
  Object.defineProperty(window, "devicePixelRatio", { get: renderRatio, configurable: true });
  fitCanvas();
  window.addEventListener("resize", fitCanvas);
  document.addEventListener("visibilitychange", reportVisibility);
  window.addEventListener("popstate", onPopState);
  ["touchend", "pointerup", "keydown"].forEach(function (type) {
    document.addEventListener(type, firstGesture, true);
  });

  window.tidepool = {
    ready: ready,
    build: build,
    virtualTime: query.get("virtual") === "1",
    get webgl() { return webgl; },
    dump: dump,
    // Virtual time only: runs this many 1/60 s frames, then draws. A finished game's judgement
    // against the best every tab shares is answered between two frames: the steps after it wait
    // for the answer (step then returns a promise), as the frames of real time go on without it.
    step: function stepFrames(frames) {
      var left = frames - window.Module._tidepool_step(frames);
      if (left <= 0 || window.Module.tidepoolBest.pending === 0) {
        return undefined;
      }
      return window.Module.tidepoolBest.settled().then(function () { return stepFrames(left); });
    },
    designToPage: designToPage,
  };

  afterFirstPaint(load);
})();
