// The page's frames never wait for the GPU: no animation frame of the game asks WebGL anything
// that makes the page's thread wait for the GPU to catch up (read pixels back, errors, state,
// a finish), and a frame in which nothing shown changed makes no WebGL call at all.
//   node e2e/frames.test.mjs SITE      (SITE: the build's site folder; or TUMBLE_WEB_SITE)
import assert from "node:assert/strict";
import { test } from "node:test";

import { GamePage, siteUnderTest, startPlaying } from "./harness.mjs";

const env = siteUnderTest("e2e/frames.test.mjs");

// Counts, for every animation frame the page runs once the game shows, the WebGL calls it makes,
// its draws, and the calls among them that wait for the GPU; calls outside animation frames
// (start-up, a touch) are not counted.
const watchFrames = () => {
  const waiting = new Set(["readPixels", "finish", "getError", "getParameter", "getProgramParameter",
                           "getShaderParameter", "getShaderInfoLog", "getProgramInfoLog", "checkFramebufferStatus",
                           "getBufferParameter", "getRenderbufferParameter", "getTexParameter",
                           "getFramebufferAttachmentParameter", "getVertexAttrib", "getUniform", "isContextLost"]);
  const draws = new Set(["drawElements", "drawArrays", "clear"]);
  let frame = null;
  window.glFrames = [];
  const proto = WebGLRenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof d.value !== "function" || name === "constructor") continue;
    const real = d.value;
    proto[name] = function (...args) {
      if (frame) {
        frame.calls++;
        if (draws.has(name)) frame.draws++;
        if (waiting.has(name)) frame.waits.push(name);
      }
      return real.apply(this, args);
    };
  }
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    frame = { calls: 0, draws: 0, waits: [] };
    try {
      callback(time);
    } finally {
      if (window.tumbleFirstFrame !== undefined) window.glFrames.push(frame);
      frame = null;
    }
  });
};

// The frames counted since the last call.
const takeFrames = (game) => game.page.evaluate(() => window.glFrames.splice(0));

test("no frame waits for the GPU, and an unchanged frame makes no WebGL call", async () => {
  const game = await GamePage.open(env, {}, { initScript: watchFrames });
  await game.play(2);  // the gymnasts breathing on the selection screen
  const selection = await takeFrames(game);
  await startPlaying(game);
  await game.play(3);
  const playing = await takeFrames(game);

  for (const [screen, frames] of [["the selection", selection], ["play", playing]]) {
    assert.ok(frames.length > 60, `${screen}: ${frames.length} frames counted`);
    assert.ok(frames.some((f) => f.draws > 0), `${screen}: frames were drawn`);
    assert.deepEqual([...new Set(frames.flatMap((f) => f.waits))], [], `${screen}: calls that wait for the GPU`);
    const idle = frames.filter((f) => f.draws === 0);
    assert.ok(idle.length > 0, `${screen}: some frames change nothing`);
    assert.deepEqual(idle.filter((f) => f.calls > 0), [], `${screen}: WebGL calls in frames that draw nothing`);
  }
  await game.close();
});
