// The game on every shape of screen, end to end: phones upright and turned, a small phone, a tablet
// and a desktop page, with the safe areas of notched phones. Each fills the screen with no black band,
// its scenery reaching every edge (no pixel of the camera's own background shows, on the character
// selection or the main screen), keeps its top bar at the safe top and its tabs at the safe bottom,
// draws its texts and buttons large enough to read and press (measured from the rectangles the game
// lays out), and answers taps on the buttons at both edges; a phone turned mid-play keeps taps exact.
// The screenshots (NAME-select.png the selection, NAME.png the main screen) and the measured sizes are
// kept beside the site (SITE/../screens/*.png, sizes.json).
//   node e2e/screens.test.mjs SITE      (SITE: the build's site folder; or TUMBLE_WEB_SITE)
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { after, before, test } from "node:test";

import { GamePage, start } from "./harness.mjs";
import { colourCount, decodePng, share } from "./png.mjs";

const site = process.argv[2] || process.env.TUMBLE_WEB_SITE;
if (!site) {
  console.error("usage: node e2e/screens.test.mjs SITE_FOLDER");
  process.exit(2);
}
const shots = resolve(site, "..", "screens");
mkdirSync(shots, { recursive: true });

let env;
before(async () => {
  env = await start(site);
});
after(async () => {
  await env?.close();
});

// CSS pixels, device pixels per CSS pixel, the safe area's insets (CSS pixels), touch or mouse, and
// the smallest text and button side allowed (CSS pixels): 12 and 44 wherever the interface is at
// least as wide as a 390-pixel phone; on a smaller phone, and in the column of a phone turned on its
// side, the same layout drawn smaller, as wide as a 320-pixel phone (the texts over the 3D view
// beside that column are measured and kept, not held to it).
const READABLE = { text: 12, button: 44 };
const SMALL = { text: (12 * 320) / 390, button: (44 * 320) / 390 };
const SCREENS = [
  { name: "phone-390x844", width: 390, height: 844, scale: 3, insets: { top: 47, bottom: 34, left: 0, right: 0 },
    least: READABLE },
  { name: "small-phone-320x568", width: 320, height: 568, scale: 2, insets: { top: 20, bottom: 0, left: 0, right: 0 },
    least: SMALL },
  { name: "phone-412x915", width: 412, height: 915, scale: 2.6, insets: { top: 32, bottom: 16, left: 0, right: 0 },
    least: READABLE },
  { name: "tablet-820x1180", width: 820, height: 1180, scale: 2, insets: { top: 24, bottom: 20, left: 0, right: 0 },
    least: READABLE },
  { name: "phone-landscape-844x390", width: 844, height: 390, scale: 3,
    insets: { top: 0, bottom: 21, left: 47, right: 47 }, least: SMALL },
  { name: "desktop-1366x768", width: 1366, height: 768, scale: 1, mouse: true, least: READABLE },
];
const measured = {};

const black = (r, g, b) => r + g + b < 30;

// The largest band of nearly black rows or columns along any edge of the screenshot, as a share of
// its area.
function blackBand(img) {
  // Whether nine in ten of the `count` pixels at(0) … at(count - 1) (pixel indices) are black.
  const lineBlack = (count, at) => {
    let n = 0;
    for (let k = 0; k < count; k++) {
      const i = at(k) * 4;
      if (black(img.data[i], img.data[i + 1], img.data[i + 2])) n++;
    }
    return n >= count * 0.9;
  };
  const rowBlack = (y) => lineBlack(img.width, (x) => y * img.width + x);
  const colBlack = (x) => lineBlack(img.height, (y) => y * img.width + x);
  const run = (count, isBlack, from, step) => {
    let n = 0;
    for (let i = from; n < count && isBlack(i); i += step) n++;
    return n;
  };
  const rows = Math.max(run(img.height, rowBlack, 0, 1), run(img.height, rowBlack, img.height - 1, -1));
  const cols = Math.max(run(img.width, colBlack, 0, 1), run(img.width, colBlack, img.width - 1, -1));
  return Math.max(rows / img.height, cols / img.width);
}

