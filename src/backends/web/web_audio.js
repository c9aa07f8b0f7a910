// The game's sound through Web Audio, placed before the emscripten runtime beside pre.js. The
// game's mixer (web_audio.cpp) fills each block of a script processor; the context is created
// suspended, as browsers require until the player's first touch, which resumes it, and it is
// suspended while the page is hidden. Where Web Audio is missing or refused, nothing here
// throws: the game plays on without sound.

var tumbleAudioContext = null;
var tumbleAudioTouched = false;  // the player has touched the page: the context may run
var tumbleAudioHidden = false;
var tumbleAudioLoudest = 0;      // the loudest sample played since the test last asked

// Runs or suspends the context as the page allows; a refusal leaves it as it is.
function tumbleAudioUpdate() {
  var ctx = tumbleAudioContext;
  if (!ctx) return;
  try {
    var run = tumbleAudioTouched && !tumbleAudioHidden;
    var p = run ? ctx["resume"]() : ctx["suspend"]();
    if (p && p["catch"]) p["catch"](function () {});
  } catch (e) {}
}

// Opens the context and its processor: its sample rate, or 0 without Web Audio.
Module["tumbleAudioOpen"] = function () {
  try {
    var Context = window["AudioContext"] || window["webkitAudioContext"];
    if (!Context) return 0;
    var ctx = new Context();
    var node = ctx["createScriptProcessor"](2048, 0, 2);
    node["onaudioprocess"] = function (e) {
      var out = e["outputBuffer"], frames = out["length"];
      var left = out["getChannelData"](0), right = out["getChannelData"](1);
      var at = Module["_tumble_audio_fill"](frames) >> 2;
      if (!at) {
        left.fill(0);
        right.fill(0);
        return;
      }
      var loudest = tumbleAudioLoudest;
      for (var i = 0; i < frames; i++) {
        var l = HEAPF32[at + 2 * i], r = HEAPF32[at + 2 * i + 1];
        left[i] = l;
        right[i] = r;
        loudest = Math.max(loudest, Math.abs(l), Math.abs(r));
      }
      tumbleAudioLoudest = loudest;
    };
    node["connect"](ctx["destination"]);
    tumbleAudioContext = ctx;
    tumbleAudioHidden = document["hidden"] === true;
    tumbleAudioUpdate();
    return ctx["sampleRate"] | 0;
  } catch (e) {
    tumbleAudioContext = null;
    return 0;
  }
};

// The context's state for the browser test: "running", "suspended", "closed" or "none".
Module["tumbleAudioState"] = function () {
  return tumbleAudioContext ? String(tumbleAudioContext["state"]) : "none";
};

// The loudest sample played since the last call, for the browser test.
Module["tumbleAudioPeak"] = function () {
  var loudest = tumbleAudioLoudest;
  tumbleAudioLoudest = 0;
  return loudest;
};

["pointerdown", "touchend", "keydown"].forEach(function (type) {
  // Every such event until the context runs: a browser may count only some as the player's own.
  addEventListener(type, function () {
    tumbleAudioTouched = true;
    var ctx = tumbleAudioContext;
    if (ctx && ctx["state"] !== "running") tumbleAudioUpdate();
  }, true);
});
document.addEventListener("visibilitychange", function () {
  tumbleAudioHidden = document["hidden"] === true;
  tumbleAudioUpdate();
});
