// The browser side of the web tests: Debian's chromium driven through playwright-core, the
// page served from 127.0.0.1 only, a phone's screen and touch, and helpers that play the game
// the way a player's finger does.
import { accessSync, constants } from "node:fs";
import { delimiter, join } from "node:path";
import { after, before } from "node:test";
import { chromium } from "playwright-core";

import { serve } from "../serve.mjs";
import { decodePng } from "./png.mjs";

// A phone held upright: CSS pixels, three device pixels each, touch input.
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// chromium on PATH, or null.
export function findChromium() {
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const file = join(dir, name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {}
    }
  }
  return null;
}

export function chromiumArgs() {
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync",
                // WebGL on the CPU (SwiftShader): the machine has no GPU.
                "--enable-unsafe-swiftshader",
                // No name resolves but the local address: the test never reaches the network.
                "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return args;
}

// Serves `site` and starts chromium; `close()` ends both.
export async function start(site) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error("chromium is not on PATH");
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath, args: chromiumArgs(), headless: true });
  return {
    url,
    browser,
    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
    },
  };
}

// A page of the game in its own browser context (its own storage, as a new device).
export class GamePage {
  // `initScript` runs in the page before the game's own scripts on every load.
  static async open(env, contextOptions = {}, { initScript } = {}) {
    const context = await env.browser.newContext({ ...PHONE, acceptDownloads: true, ...contextOptions });
    if (initScript) await context.addInitScript(initScript);
    const page = await context.newPage();
    const game = new GamePage(env, context, page);
    game.cdp = await context.newCDPSession(page);
    await game.load();
    return game;
  }

  constructor(env, context, page) {
    this.env = env;
    this.context = context;
    this.page = page;
    this.log = [];
    this.offsite = [];
    this.watch(page);
    // Anything but the local server is refused and remembered.
    context.route((url) => url.hostname !== "127.0.0.1", (route) => {
      this.offsite.push(route.request().url());
      return route.abort();
    });
  }

  watch(page) {
    page.on("console", (m) => this.log.push(`${m.type()}: ${m.text()}`));
    page.on("pageerror", (e) => this.log.push(`pageerror: ${e.message}`));
  }

  // Closes the tab at once and opens the game in a new one, with the same browser storage.
  async reopen() {
    await this.page.close();
    this.page = await this.context.newPage();
    this.watch(this.page);
    this.cdp = await this.context.newCDPSession(this.page);
    await this.load();
  }

  // Navigates (or reloads) and waits for the first frame the game draws.
  async load({ reload = false } = {}) {
    if (reload) await this.page.reload();
    else await this.page.goto(this.env.url);
    await this.page.waitForFunction(() => window.tumbleFirstFrame !== undefined, null, { timeout: 30000 });
  }

  // The value at an inspect path; throws on an error.
  async q(path) {
    const r = await this.page.evaluate((p) => Module.tumbleQuery(p), path);
    if (r.error !== undefined) throw new Error(`${path}: ${r.error}`);
    return r.value;
  }

  async locate(name) {
    const r = await this.page.evaluate((n) => Module.tumbleLocate(n), name);
    if (r.error !== undefined) throw new Error(`${name}: ${r.error}`);
    return r;
  }