// The share of the screenshot in the camera's background colour (each channel within 1 of it):
// where no scenery covers the view.
async function backgroundShown(game, img) {
  const c = (await game.q("scene.mainCamera")).background;
  const [r0, g0, b0] = [c.r, c.g, c.b].map((v) => Math.round(v * 255));
  const near = (a, b) => Math.abs(a - b) <= 1;
  return share(img, { x: 0, y: 0, w: img.width, h: img.height }, (r, g, b) => near(r, r0) && near(g, g0) && near(b, b0));
}

class ScreenGame {
  constructor(game, screen) {
    this.game = game;
    this.screen = screen;
  }

  static async open(screen) {
    const options = { viewport: { width: screen.width, height: screen.height }, deviceScaleFactor: screen.scale,
                      isMobile: !screen.mouse, hasTouch: !screen.mouse };
    const game = new ScreenGame(await GamePage.open(env, options), screen);
    await game.setInsets(screen.insets);
    return game;
  }

  // The notch and the rounded corners as the browser reports them to CSS env(safe-area-inset-*).
  async setInsets(insets = { top: 0, bottom: 0, left: 0, right: 0 }) {
    this.insets = insets;
    await this.game.cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
    await this.game.play(0.2);
  }

  // A finger (or the mouse) on the named object's centre.
  async tap(name) {
    const p = await this.game.locate(name);
    assert.ok(p.active, `${name} is shown`);
    if (this.screen.mouse) await this.game.page.mouse.click(p.x, p.y, { delay: 60 });
    else await this.game.tap(p);
  }

  // The texts and buttons drawn now, as the game lays them out: the smallest of each in the
  // interface column (on a wide screen, what stands left of the column is the 3D view's), held to
  // the screen's least sizes, and every figure kept for sizes.json.
  async checkSizes(what) {
    const laid = await this.game.page.evaluate(() => Module.tumbleLaidOut());
    assert.ok(laid.texts.length > 10 && laid.buttons.length > 3, `${what}: the game reports what it draws`);
    const tabs = await this.game.locate("TabBar_Background");
    const columnLeft = tabs.x - tabs.w / 2 - 1;
    const inColumn = (r) => r.x >= columnLeft;
    const none = { name: "none", size: Infinity, w: Infinity, h: Infinity };
    const smallest = (items, size) => items.reduce((least, r) => (size(r) < size(least) ? r : least), none);
    const text = smallest(laid.texts.filter(inColumn), (r) => r.size);
    const button = smallest(laid.buttons.filter(inColumn), (r) => Math.min(r.w, r.h));
    const beside = smallest(laid.texts.filter((r) => !inColumn(r)), (r) => r.size);
    const figures = {
      smallestText: { name: text.name, px: +text.size.toFixed(2) },
      smallestButton: { name: button.name, px: +Math.min(button.w, button.h).toFixed(2) },
      columnWidth: +tabs.w.toFixed(1),
    };
    if (beside.name !== "none") figures.smallestTextOverTheView = { name: beside.name, px: +beside.size.toFixed(2) };
    (measured[this.screen.name] ??= {})[what] = figures;
    writeFileSync(join(shots, "sizes.json"), JSON.stringify(measured, null, 2));
    const least = this.screen.least;
    assert.ok(text.size >= least.text - 0.01,
              `${what}: "${text.name}" is ${text.size.toFixed(2)} CSS px tall, under ${least.text.toFixed(2)}`);
    const side = Math.min(button.w, button.h);
    assert.ok(side >= least.button - 0.01,
              `${what}: "${button.name}" is ${side.toFixed(2)} CSS px across, under ${least.button.toFixed(2)}`);
  }

  // The gear at the top edge opens the settings, whose close button (on its card, drawn smaller
  // on a short screen) shuts them again.
  async settings(what) {
    await this.tap("Button_Settings");
    await this.game.until(`${what}: the settings`, () => this.game.q("settings.open"));
    await this.game.play(0.4);
    await this.tap("Button_Settings_Close");
    await this.game.until(`${what}: the settings closed`, async () => !(await this.game.q("settings.open")));
  }

