// The gear's panel in a phone's browser: a tap on the gear opens it, each tab shows its page, a
// setting chosen there is kept across a reload, and a browser that asks for reduced motion
// starts with Reduce motion on.
//   node e2e/settings.test.mjs SITE      (SITE: the build's site folder; or TUMBLE_WEB_SITE)
import assert from "node:assert/strict";
import { test } from "node:test";

import { chooseGymnast, GamePage, siteUnderTest } from "./harness.mjs";

const env = siteUnderTest("e2e/settings.test.mjs");

const tabs = ["Button_SettingsTab_Settings", "Button_SettingsTab_Statistics", "Button_SettingsTab_Save",
  "Button_SettingsTab_Achievements"];

test("the gear opens the panel, each tab shows its page, and a setting outlives a reload", async () => {
  const game = await GamePage.open(env);
  await chooseGymnast(game);
  assert.equal(await game.q("settings.open"), false);
  await game.tap("Button_Settings");
  await game.until("the panel", () => game.q("settings.open"));
  for (let page = tabs.length - 1; page >= 0; page--) {
    await game.tap(tabs[page]);
    await game.until(`page ${page}`, async () => (await game.q("settings.page")) === page);
    for (let i = 0; i < tabs.length; i++)
      assert.equal((await game.q(`settings.pages[${i}]`)).active, i === page, `page ${i} with tab ${page}`);
  }

  await game.tap("Button_NumberStyle_Scientific");
  await game.until("the style", async () => (await game.q("settings.NumberStyle")) === 1);
  assert.match(await game.q("xp.xpLabel"), /^\d\.\d\de\d+$/, "the balance in the new style");
  await game.tap("Button_Settings_Close");
  await game.until("closed", async () => !(await game.q("settings.open")));
  await game.tap("Button_BuyAmount");
  await game.until("the buy amount", async () => (await game.q("settings.BuyAmount")) === 1);

  await game.load({ reload: true });
  assert.equal(await game.q("settings.NumberStyle"), 1, "kept across the reload");
  assert.equal(await game.q("settings.BuyAmount"), 1);
  assert.match(await game.q("xp.xpLabel"), /e/);
  const level = await game.q("record.handstandLevel");
  await game.tap("Button_Upgrade_1");
  await game.until("ten levels", async () => (await game.q("record.handstandLevel")) === level + 10);
  await game.close();
});

test("a browser that asks for reduced motion starts with Reduce motion on", async () => {
  const game = await GamePage.open(env, { reducedMotion: "reduce" });
  assert.equal(await game.q("settings.ReduceMotion"), 1);
  await game.close();
  const lively = await GamePage.open(env);
  assert.equal(await lively.q("settings.ReduceMotion"), 0);
  await lively.close();
});
