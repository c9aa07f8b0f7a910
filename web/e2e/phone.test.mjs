// The game in a phone's browser, end to end: headless chromium with a phone's screen and touch
// plays the web build served from 127.0.0.1.
//   node e2e/phone.test.mjs SITE      (SITE: the build's site folder; or TUMBLE_WEB_SITE)
import assert from "node:assert/strict";
import { test } from "node:test";

import { GamePage, siteUnderTest } from "./harness.mjs";
import { brightness, changed, colourCount, decodePng, firstRow, share } from "./png.mjs";

const env = siteUnderTest("e2e/phone.test.mjs");

// A rectangle of the screenshot around a CSS point, sized in CSS pixels.
const around = (img, p, w, h) => ({ x: (p.x - w / 2) * img.scale, y: (p.y - h / 2) * img.scale, w: w * img.scale, h: h * img.scale });
const white = (r, g, b) => r > 235 && g > 235 && b > 235;

// Takes the offline earnings when the game offers them (a second or more away).
async function collectOffline(game) {
  if (!(await game.q("ui.panels[6]")).active) return;
  await game.tap("Button_CollectOfflineXP");
  await game.until("the message closes", async () => !(await game.q("ui.panels[6]")).active);
}

// Records the vibration patterns the page asks for.
const recordVibrations = () => {
  window.vibrations = [];
  navigator.vibrate = (pattern) => {
    window.vibrations.push(pattern);
    return true;
  };
};

