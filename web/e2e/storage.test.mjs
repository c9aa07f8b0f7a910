// The browser's storage when it takes no more: IndexedDB over its quota (set through the test
// driver), local storage full, or both; and asking the browser to keep the storage for good.
//   node e2e/storage.test.mjs SITE      (SITE: the build's site folder; or TUMBLE_WEB_SITE)
import assert from "node:assert/strict";
import { test } from "node:test";

import { GamePage, buyLevel, openSavePage, resume, siteUnderTest, startPlaying } from "./harness.mjs";

const env = siteUnderTest("e2e/storage.test.mjs");

// IndexedDB (and the rest of the origin's quota-managed storage) refuses every write that grows
// it, once set before the page's first write to it (a store already written keeps the room it
// was told of).
const overQuota = (game, over) =>
  game.cdp.send("Storage.overrideQuotaForOrigin", { origin: new URL(env.url).origin, ...(over ? { quotaSize: 1 } : {}) });

// Fills local storage up to its last byte; `dropJournal` first removes the game's journal.
const fillLocalStorage = (game, dropJournal = false) =>
  game.page.evaluate((drop) => {
    if (drop) localStorage.removeItem("tumble-journal");
    let chunk = "x".repeat(1 << 20);
    for (let i = 0; ; i++) {
      try {
        localStorage.setItem(`filler-${i}`, chunk);
      } catch (e) {
        if (chunk.length === 1) return;
        chunk = chunk.slice(chunk.length >> 1);
      }
    }
  }, dropJournal);
const emptyFillers = (game) =>
  game.page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("filler-")).forEach((k) => localStorage.removeItem(k)));

const pageNotice = (game) => game.page.getByRole("alert").filter({ hasText: "Progress can't be saved in this browser" });
const noticeShown = async (game) => (await pageNotice(game).isVisible()) && (await game.locate("SaveNotice_Strip")).active;

// Counts the loads of the game's tab from now on.
function countLoads(game) {
  const seen = { loads: 0 };
  game.page.on("load", () => seen.loads++);
  return seen;
}

test("local storage full: the game starts, saves to IndexedDB alone and never reloads", async () => {
  const game = await GamePage.open(env);
  await startPlaying(game);
  await buyLevel(game);  // the journal counts its saves
  await game.synced();
  await fillLocalStorage(game);
  await game.reopen();
  const seen = countLoads(game);
  await resume(game);
  const level = await buyLevel(game);
  await game.play(3);  // more saves: each finds the journal's count its own
  await game.synced();
  assert.equal(seen.loads, 0, "no reload");
  assert.equal(await game.page.evaluate(() => Module.tumbleStorage()), "indexeddb");
  assert.equal(await noticeShown(game), false);
  await game.reopen();
  assert.equal(await game.q("record.handstandLevel"), level);
  await game.close();
});

test("IndexedDB over its quota: its write ends, the journal keeps the progress through a crash", async () => {
  const game = await GamePage.open(env);
  await overQuota(game, true);  // before the game's first save: every write of it grows the store
  await startPlaying(game);
  const level = await buyLevel(game);
  await game.until("the write's end, refused", () => game.page.evaluate(() => Promise.race([
    Module.tumbleSynced().then(() => true), new Promise((done) => setTimeout(() => done(false), 1000))])));
  assert.equal(await game.page.evaluate(() => Module.tumbleStorage()), "journal");
  assert.equal(await noticeShown(game), false, "the progress is kept");
  const crashed = game.page.waitForEvent("crash");
  game.cdp.send("Page.crash").catch(() => {});
  await crashed;
  await game.reopen();
  assert.equal(await game.q("record.handstandLevel"), level);
  await overQuota(game, false);
  await game.close();
});

test("both full: the notice shows, the game plays on, the stored progress stays, and saving comes back", async () => {
  const game = await GamePage.open(env);
  await overQuota(game, true);
  await startPlaying(game);
  const stored = await buyLevel(game);  // in the journal alone
  // Full local storage still takes a journal of the same size; the first pause adds backups to
  // the folder, which it no longer takes.
  await fillLocalStorage(game);
  const seen = countLoads(game);
  await game.setHidden(true);
  await game.setHidden(false);
  await game.until("the notices", () => noticeShown(game));
  await resume(game);
  const unsaved = await buyLevel(game);
  assert.ok(unsaved > stored, "the game plays on");
  assert.ok(await noticeShown(game));
  assert.equal(seen.loads, 0, "no reload");
  // Closed, the tab saves once more, which a store may take (IndexedDB learns its room again
  // now and then): the newest progress either took.
  await game.reopen();
  assert.ok([stored, unsaved].includes(await game.q("record.handstandLevel")), "the newest progress stored");

  // Room again: the next save is kept, and the notice goes.
  await emptyFillers(game);
  await resume(game);
  const level = await buyLevel(game);
  await game.until("a kept save", async () => !(await noticeShown(game)));
  await game.reopen();
  assert.equal(await game.q("record.handstandLevel"), level);
  await overQuota(game, false);
  await game.close();
});

test("the browser is asked to keep the storage at the first purchase, not at load; the Save page says", async () => {
  const persistence = () => {
    let kept = false;
    window.persistAsked = 0;
    StorageManager.prototype.persisted = () => Promise.resolve(kept);
    StorageManager.prototype.persist = () => {
      window.persistAsked++;
      kept = true;
      return Promise.resolve(true);
    };
  };
  const asked = (game) => game.page.evaluate(() => window.persistAsked);
  const game = await GamePage.open(env, {}, { initScript: persistence });
  await startPlaying(game);
  assert.equal(await asked(game), 0, "not at load");
  await openSavePage(game);
  assert.match(await game.q("settings.storageNote"), /may clear your progress/);
  await game.tap("Button_Settings_Close");
  await game.until("the panel closes", async () => !(await game.q("settings.open")));
  await buyLevel(game);
  assert.equal(await asked(game), 1, "at the first purchase");
  await openSavePage(game);
  assert.equal(await game.q("settings.storageNote"), "This browser keeps your progress for good.");
  await game.close();
});
