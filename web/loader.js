// Starts the game in the page: checks that the browser can run it, makes sure no other tab of
// the game plays (one tab per origin), loads the game's wasm with a progress bar, runs its
// script and takes the loading screen away at the first drawn frame; then registers the
// service worker that lets the game start offline.
//
// The names of the game's files and the wasm's size are put in by the build (site.mjs).
(function () {
  "use strict";
  var GAME_JS = "@GAME_JS@", GAME_WASM = "@GAME_WASM@", WASM_BYTES = Number("@WASM_BYTES@");
  var LOCK = "tumble-game";  // Web Locks name and BroadcastChannel name
  var cover = document.getElementById("cover");
  var fill = document.getElementById("fill");
  var message = document.getElementById("message");
  var tabNotice = document.getElementById("notice-tab");
  var takeOver = document.getElementById("take-over");

  function fail(text) {
    cover.className = "failed";
    message.textContent = text;
  }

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

  // This tab loses the game to another one.
  function stop() {
    if (stopped) return;
    stopped = true;
    playing = false;
    if (window.Module && Module.tumbleStop) Module.tumbleStop();
    if (channel) channel.postMessage("stopped");
    showTabNotice();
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
    var wasm = fetch(GAME_WASM, { credentials: "same-origin" });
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
          fail("The game could not be loaded (" + e.message + "). Please reload the page.");
        });
        return {};
      },
      // Called by the game once its first frame is drawn.
      onFirstFrame: function () {
        window.tumbleFirstFrame = performance.now();
        cover.className = "gone";
        registerWorker();
      },
      // Called by the game to show or take away one of the page's notices.
      onNotice: function (name, shown) {
        document.getElementById("notice-" + name).hidden = !shown;
      },
      // Called by the game when it cannot go on.
      onFatal: fail,
      onAbort: function (what) {
        fail("The game stopped because of an error (" + what + "). Please reload the page.");
      },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); }
    };
    var script = document.createElement("script");
    script.src = GAME_JS;
    script.onerror = function () { fail("The game could not be loaded. Please reload the page."); };
    document.body.appendChild(script);
  }

  // The service worker keeps this build's files for offline starts; registered once the game
  // plays, so that its downloads do not compete with the game's.
  function registerWorker() {
    if (!("serviceWorker" in navigator)) return;
    navigator.serviceWorker.register("sw.js").catch(function (e) {
      console.warn("tumble: no offline play: " + e);
    });
  }
})();