test("a new player plays the game on a phone", async (t) => {
  const game = await GamePage.open(env, {}, { initScript: recordVibrations });
  let { page } = game;

  let selection;
  await t.test("the loading screen gives way to the game, drawn at two device pixels per CSS pixel", async () => {
    assert.equal(await page.locator("#cover").getAttribute("class"), "gone");
    // The phone has three; the drawing buffer stops at two.
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(size, [780, 1688]);
    assert.equal(await page.getByRole("img", { name: "Tumble, the game" }).count(), 1, "the canvas has a name");
    selection = await game.shot();
    assert.equal(selection.width, 1170);
    // The game fills the taller screen: no black band above or below the drawn scene.
    const w = selection.width;
    const black = (r, g, b) => r + g + b < 30;
    assert.ok(share(selection, { x: 0, y: 0, w, h: 200 }, black) < 0.02, "no black band at the top");
    assert.ok(share(selection, { x: 0, y: selection.height - 200, w, h: 200 }, black) < 0.02,
              "no black band at the bottom");
    assert.ok(colourCount(selection, { x: 0, y: 400, w, h: 1700 }) > 200, "a drawn scene");
  });

  await t.test("tapping a gymnast chooses it; two confirmations start the game", async () => {
    const male = await game.locate("Male_HP"), female = await game.locate("Female_HP");
    assert.ok(male.active && female.active);
    assert.ok(male.x < 195 && female.x > 195, "the two models side by side");
    assert.equal(await game.q("record.player"), 0);
    await game.tap("Male_HP");
    await game.until("the pick", async () => (await game.q("record.player")) === 1);
    await game.play(0.3);
    const picked = await game.shot();
    // The female model is gone from its place and the male one stands in the middle now.
    assert.ok(changed(selection, picked, around(picked, female, 80, 240)) > 0.25, "the other model disappears");
    assert.ok(changed(selection, picked, around(picked, { x: 195, y: male.y }, 60, 240)) > 0.25,
              "the chosen model glides to the centre");
    assert.equal((await game.locate("Female_HP")).active, false);

    // Dragging the skin slider to the right darkens the chosen model's skin.
    const slider = await game.locate("SkinSlider");
    assert.ok(slider.active);
    await game.drag(slider, { x: slider.x + 150, y: slider.y });
    assert.ok((await game.q("ui.characterSelectAssets[1].value")) > 0.6, "the slider follows the finger");
    await game.play(0.3);
    const darker = await game.shot();
    const model = around(darker, { x: 195, y: male.y }, 60, 240);
    assert.ok(brightness(darker, model) < brightness(picked, model) - 8, "a darker skin on the model");

    await game.tap("Button_ConfirmSelection");
    await game.until("the outfit step", async () => (await game.q("ui.characterSelectAssets[3]")).active);
    await game.tap("Button_ConfirmSelection");
    await game.until("the main screen", async () => !(await game.q("ui.panels[7]")).active);
    assert.equal(await game.q("scene.gameState"), "idle");
    assert.ok((await game.q("record.skinColor")) > 0.4, "the chosen skin tone is stored");
  });

  let beforeUpgrade;
  await t.test("the first touch starts the routine and the income", async () => {
    const energy = await game.q("record.currentEnergy");
    await game.tap({ x: 250, y: 420 });  // the floor, away from every button
    await game.until("play", async () => (await game.q("scene.gameState")) === "playing");
    await game.play(2.5);
    assert.ok((await game.q("record.currentEnergy")) > energy, "energy accrues");
  });

  await t.test("holding the screen raises the needle", async () => {
    // The meter's column from its top to just below the needle's resting place.
    const meter = await game.locate("PowerMeter_Group"), rest = await game.locate("PowerNeedle");
    const column = (img) => ({ x: (meter.x - 30) * img.scale, y: (rest.y - 300) * img.scale, w: 60 * img.scale,
                               h: 320 * img.scale });
    const resting = await game.shot();
    const restRow = firstRow(resting, column(resting), white, 20);
    assert.ok(restRow > 0, "the needle is drawn");
    await game.touch("touchStart", { x: 250, y: 420 });
    await game.play(2.5);
    const held = await game.shot();
    const heldBand = await game.q("power.band");
    await game.touch("touchEnd", { x: 250, y: 420 });
    const heldRow = firstRow(held, column(held), white, 20);
    assert.ok(heldRow > 0 && heldRow < restRow - 30, `the needle rises (rows ${restRow} -> ${heldRow})`);
    assert.ok(heldBand !== 0, "the held needle is in a band");
    beforeUpgrade = await game.shot();
  });

  await t.test("an upgrade buys a handstand level", async () => {
    const level = await game.q("record.handstandLevel");
    const button = await game.locate("Button_Upgrade_1");
    assert.ok(button.clickable);
    await page.evaluate(() => (window.vibrations = []));
    await game.tap("Button_Upgrade_1");
    await game.until("the level", async () => (await game.q("record.handstandLevel")) === level + 1);
    assert.match(await game.q("ui.moveLevelLabels[0]"), new RegExp(`\\b${level + 1}\\b`));
    await game.play(0.3);
    const after = await game.shot();
    // The row's text changed where the level is written, left of the button (a digit or so:
    // some tens of pixels at least; nothing else there moves).
    const row = { x: 30 * after.scale, y: (button.y - 30) * after.scale, w: (button.x - 110) * after.scale, h: 60 * after.scale };
    assert.ok(changed(beforeUpgrade, after, row) * row.w * row.h > 40, "the row shows the new level");
    assert.ok((await game.q("haptics")).length > 0, "a haptic was played");
    assert.ok((await page.evaluate(() => window.vibrations.length)) > 0, "the phone vibrated");
  });

  let mainScreen;
  await t.test("a reload keeps the progress", async () => {
    const level = await game.q("record.handstandLevel");
    mainScreen = await game.shot();
    const beforeReload = await game.q("clock");
    assert.equal(await page.evaluate(() => localStorage.getItem("tumble.Tutorial_0")), "1",
                 "the preferences are in local storage");
    const taps = await game.q("stats.taps");
    assert.ok(taps >= 2, "the taps are counted");
    await game.load({ reload: true });
    assert.equal(await game.q("record.player"), 1);
    assert.equal(await game.q("record.handstandLevel"), level);
    assert.equal(await game.q("stats.taps"), taps, "the side store is kept with the record");
    const journalled = await page.evaluate(() => Object.keys(JSON.parse(localStorage.getItem("tumble-journal"))["files"]));
    assert.ok(journalled.includes("/data/SideStore"), `the side store is in the journal: ${journalled}`);
    assert.ok((await game.q("record.dateTime")) >= beforeReload, "the closing page stamped its leaving time");
    assert.equal((await game.q("ui.panels[7]")).active, false, "no character selection again");
    // A second or more since the page closed is offered at once.
    await game.play(0.3);
    if ((await game.q("ui.panels[6]")).active)
      assert.match(await game.q("ui.awayText"), /^You were away for [1-9] Seconds$/);
    await collectOffline(game);
    await game.play(0.3);
    const reloaded = await game.shot();
    // The tab bar at the bottom of the game: the same as before the reload, not the selection screen.
    const tabs = { x: 0, y: 2050, w: reloaded.width, h: 200 };
    assert.ok(changed(mainScreen, reloaded, tabs) < 0.05, "the main screen is back");
    assert.ok(changed(selection, reloaded, tabs) > 0.3, "not the selection screen");
  });

  await t.test("a tab closed right after a purchase loses nothing", async () => {
    await collectOffline(game);
    await game.tap({ x: 250, y: 420 });
    await game.until("play", async () => (await game.q("scene.gameState")) === "playing");
    const level = await game.q("record.handstandLevel");
    await game.tap("Button_Upgrade_1");
    await game.until("the level", async () => (await game.q("record.handstandLevel")) === level + 1);
    await game.reopen();  // at once: the write to IndexedDB it started may not finish
    page = game.page;
    assert.equal(await game.q("record.handstandLevel"), level + 1);
  });

  await t.test("a hidden page stops the income; a shown page offers the offline earnings", async () => {
    await game.play(0.3);
    await collectOffline(game);
    await game.tap({ x: 250, y: 420 });
    await game.until("play", async () => (await game.q("scene.gameState")) === "playing");
    // Time away counts only after the game's first five seconds.
    await game.until("five seconds", async () => (await game.gameSeconds()) > 6, 60000);
    const shown = await game.shot();
    await game.setHidden(true);
    const energy = await game.q("record.currentEnergy"), frames = (await game.q("time")).frameCount;
    await page.waitForTimeout(3200);
    assert.equal(await game.q("record.currentEnergy"), energy, "no income while hidden");
    assert.equal((await game.q("time")).frameCount, frames, "no frames while hidden");
    await game.setHidden(false);
    await game.until("the offline earnings", async () => (await game.q("ui.panels[6]")).active);
    assert.match(await game.q("ui.awayText"), /^You were away for [34] Seconds$/);
    assert.equal(await game.q("timeScale"), 0.0001, "the game waits under the message");
    const offer = await game.q("offline.offlineXP");
    assert.ok(offer > 0);
    await game.play(0.3);
    const dialog = await game.shot();
    assert.ok(changed(shown, dialog, around(dialog, { x: 195, y: 422 }, 300, 200)) > 0.3, "the message is shown");
    await game.tap("Button_CollectOfflineXP");
    await game.until("the message closes", async () => !(await game.q("ui.panels[6]")).active);
    assert.ok((await game.q("record.currentEnergy")) >= energy + offer, "the earnings are credited");
    assert.equal(await game.q("timeScale"), 1);
  });

  await t.test("the screenshot key offers the picture as a download", async () => {
    const download = page.waitForEvent("download", { timeout: 30000 });
    await page.keyboard.press("i");
    const file = await download;
    await page.keyboard.press("o");
    assert.match(file.suggestedFilename(), /^SS_\d+(\.png)?$/);
    const chunks = [];
    for await (const c of await file.createReadStream()) chunks.push(c);
    const img = decodePng(Buffer.concat(chunks));
    // The whole drawing buffer: the game fills it.
    assert.deepEqual([img.width, img.height], [780, 1688]);
    assert.ok(colourCount(img, { x: 0, y: 0, w: img.width, h: img.height }) > 200);
    assert.ok(share(img, { x: 0, y: 0, w: img.width, h: img.height }, (r, g, b) => r + g + b < 30) < 0.5,
              "not a blank picture");
  });

  await t.test("a lost drawing context comes back, with a notice while it is away", async () => {
    const notice = page.getByRole("status").filter({ hasText: "Reconnecting the graphics…" });
    assert.equal(await notice.isVisible(), false);
    const drawn = async () => {
      const img = await game.shot();
      return colourCount(img, { x: 0, y: 400, w: img.width, h: 1700 });
    };
    await page.evaluate(() => {
      window.loseContext = Module.canvas.getContext("webgl").getExtension("WEBGL_lose_context");
      window.loseContext.loseContext();
    });
    await game.play(0.3);
    assert.ok((await drawn()) <= 3, "nothing is drawn while the context is lost");
    assert.ok(await notice.isVisible(), "the player is told");
    await page.evaluate(() => window.loseContext.restoreContext());
    await game.play(0.5);
    assert.ok((await drawn()) > 200, "the scene is drawn again");
    assert.equal(await notice.isVisible(), false);
  });

  assert.deepEqual(game.offsite, [], "no request left 127.0.0.1");
  assert.deepEqual(game.log.filter((l) => l.startsWith("pageerror")), []);
  await game.close();
});