  async shot(name) {
    const png = await this.game.page.screenshot();
    writeFileSync(join(shots, `${name}.png`), png);
    return decodePng(png);
  }

  // The viewport now (a turned phone swaps it).
  async viewport() {
    return this.game.page.viewportSize();
  }

  // The top bar's title within the safe top; the tabs' bottom edge on the safe bottom.
  async checkEdges(what) {
    const { height } = await this.viewport();
    const title = await this.game.locate("Label_LevelTitle");
    const top = title.y - title.h / 2;
    assert.ok(top >= this.insets.top - 0.5 && top < this.insets.top + 12,
              `${what}: the title's top at ${top.toFixed(1)} px, the safe top at ${this.insets.top}`);
    const tab = await this.game.locate("Button_Skills");
    const bottom = tab.y + tab.h / 2, safeBottom = height - this.insets.bottom;
    assert.ok(bottom <= safeBottom + 0.5 && bottom > safeBottom - 6,
              `${what}: the tabs' bottom at ${bottom.toFixed(1)} px, the safe bottom at ${safeBottom}`);
  }
}

for (const screen of SCREENS) {
  test(`${screen.name}: fills the screen, bars on the safe edges, taps land`, async () => {
    const s = await ScreenGame.open(screen);
    const { game } = s;

    // The three steps of the character selection, by tapping a gymnast and the confirm button.
    const select = await s.shot(`${screen.name}-select`);
    assert.equal(await backgroundShown(game, select), 0, "the selection's scenery leaves a gap");
    await s.tap("Male_HP");
    await game.until("the pick", async () => (await game.q("record.player")) === 1);
    await game.play(0.6);
    await s.tap("Button_ConfirmSelection");
    await game.until("the outfit step", async () => (await game.q("ui.characterSelectAssets[3]")).active);
    await s.tap("Button_ConfirmSelection");
    await game.until("the main screen", async () => !(await game.q("ui.panels[7]")).active);
    await game.play(0.3);

    const img = await s.shot(screen.name);
    const band = blackBand(img);
    assert.ok(band < 0.02, `a black band over ${(band * 100).toFixed(1)}% of the screen`);
    assert.equal(await backgroundShown(game, img), 0, "the main screen's scenery leaves a gap");
    assert.ok(colourCount(img, { x: 0, y: 0, w: img.width, h: img.height }) > 200, "a drawn scene");
    await s.checkEdges("main screen");
    await s.checkSizes("main screen");

    // A tab at the bottom edge and the gear at the top edge.
    await s.tap("Button_Skills");
    await game.until("the skills tab", async () => (await game.q("ui.panels[3]")).alpha > 0.99);
    await s.checkSizes("skills tab");
    await s.settings("skills tab");

    if (screen.name === "phone-390x844") {
      // Turned mid-play, the notch goes to the side; and back upright.
      await game.page.setViewportSize({ width: 844, height: 390 });
      await s.setInsets({ top: 0, bottom: 21, left: 47, right: 47 });
      const turned = await s.shot(`${screen.name}-turned`);
      assert.ok(blackBand(turned) < 0.02, "no black band when turned");
      assert.equal(await backgroundShown(game, turned), 0, "the turned screen's scenery leaves a gap");
      await s.checkEdges("turned");
      await s.settings("turned");
      await s.tap("Button_Boosts");
      await game.until("the boosts tab", async () => (await game.q("ui.panels[4]")).alpha > 0.5);
      await game.page.setViewportSize({ width: 390, height: 844 });
      await s.setInsets(screen.insets);
      await s.checkEdges("upright again");
      await s.tap("Button_Upgrades");
      await game.until("the upgrades tab", async () => (await game.q("ui.panels[2]")).alpha > 0.5);
      await s.settings("upright again");
    }

    assert.deepEqual(game.log.filter((l) => l.startsWith("pageerror")), []);
    await game.close();
  });
}