  async touch(type, point) {
    await this.cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: type === "touchEnd" ? [] : [{ x: point.x, y: point.y, id: 1 }],
    });
  }

  // A finger on an object (by name) or a point (CSS pixels) for `ms` milliseconds.
  async tap(target, ms = 80) {
    const point = typeof target === "string" ? await this.locate(target) : target;
    await this.touch("touchStart", point);
    await this.page.waitForTimeout(ms);
    await this.touch("touchEnd", point);
  }

  // A finger pressed at `from`, moved to `to` in `steps` moves, then lifted.
  async drag(from, to, steps = 8) {
    await this.touch("touchStart", from);
    for (let i = 1; i <= steps; i++) {
      await this.page.waitForTimeout(30);
      await this.touch("touchMove", { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
    }
    await this.page.waitForTimeout(30);
    await this.touch("touchEnd", to);
  }

  // Waits until `check()` (async) returns a truthy value; returns it.
  async until(what, check, timeout = 20000) {
    const end = Date.now() + timeout;
    for (;;) {
      const v = await check();
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await this.page.waitForTimeout(100);
    }
  }

  // Seconds the game has run (its real time since start).
  async gameSeconds() {
    return (await this.q("time")).realtimeSinceStartup;
  }

  // Lets `seconds` of game time pass (the software WebGL may run slower than real time).
  async play(seconds) {
    const from = await this.gameSeconds();
    await this.until(`${seconds} s of play`, async () => (await this.gameSeconds()) >= from + seconds, 60000 + seconds * 4000);
  }

  // The page as the phone shows it, in device pixels; `scale` turns CSS pixels into them.
  async shot() {
    const img = decodePng(await this.page.screenshot());
    img.scale = img.width / PHONE.viewport.width;
    return img;
  }

  // The page's visibility as a browser reports it when the player switches apps or tabs
  // (headless chromium never hides a page on its own).
  async setHidden(hidden) {
    await this.page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  }

  // Resolves once the data folder's writes so far are in IndexedDB.
  async synced() {
    await this.page.evaluate(() => Module.tumbleSynced());
  }

  async close() {
    await this.context.close();
  }
}

// The site a test file plays (its first argument, or TUMBLE_WEB_SITE), served and with a browser
// for the file's tests: the object is filled before the first test and closed after the last.
export function siteUnderTest(script) {
  const site = process.argv[2] || process.env.TUMBLE_WEB_SITE;
  if (!site) {
    console.error(`usage: node ${script} SITE_FOLDER`);
    process.exit(2);
  }
  const env = { site };
  before(async () => {
    Object.assign(env, await start(site));
  });
  after(async () => {
    await env.close?.();
  });
  return env;
}

// From a new game to the main screen, playing, with the gymnast `model`.
export async function startPlaying(game, model = "Male_HP") {
  const player = model === "Male_HP" ? 1 : 2;
  await game.tap(model);
  await game.until("the pick", async () => (await game.q("record.player")) === player);
  await game.play(0.6);
  await game.tap("Button_ConfirmSelection");
  await game.until("the outfit step", async () => (await game.q("ui.characterSelectAssets[3]")).active);
  await game.tap("Button_ConfirmSelection");
  await game.until("the main screen", async () => !(await game.q("ui.panels[7]")).active);
  await game.tap({ x: 250, y: 420 });
  await game.until("play", async () => (await game.q("scene.gameState")) === "playing");
}

// Picks the male gymnast and confirms both steps of the selection.
export async function chooseGymnast(game) {
  await game.tap("Male_HP");
  await game.until("the pick", async () => (await game.q("record.player")) === 1);
  await game.play(0.6);
  for (let i = 0; i < 2; i++) {
    await game.tap("Button_ConfirmSelection");
    await game.play(0.3);
  }
}

// Takes the offline earnings when the game offers them (a game started again after a second
// or more), and starts the routine.
export async function resume(game) {
  await game.play(0.3);
  if ((await game.q("ui.panels[6]")).active) {
    await game.tap("Button_CollectOfflineXP");
    await game.until("the message closes", async () => !(await game.q("ui.panels[6]")).active);
  }
  if ((await game.q("scene.gameState")) !== "playing") {
    await game.tap({ x: 250, y: 420 });
    await game.until("play", async () => (await game.q("scene.gameState")) === "playing");
  }
}

// Buys one handstand level once it can be paid for; returns the new level.
export async function buyLevel(game) {
  await game.until("an affordable upgrade", async () => (await game.locate("Button_Upgrade_1")).clickable, 60000);
  const level = await game.q("record.handstandLevel");
  await game.tap("Button_Upgrade_1");
  await game.until("the level", async () => (await game.q("record.handstandLevel")) === level + 1);
  return level + 1;
}

// Another tab of the game in the same browser (the same storage); waits for the page to settle
// on playing or on the notice that the game plays elsewhere.
export async function openTab(game) {
  const page = await game.context.newPage();
  await page.goto(game.env.url);
  await page.waitForFunction(() => window.tumbleFirstFrame !== undefined || !document.getElementById("notice-tab").hidden);
  return page;
}

export const tabNotice = (page) => page.getByRole("alertdialog", { name: "Tumble is open in another tab" });

// Opens the gear's panel on its Save page.
export async function openSavePage(game) {
  await game.tap("Button_Settings");
  await game.until("the panel", async () => (await game.locate("Button_SettingsTab_Save")).clickable);
  await game.tap("Button_SettingsTab_Save");
  await game.until("the Save page", async () => (await game.locate("Button_Save_Copy")).clickable);
}
