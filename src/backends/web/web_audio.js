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
// minifier leaves as it is): it plays the posted blocks of interleaved stereo (b, the first one
// played up to frame a) one after the other, silence when they run out, and every 4096 frames (n)
// reports the loudest sample it played (m) for the browser test.
var tumbleSpeakerSource =
  'registerProcessor("tumble-speaker",class extends AudioWorkletProcessor{' +
  'constructor(){super();this.b=[];this.a=this.m=this.n=0;this.port.onmessage=e=>this.b.push(e.data)}' +
  'process(i,o){const l=o[0][0],r=o[0][1];let k=0;' +
  'while(k<l.length&&this.b.length){const b=this.b[0];' +
  'for(;k<l.length&&2*this.a<b.length;k++,this.a++){' +
  'l[k]=b[2*this.a];r[k]=b[2*this.a+1];this.m=Math.max(this.m,Math.abs(l[k]),Math.abs(r[k]))}' +
  'if(2*this.a>=b.length){this.b.shift();this.a=0}}' +
  'l.fill(0,k);r.fill(0,k);this.n+=l.length;' +
  'if(this.n>=4096){if(this.m>0)this.port.postMessage(this.m);this.m=this.n=0}' +
  'return true}});';

// Whether the page can play: Web Audio with its worklets.
function tumbleAudioAvailable() {
  return typeof window["AudioContext"] === "function" && typeof window["AudioWorkletNode"] === "function";
}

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
  if (!tumbleAudioAvailable()) return;
  try {
    var ctx = new window["AudioContext"]();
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
function tumbleAudioRate() {
  return tumbleAudioSpeaker ? tumbleAudioContext["sampleRate"] | 0 : 0;
}

// How many frames the mixer should make now to keep the speaker `tumbleAudioLead` ahead of the
// context's clock (whole render quanta); 0 while there is no speaker or the context stands still.
function tumbleAudioWanted() {
  if (!tumbleAudioSpeaker) return 0;
  var ctx = tumbleAudioContext, rate = ctx["sampleRate"];
  var now = Math.floor(ctx["currentTime"] * rate);
  if (tumbleAudioEnd < now) tumbleAudioEnd = now;  // the speaker ran dry: that silence is past
  return Math.max(0, Math.ceil((now + tumbleAudioLead * rate - tumbleAudioEnd) / 128) * 128);
}

// Hands the speaker `frames` interleaved stereo frames from the heap at byte address `at`.
function tumbleAudioPost(at, frames) {
  var block = HEAPF32.slice(at >> 2, (at >> 2) + 2 * frames);
  tumbleAudioSpeaker["port"]["postMessage"](block, [block.buffer]);
  tumbleAudioEnd += frames;
}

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
