// Starts the game in the page: checks that the browser can run it, makes sure no other tab of
// the game plays (one tab per origin), loads the game's wasm with a progress bar, runs its
// script and takes the loading screen away at the first drawn frame; then registers the
// service worker that lets the game start offline and offers the player each new build.
//
// The names of the game's files and the wasm's size are put in by the build (site.mjs), which
// puts this script inside the page: a page starts the game files of its own build only.
(function () {
  "use strict";
  var GAME_JS = "@GAME_JS@", GAME_WASM = "@GAME_WASM@", WASM_BYTES = Number("@WASM_BYTES@");
  var LOCK = "tumble-game";  // Web Locks name and BroadcastChannel name
  // Local storage: the last start failed on the game's files, so this one fetches them afresh.
  var FRESH = "tumble-fresh";
  // Session storage: this tab played when it reloaded for a new build, so it takes the game back.
  var RESUME = "tumble-resume";
  var cover = document.getElementById("cover");
  var fill = document.getElementById("fill");
  var message = document.getElementById("message");
  var tabNotice = document.getElementById("notice-tab");
  var takeOver = document.getElementById("take-over");

  function fail(text) {
    cover.className = "failed";
    message.textContent = text;
  }

  function item(storage, key, value) {
    try {
      var had = window[storage].getItem(key) === "1";
      if (value) window[storage].setItem(key, "1");
      else window[storage].removeItem(key);
      return had;
    } catch (e) {
      return false;
    }
  }

  // The game's files did not start: a broken copy may be kept in the browser (cut short on the
  // way, or by a server that sent a file while it was written). The worker and its caches go,
  // and the next start fetches the files past the browser's HTTP cache, which stores them anew.
  function broken(text) {
    fail("The game could not be loaded (" + text + "). Please reload the page.");
    item("localStorage", FRESH, true);
    if (window.caches) caches.keys().then(function (names) {
      names.forEach(function (name) { if (name.indexOf("tumble-") === 0) caches.delete(name); });
    });
    if (navigator.serviceWorker) navigator.serviceWorker.getRegistrations().then(function (list) {
      list.forEach(function (r) { r.unregister(); });
    });
  }
  var fresh = item("localStorage", FRESH, false);
  var resume = item("sessionStorage", RESUME, false);

  function progress(fraction) {
    fill.style.width = Math.round(Math.min(Math.max(fraction, 0), 1) * 100) + "%";
  }

  function hasWebGL() {
    try {
      var gl = document.createElement("canvas").getContext("webgl");
      if (!gl) return false;
      var lose = gl.getExtension("WEBGL_lose_context");
      if (lose) lose.loseContext();  // a probe only: give the context back at once
      return true;
    } catch (e) {
      return false;
    }
  }

  if (typeof WebAssembly !== "object") {
    fail("This game needs WebAssembly, which this browser does not offer. Please open it in a current browser.");
    return;
  }
  if (!hasWebGL()) {
    fail("This game needs WebGL, and this browser has it turned off or does not offer it. " +
         "Turn on hardware acceleration in the browser's settings, or open the game in another browser.");
    return;
  }

  // ---- One tab plays ----
  // The playing tab holds the Web Lock LOCK (where the browser has Web Locks) and answers on the
  // BroadcastChannel LOCK. A tab that finds the game playing elsewhere shows "Tumble is open in
  // another tab" and loads nothing; its button takes the game over: the playing tab saves,
  // stops and shows the same notice, and this tab starts once it has heard that the other
  // stopped (or after a second, for a tab that cannot answer).
  var channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(LOCK) : null;
  var locks = navigator.locks && typeof navigator.locks.request === "function" ? navigator.locks : null;
  var playing = false, started = false, stopped = false;

  function showTabNotice() {
    cover.className = "gone";
    tabNotice.hidden = false;
    takeOver.disabled = false;
    takeOver.focus();
  }

  // This tab loses the game to another one. A game still loading starts afresh as a tab that
  // waits.
  function stop() {
    if (stopped) return;
    stopped = true;
    playing = false;
    var game = window.Module && Module.tumbleStop;
    if (game) Module.tumbleStop();
    if (channel) channel.postMessage("stopped");
    if (started && !game) location.reload();
    else showTabNotice();
  }

  function play() {
    playing = true;
    tabNotice.hidden = true;
    if (!started) {
      started = true;
      cover.className = "";
      load();
    }
  }

  if (channel) {
    channel.onmessage = function (e) {
      if (e.data === "playing?" && playing) channel.postMessage("playing");
      else if (e.data === "take-over" && playing) stop();
    };
  }

  // Holds the lock while the page lives; resolves to whether it got it. A lock that cannot be
  // had at all (a browser that refuses Web Locks here) counts as got: the game still plays.
  function holdLock(options) {
    return new Promise(function (resolve) {
      var granted = false;
      locks.request(LOCK, options, function (lock) {
        if (!lock) {
          resolve(false);
          return undefined;
        }
        granted = true;
        resolve(true);
        return new Promise(function () {});
      }).catch(function () {
        if (granted) stop();  // taken over: the lock was stolen
        else resolve(true);
      });
    });
  }

  // Without Web Locks: a tab that plays answers "playing?" within a moment.
  function askChannel() {
    return new Promise(function (resolve) {
      if (!channel) {
        resolve(true);
        return;
      }
      var answered = false;
      var listen = function (e) {
        if (e.data === "playing") answered = true;
      };
      channel.addEventListener("message", listen);
      channel.postMessage("playing?");
      setTimeout(function () {
        channel.removeEventListener("message", listen);
        resolve(!answered);
      }, 250);
    });
  }

  function takeOverGame() {
    takeOver.disabled = true;
    stopped = false;
    var heard = new Promise(function (resolve) {
      if (!channel) {
        resolve();
        return;
      }
      var listen = function (e) {
        if (e.data === "stopped") resolve();
      };
      channel.addEventListener("message", listen);
      setTimeout(resolve, 1000);
      channel.postMessage("take-over");
    });
    var got = locks ? holdLock({ steal: true }) : Promise.resolve(true);
    Promise.all([got, heard]).then(function () {
      if (started) location.reload();  // this tab played before: start afresh from the saved game
      else play();
    });
  }
  takeOver.addEventListener("click", takeOverGame);

  (locks ? holdLock({ ifAvailable: true }) : askChannel()).then(function (free) {
    if (free) play();
    else if (resume) takeOverGame();  // another tab reloaded for the new build sooner
    else showTabNotice();
  });

  // ---- Loading ----
  // The response body, counted as it arrives for the progress bar: the bytes after any
  // transfer encoding, against the wasm's size the build knows.
  function counted(response) {
    if (!WASM_BYTES || !response.body || typeof ReadableStream !== "function") return response;
    var reader = response.body.getReader(), loaded = 0;
    var stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (chunk) {
          if (chunk.done) {
            progress(1);
            controller.close();
            return;
          }
          loaded += chunk.value.byteLength;
          progress(Math.min(loaded / WASM_BYTES, 0.99));
          controller.enqueue(chunk.value);
        });
      }
    });
    return new Response(stream, { headers: { "Content-Type": "application/wasm" } });
  }

  function load() {
    var mode = fresh ? "reload" : "default";
    var wasm = fetch(GAME_WASM, { credentials: "same-origin", cache: mode });
    window.Module = {
      canvas: document.getElementById("canvas"),
      instantiateWasm: function (imports, receive) {
        wasm.then(function (response) {
          if (!response.ok) throw new Error(GAME_WASM + ": " + response.status + " " + response.statusText);
          var body = counted(response);
          if (typeof WebAssembly.instantiateStreaming === "function")
            return WebAssembly.instantiateStreaming(body, imports);
          return body.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
        }).then(function (result) {
          progress(1);
          message.textContent = "Starting…";
          receive(result.instance, result.module);
        }, function (e) {
          broken(e.message);
        });
        return {};
      },
      // Called by the game once its first frame is drawn.
      onFirstFrame: function () {
        window.tumbleFirstFrame = performance.now();
        cover.className = "gone";
        Module.canvas.className = "shown";
        if (fresh) item("localStorage", FRESH, false);
        registerWorker();
      },
      // Called by the game to show or take away one of the page's notices.
      onNotice: function (name, shown) {
        document.getElementById("notice-" + name).hidden = !shown;
      },
      // Called by the game once the player asked for the new build and the game saved: the
      // new worker takes over once the save is in the browser's storage, and every tab of the
      // game reloads (controllerchange).
      onNewVersion: function () {
        Module.tumbleSynced().then(function () {
          var waiting = registration && registration.waiting;
          item("sessionStorage", RESUME, true);
          if (waiting) waiting.postMessage("SKIP_WAITING");
          setTimeout(function () { location.reload(); }, waiting ? 5000 : 0);  // a worker that went away
        });
      },
      // Called by the game when it cannot go on.
      onFatal: fail,
      onAbort: broken,
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); }
    };
    var script = document.createElement("script");
    script.src = GAME_JS;
    script.onerror = function () { broken(GAME_JS); };
    addEventListener("error", function (e) {
      if (e.filename && e.filename.slice(-GAME_JS.length) === GAME_JS) broken(e.message);
    });
    // Starting afresh, the script is fetched past the HTTP cache first, which stores it anew.
    var add = function () { document.body.appendChild(script); };
    if (fresh) fetch(GAME_JS, { cache: mode }).then(add, add);
    else add();
  }

  // ---- The service worker ----
  // It keeps this build's files for offline starts; registered once the game plays, so that its
  // downloads do not compete with the game's. A new build is looked for at the start and
  // whenever the page is shown again; once its worker waits (also one found waiting now), the
  // game offers it ("A new version is ready"). Every tab, playing or not, that another build's
  // worker takes over from reloads to be that build.
  var workers = navigator.serviceWorker, registration = null;
  if (workers) {
    var controlled = !!workers.controller;
    workers.addEventListener("controllerchange", function () {
      if (controlled) location.reload();
      controlled = true;
    });
  }

  function registerWorker() {
    if (!workers) return;
    workers.register("sw.js").then(function (r) {
      registration = r;
      var offer = function () {
        if (r.waiting && workers.controller && Module._tumble_new_version) Module._tumble_new_version();
      };
      var look = function () {
        r.update().catch(function () {});  // offline: the next look
      };
      r.addEventListener("updatefound", function () {
        if (r.installing) r.installing.addEventListener("statechange", offer);
      });
      document.addEventListener("visibilitychange", function () {
        if (!document.hidden) look();
      });
      offer();
      look();
    }, function (e) {
      console.warn("tumble: no offline play: " + e);
    });
  }
})();