test("on a desktop browser: the mouse plays, culture and time zone come from the browser", async () => {
  const game = await GamePage.open(env, { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, isMobile: false,
                                          hasTouch: false, locale: "de-DE", timezoneId: "Asia/Kolkata" });
  const { page } = game;
  // Kolkata is 5:30 ahead of universal time, all year.
  const expected = Date.now() + 5.5 * 3600 * 1000;
  const clock = await game.q("clock");
  assert.ok(Math.abs(Date.parse(clock.slice(0, 23) + "Z") - expected) < 10000, `local time ${clock}`);
  // A wide window: the upright interface in the middle, the scene drawn out to the sides.
  const img = decodePng(await page.screenshot());
  assert.ok(colourCount(img, { x: 0, y: 0, w: 300, h: img.height }) > 20, "the scene at the left");
  assert.ok(share(img, { x: 0, y: 0, w: 300, h: img.height }, (r, g, b) => r + g + b < 30) < 0.02,
            "no black band at the left");
  assert.ok(colourCount(img, { x: 500, y: 0, w: 280, h: img.height }) > 100, "the game in the middle");

  const click = async (name) => {
    const p = await game.locate(name);
    await page.mouse.click(p.x, p.y, { delay: 60 });
  };
  await click("Female_HP");
  await game.until("the pick", async () => (await game.q("record.player")) === 2);
  await game.play(0.6);
  await click("Button_ConfirmSelection");
  await game.until("the outfit step", async () => (await game.q("ui.characterSelectAssets[3]")).active);
  await click("Button_ConfirmSelection");
  await game.until("the main screen", async () => !(await game.q("ui.panels[7]")).active);
  assert.match(await game.q("xp.xpLabel"), /^\d+,\d+\D*$/, "a German decimal comma");
  await game.close();
});

