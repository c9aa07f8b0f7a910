// The game's sound in a phone's browser: Web Audio starts at the player's first touch, its
// worklet plays the mixer's blocks with a purchase's chime in them, a hidden page suspends it, and
// a browser without Web Audio or its worklets (or one that refuses it) plays the game in silence,
// with no error.
//   node e2e/sound.test.mjs SITE      (SITE: the build's site folder; or TUMBLE_WEB_SITE)
import assert from "node:assert/strict";
import { test } from "node:test";

import { chooseGymnast, GamePage, siteUnderTest } from "./harness.mjs";

const env = siteUnderTest("e2e/sound.test.mjs");

const state = (game) => game.page.evaluate(() => Module.tumbleAudioState());
// The loudest sample the page played since the last call.
const peak = (game) => game.page.evaluate(() => Module.tumbleAudioPeak());
const errors = (game) => game.log.filter((l) => l.startsWith("pageerror") || l.startsWith("error"));

// Sound and music off on the gear's panel, which is closed again.
async function muteBoth(game) {
  await game.tap("Button_Settings");
  await game.until("the panel", () => game.q("settings.open"));
  await game.tap("Button_Setting_Sound");
  await game.tap("Button_Setting_Music");
  await game.until("both off", async () => (await game.q("settings.SoundMuted")) === 1 &&
                                          (await game.q("settings.MusicMuted")) === 1);
  await game.tap("Button_Settings_Close");
}

// The music turned down to nothing, so that a purchase's chime is all there is to hear.
const quietMusic = () => localStorage.setItem("tumble.MusicVolume", "0");

test("the sound runs from the first touch, carries a purchase and stops while hidden", async () => {
  const game = await GamePage.open(env, {}, { initScript: quietMusic });
  assert.equal(await state(game), "none", "no sound before the player touches the page");
  await chooseGymnast(game);
  await game.until("the context runs", async () => (await state(game)) === "running");

  await game.tap({ x: 250, y: 420 });  // the first touch on the floor starts the income
  await game.play(3);
  await peak(game);
  const level = await game.q("record.handstandLevel");
  await game.tap("Button_Upgrade_1");
  await game.until("the purchase", async () => (await game.q("record.handstandLevel")) === level + 1);
  await game.until("the chime in the played blocks", async () => (await peak(game)) > 0.05);
  assert.ok(!game.log.some((l) => /ScriptProcessorNode/.test(l)), "played by the worklet, not a script processor");

  await muteBoth(game);
  await game.play(0.5);
  await peak(game);
  await game.tap("Button_Upgrade_1");
  await game.play(1);
  assert.equal(await peak(game), 0, "muted: silence");

  await game.setHidden(true);
  await game.until("suspended while hidden", async () => (await state(game)) === "suspended");
  await game.setHidden(false);
  await game.until("running again", async () => (await state(game)) === "running");
  assert.deepEqual(errors(game), []);
  await game.close();
});

test("without Web Audio or its worklets, or where it is refused, the game plays in silence", async () => {
  const cases = [
    () => { delete window.AudioContext; delete window.webkitAudioContext; },
    () => { delete window.AudioWorkletNode; },
    () => { window.AudioContext = function () { throw new Error("not allowed"); }; delete window.webkitAudioContext; },
  ];
  for (const initScript of cases) {
    const game = await GamePage.open(env, {}, { initScript });
    assert.equal(await state(game), "none");
    await chooseGymnast(game);
    await muteBoth(game);
    await game.play(0.3);
    assert.equal(await game.q("record.player"), 1, "the game plays on");
    assert.deepEqual(errors(game), []);
    await game.close();
  }
});
