// The game's sound through Web Audio, placed before the emscripten runtime beside pre.js.
//
// The context is made at the player's first touch (browsers let it run only from one, and making
// it costs the page tens of milliseconds it does not have while the game starts) and suspended
// while the page is hidden. Its speaker is an AudioWorklet processor on the browser's audio
// thread: the game's mixer (web_audio.cpp) runs on the page's thread, a tenth of a second ahead
// of what is heard, and posts each frame's worth of samples to the processor, which plays them
// in order and plays silence when it has none. Neither side ever waits for the other. Where Web
// Audio or its worklets are missing (an old browser, a page not served securely), or the browser
// refuses the context, nothing here throws: the game plays on without sound.

var tumbleAudioContext = null;
var tumbleAudioSpeaker = null;  // the processor's node, once its module has loaded
var tumbleAudioTried = false;   // the context was asked for (made, or refused)
var tumbleAudioHidden = false;
var tumbleAudioLead = 0.1;      // seconds mixed ahead of what is heard
var tumbleAudioEnd = 0;         // the context's sample frame at which what was posted ends
var tumbleAudioLoudest = 0;     // the loudest sample played since the test last asked

// The processor, run in the audio thread's own scope (a module of its own, so a string the
// minifier leaves as it is). It plays the posted blocks of interleaved stereo one after the
// other, silence when they run out, and every 4096 frames reports the loudest sample it played
// (for the browser test).
var tumbleSpeakerSource = [
  'registerProcessor("tumble-speaker", class extends AudioWorkletProcessor {',
  '  constructor() {',
  '    super();',
  '    this.blocks = [];',
  '    this.at = 0;',
  '    this.loudest = 0;',
  '    this.played = 0;',
  '    this.port.onmessage = (e) => this.blocks.push(e.data);',
  '  }',
  '  process(inputs, outputs) {',
  '    const left = outputs[0][0], right = outputs[0][1];',
  '    let i = 0;',
  '    while (i < left.length && this.blocks.length) {',
  '      const block = this.blocks[0], n = Math.min(left.length - i, block.length / 2 - this.at);',
  '      for (let k = 2 * this.at, end = k + 2 * n; k < end; k += 2, i++) {',
  '        left[i] = block[k];',
  '        right[i] = block[k + 1];',
  '        this.loudest = Math.max(this.loudest, Math.abs(block[k]), Math.abs(block[k + 1]));',
  '      }',
  '      this.at += n;',
  '      if (2 * this.at >= block.length) {',
  '        this.blocks.shift();',
  '        this.at = 0;',
  '      }',
  '    }',
  '    left.fill(0, i);',
  '    right.fill(0, i);',
  '    this.played += left.length;',
  '    if (this.played >= 4096) {',
  '      if (this.loudest > 0) this.port.postMessage(this.loudest);',
  '      this.loudest = 0;',
  '      this.played = 0;',
  '    }',
  '    return true;',
  '  }',
  '});'
].join("\n");

function tumbleAudioClass() {
  return window["AudioContext"] || window["webkitAudioContext"];
}

// Whether the page can play: Web Audio with its worklets.
Module["tumbleAudioAvailable"] = function () {
  return !!tumbleAudioClass() && typeof window["AudioWorkletNode"] === "function";
};

// Runs or suspends the context as the page allows; a refusal leaves it as it is.
function tumbleAudioUpdate() {
  var ctx = tumbleAudioContext;
  if (!ctx) return;
  try {
    var p = tumbleAudioHidden ? ctx["suspend"]() : ctx["resume"]();
    if (p && p["catch"]) p["catch"](function () {});
  } catch (e) {}
}

// Makes the context and loads the processor, once, inside the player's first touch.
function tumbleAudioStart() {
  tumbleAudioTried = true;
  if (!Module["tumbleAudioAvailable"]()) return;
  try {
    var ctx = new (tumbleAudioClass())();
    tumbleAudioContext = ctx;
    var url = URL.createObjectURL(new Blob([tumbleSpeakerSource], { "type": "text/javascript" }));
    ctx["audioWorklet"]["addModule"](url).then(function () {
      URL.revokeObjectURL(url);
      var speaker = new window["AudioWorkletNode"](ctx, "tumble-speaker",
                                                   { "numberOfInputs": 0, "outputChannelCount": [2] });
      speaker["port"]["onmessage"] = function (e) {
        tumbleAudioLoudest = Math.max(tumbleAudioLoudest, e.data);
      };
      speaker["connect"](ctx["destination"]);
      tumbleAudioSpeaker = speaker;
    })["catch"](function () {});
    tumbleAudioUpdate();
  } catch (e) {
    tumbleAudioContext = null;
  }
}

// The context's sample rate once the speaker plays, or 0.
Module["tumbleAudioRate"] = function () {
  return tumbleAudioSpeaker ? tumbleAudioContext["sampleRate"] | 0 : 0;
};

// How many frames the mixer should make now to keep the speaker `tumbleAudioLead` ahead of the
// context's clock (whole render quanta); 0 while there is no speaker or the context stands still.
Module["tumbleAudioWanted"] = function () {
  if (!tumbleAudioSpeaker) return 0;
  var ctx = tumbleAudioContext, rate = ctx["sampleRate"];
  var now = Math.floor(ctx["currentTime"] * rate);
  if (tumbleAudioEnd < now) tumbleAudioEnd = now;  // the speaker ran dry: that silence is past
  return Math.max(0, Math.ceil((now + tumbleAudioLead * rate - tumbleAudioEnd) / 128) * 128);
};

// Hands the speaker `frames` interleaved stereo frames from the heap at byte address `at`.
Module["tumbleAudioPost"] = function (at, frames) {
  var block = HEAPF32.slice(at >> 2, (at >> 2) + 2 * frames);
  tumbleAudioSpeaker["port"]["postMessage"](block, [block.buffer]);
  tumbleAudioEnd += frames;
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
    if (!tumbleAudioTried) tumbleAudioStart();
    var ctx = tumbleAudioContext;
    if (ctx && ctx["state"] !== "running") tumbleAudioUpdate();
  }, true);
});
document.addEventListener("visibilitychange", function () {
  tumbleAudioHidden = document["hidden"] === true;
  tumbleAudioUpdate();
});