test("a 90 Hz display gets 60 steady game frames a second", async () => {
  // A 90 Hz display on the page's own clock: each animation frame is one refresh later, give or
  // take the millisecond a real display's timing wanders, however long the software WebGL takes
  // to draw it. Each refresh notes the game's frame count.
  const display = () => {
    const period = 1000 / 90;
    let refresh = 0, queue = [], pending = false;
    const clock = performance.now.bind(performance), start = clock();
    performance.now = () => start + refresh * period + ((refresh * 7) % 5 - 2) * 0.4;
    window.refreshes = [];
    const run = () => {
      pending = false;
      refresh++;
      const callbacks = queue;
      queue = [];
      for (const cb of callbacks) cb(performance.now());
      if (window.tumbleFirstFrame !== undefined) window.refreshes.push(Module.tumbleQuery("time").value.frameCount);
    };
    window.requestAnimationFrame = (cb) => {
      queue.push(cb);
      if (!pending) setTimeout(run, 0);
      pending = true;
      return queue.length;
    };
    window.cancelAnimationFrame = () => {};
  };
  const game = await GamePage.open(env, { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1 },
                                   { initScript: display });
  await game.until("three seconds of refreshes", () => game.page.evaluate(() => window.refreshes.length > 300));
  const frames = (await game.page.evaluate(() => window.refreshes)).slice(0, 301);
  // 300 refreshes: 3.33 s of the display, 200 game frames.
  assert.ok(Math.abs(frames[300] - frames[0] - 200) <= 1, `${frames[300] - frames[0]} game frames in 300 refreshes`);
  // Steady: a game frame at least every other refresh.
  for (let i = 2; i < frames.length; i++)
    assert.ok(frames[i] > frames[i - 2], `no game frame in refreshes ${i - 1} and ${i}`);
  await game.close();
});

test("a browser without WebGL gets a clear message instead of the game", async () => {
  const context = await env.browser.newContext({ viewport: { width: 390, height: 844 } });
  await context.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
    };
  });
  const page = await context.newPage();
  const requests = [];
  page.on("request", (r) => requests.push(new URL(r.url()).pathname));
  await page.goto(env.url);
  await page.waitForSelector("#cover.failed");
  assert.match(await page.locator("#message").innerText(), /needs WebGL/);
  assert.ok(await page.locator("#message").isVisible());
  assert.ok(!requests.some((p) => p.endsWith(".wasm")), "the game is not downloaded for nothing");
  await context.close();
});
