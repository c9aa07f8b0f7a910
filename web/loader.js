// Starts the game in the page: checks that the browser can run it, loads tumble.wasm with a
// progress bar, runs tumble.js and takes the loading screen away at the first drawn frame.
(function () {
  "use strict";
  var cover = document.getElementById("cover");
  var fill = document.getElementById("fill");
  var message = document.getElementById("message");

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

  // The wasm download starts now, in parallel with tumble.js.
  var wasm = fetch("tumble.wasm", { credentials: "same-origin" });

  // The response body, counted as it arrives for the progress bar.
  function counted(response) {
    var total = Number(response.headers.get("Content-Length")) || 0;
    if (!total || !response.body || typeof ReadableStream !== "function") return response;
    var reader = response.body.getReader(), loaded = 0;
    var stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (chunk) {
          if (chunk.done) {
            controller.close();
            return;
          }
          loaded += chunk.value.byteLength;
          progress(loaded / total);
          controller.enqueue(chunk.value);
        });
      }
    });
    return new Response(stream, { headers: { "Content-Type": "application/wasm" } });
  }

  window.Module = {
    canvas: document.getElementById("canvas"),
    instantiateWasm: function (imports, receive) {
      wasm.then(function (response) {
        if (!response.ok) throw new Error("tumble.wasm: " + response.status + " " + response.statusText);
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
  script.src = "tumble.js";
  script.onerror = function () { fail("The game could not be loaded. Please reload the page."); };
  document.body.appendChild(script);
})();
