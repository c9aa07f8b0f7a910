// What a screen reader hears in a phone's browser: the page's polite live region says what just
// happened, and its status element says the balance when the B key asks for it; and the keyboard
// on the page: Tab moves the focus, Escape puts it away, Space held raises the meter.
//   node e2e/announce.test.mjs SITE      (SITE: the build's site folder; or TUMBLE_WEB_SITE)
import assert from "node:assert/strict";
import { test } from "node:test";

import { buyLevel, GamePage, siteUnderTest, startPlaying } from "./harness.mjs";

const env = siteUnderTest("e2e/announce.test.mjs");

test("a purchase is heard in the live region and the balance in the status", async () => {
  const game = await GamePage.open(env);
  const said = game.page.locator("#said");
  assert.equal(await said.getAttribute("aria-live"), "polite");
  assert.equal(await game.page.locator("#status").getAttribute("role"), "status");
  await startPlaying(game);
  const level = await buyLevel(game);
  await game.until("the purchase said", async () => (await said.textContent()) === `Bought 1 level: Handstand level ${level}`);

  await game.page.keyboard.press("b");
  const status = await game.until("the status", async () => game.page.locator("#status").textContent());
  // A new record's gems, in the game's number style.
  assert.match(status, /^\S+ energy, \d+ energy a second, 2\.15B gems$/);
  await game.close();
});

test("Tab moves the keyboard's focus, Escape puts it away and Space held raises the meter", async () => {
  const game = await GamePage.open(env);
  await startPlaying(game);
  const keys = game.page.keyboard;
  await keys.press("Tab");
  await game.until("the focus", async () => (await game.q("focus")).ring);
  await keys.press("Escape");
  await game.until("the focus away", async () => (await game.q("focus")).id === null);
  await game.play(2);
  const rest = (await game.q("power.needle")).y;
  await keys.down(" ");
  await game.play(1);
  const held = (await game.q("power.needle")).y;
  await keys.up(" ");
  assert.ok(held > rest + 5, `the needle rose from ${rest} to ${held}`);
  await game.close();
});
