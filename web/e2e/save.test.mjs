// Moving progress between browsers with a save code: the code copied on one phone, pasted in the
// page's text field on another (a new browser context, storage of its own), and the progress there
// after the game starts again and after a reload.
//   node e2e/save.test.mjs SITE      (SITE: the build's site folder; or TUMBLE_WEB_SITE)
import assert from "node:assert/strict";
import { test } from "node:test";

import { GamePage, openSavePage, siteUnderTest, startPlaying } from "./harness.mjs";

const env = siteUnderTest("e2e/save.test.mjs");

test("a code copied in one browser brings the progress into another", async () => {
  const clipboard = { permissions: ["clipboard-read", "clipboard-write"] };
  const first = await GamePage.open(env, clipboard);
  let second;
  try {
    // The first browser plays the female gymnast, the second starts with the male one.
    await startPlaying(first, "Female_HP");
    await first.play(2);
    const energy = await first.q("record.currentEnergy");
    await openSavePage(first);
    await first.tap("Button_Save_Copy");
    const code = await first.until("the code on the clipboard", async () => {
      const text = await first.page.evaluate(() => navigator.clipboard.readText());
      return text.startsWith("TUMBLE2.") ? text : null;
    });

    second = await GamePage.open(env, clipboard);
    await startPlaying(second);
    assert.equal(await second.q("record.player"), 1);
    await openSavePage(second);
    await second.tap("Button_Save_Paste");
    // The page's own text field takes the paste.
    await second.page.locator("#ask-text").waitFor({ state: "visible" });
    await second.page.fill("#ask-text", code);
    await second.page.getByRole("button", { name: "Read the code" }).click();
    await second.until("the question", async () => (await second.locate("Button_Save_Confirm")).clickable);
    await second.tap("Button_Save_Confirm");
    // The game starts again from the imported record.
    await second.until("the imported progress", async () => (await second.q("record.player")) === 2);
    assert.ok((await second.q("record.currentEnergy")) >= energy);
    assert.equal((await second.q("ui.panels[7]")).active, false);  // no character selection

    // The browser keeps it: a reload plays on from it.
    await second.synced();
    await second.load({ reload: true });
    assert.equal(await second.q("record.player"), 2);
    assert.deepEqual(first.offsite.concat(second.offsite), []);
  } finally {
    await first.close();
    await second?.close();
  }
});

test("a bad code in the text field changes nothing", async () => {
  const game = await GamePage.open(env);
  try {
    await startPlaying(game);
    await openSavePage(game);
    await game.tap("Button_Save_Paste");
    await game.page.locator("#ask-text").waitFor({ state: "visible" });
    await game.page.fill("#ask-text", "TUMBLE1.AAAA");
    await game.page.getByRole("button", { name: "Read the code" }).click();
    await game.play(0.3);
    assert.equal((await game.locate("Button_Save_Confirm")).active, false);
    assert.equal(await game.q("record.player"), 1);
  } finally {
    await game.close();
  }
});
