// The web build as a phone app, end to end: one playing tab, storage that is missing or blocked,
// a crash right after a purchase, offline starts, the manifest and service worker, and what the
// server sends.
//   node e2e/app.test.mjs SITE      (SITE: the build's site folder; or TUMBLE_WEB_SITE)
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { GamePage, buyLevel, openTab, resume, start, startPlaying, tabNotice } from "./harness.mjs";

const site = process.argv[2] || process.env.TUMBLE_WEB_SITE;
if (!site) {
  console.error("usage: node e2e/app.test.mjs SITE_FOLDER");
  process.exit(2);
}

let env;
before(async () => {
  env = await start(site);
});
after(async () => {
  await env?.close();
});

test("one tab plays: a second is refused, takes over, and no progress is lost", async (t) => {
  const game = await GamePage.open(env);
  await startPlaying(game);
  const level = await buyLevel(game);

  const second = await openTab(game);
  await t.test("the second tab shows the notice and does not load the game", async () => {
    assert.ok(await tabNotice(second).isVisible());
    assert.equal(await second.evaluate(() => window.tumbleFirstFrame), undefined);
    assert.equal(await second.evaluate(() => performance.getEntriesByType("resource").some((e) => e.name.endsWith(".wasm"))),
                 false, "no game downloaded");
    assert.equal(await tabNotice(game.page).isVisible(), false, "the first tab plays on");
  });

  await t.test("taking over stops the first tab and plays the same progress in the second", async () => {
    await second.getByRole("button", { name: "Play here" }).click();  // the second loads nothing before
    await second.waitForFunction(() => window.tumbleFirstFrame !== undefined, null, { timeout: 30000 });
    await game.page.waitForFunction(() => !document.getElementById("notice-tab").hidden);
    const frames = (await game.q("time")).frameCount;
    const taken = new GamePage(env, game.context, second);
    assert.equal(await taken.q("record.handstandLevel"), level);
    await game.page.waitForTimeout(300);
    assert.equal((await game.q("time")).frameCount, frames, "the first tab runs no more frames");
    // The first tab can take it back: it starts afresh from the second's progress.
    const reloaded = game.page.waitForEvent("load");
    await game.page.getByRole("button", { name: "Play here" }).click();
    await reloaded;
    await game.page.waitForFunction(() => window.tumbleFirstFrame !== undefined, null, { timeout: 30000 });
    await second.waitForFunction(() => !document.getElementById("notice-tab").hidden);
    assert.equal(await game.q("record.handstandLevel"), level);
  });
  await game.close();
});

test("without Web Locks or BroadcastChannel a stale tab reloads rather than overwrite newer progress", async () => {
  // Both tabs believe they are alone: only the journal's save count can tell.
  const alone = () => {
    delete Navigator.prototype.locks;
    delete window.BroadcastChannel;
  };
  const stale = await GamePage.open(env, {}, { initScript: alone });
  await startPlaying(stale);
  // Put in the background (it saves and stands still), the first tab is left behind by a second
  // that starts from its progress and buys a level: newer progress, saved after the first tab
  // last read or wrote the journal.
  await stale.setHidden(true);
  const newer = new GamePage(env, stale.context, await openTab(stale));
  newer.cdp = await stale.context.newCDPSession(newer.page);
  assert.equal(await tabNotice(newer.page).isVisible(), false, "both tabs play");
  await resume(newer);
  const reloaded = stale.page.waitForEvent("load", { timeout: 30000 });
  const level = await buyLevel(newer);
  // Back in front and hidden again, the stale tab saves, finds the newer count and reloads
  // instead of writing.
  await stale.setHidden(false);
  await stale.setHidden(true).catch(() => {});
  await reloaded;
  await stale.page.waitForFunction(() => window.tumbleFirstFrame !== undefined, null, { timeout: 30000 });
  assert.equal(await stale.q("record.handstandLevel"), level, "the reloaded tab plays the newer progress");
  await stale.reopen();
  assert.equal(await stale.q("record.handstandLevel"), level, "storage still holds it");
  await stale.close();
});

test("storage blocked: the game plays, and says that progress can't be saved", async () => {
  const blocked = () => {
    const deny = () => {
      throw new DOMException("The operation is insecure.", "SecurityError");
    };
    Object.defineProperty(window, "localStorage", { get: deny });
    Object.defineProperty(window, "indexedDB", { get: deny });
  };
  const game = await GamePage.open(env, {}, { initScript: blocked });
  const notice = game.page.getByRole("alert").filter({ hasText: "Progress can't be saved in this browser" });
  assert.ok(await notice.isVisible());
  await startPlaying(game);
  await buyLevel(game);
  assert.ok(await notice.isVisible(), "the notice stays");
  assert.deepEqual(game.log.filter((l) => l.startsWith("pageerror")), []);
  await game.close();
});

test("without IndexedDB the game starts and keeps its progress in the local storage journal", async () => {
  const noIndexedDB = () => Object.defineProperty(window, "indexedDB", { value: undefined });
  const game = await GamePage.open(env, {}, { initScript: noIndexedDB });
  await startPlaying(game);
  const level = await buyLevel(game);
  await game.reopen();
  assert.equal(await game.q("record.handstandLevel"), level);
  assert.equal(await game.page.getByText("Progress can't be saved in this browser").isVisible(), false);
  await game.close();
});

test("a renderer crash 50 ms after a purchase keeps the purchase", async () => {
  const game = await GamePage.open(env);
  await startPlaying(game);
  await game.synced();
  const level = await buyLevel(game);
  await game.page.waitForTimeout(50);
  const crashed = game.page.waitForEvent("crash");
  game.cdp.send("Page.crash").catch(() => {});
  await crashed;
  await game.reopen();
  assert.equal(await game.q("record.handstandLevel"), level);
  await game.close();
});

test("installable: the manifest, its icons and the service worker; offline the game starts", async (t) => {
  const game = await GamePage.open(env);
  const { page } = game;
  await t.test("the manifest names the app and its icons", async () => {
    const href = await page.locator('link[rel="manifest"]').getAttribute("href");
    const manifest = await page.evaluate((h) => fetch(h).then((r) => r.json()), href);
    assert.equal(manifest.name, "Tumble");
    assert.equal(manifest.short_name, "Tumble");
    assert.equal(manifest.display, "standalone");
    assert.equal(manifest.orientation, "portrait");
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
    const icons = [...manifest.icons, { src: "favicon.png", sizes: "32x32" }];
    // The home-screen icon of a phone that reads no manifest is the 192-pixel one (it scales it).
    assert.equal(await page.evaluate(() => document.querySelector("link[rel=apple-touch-icon]").getAttribute("href")), "icon-192.png");
    assert.ok(manifest.icons.some((i) => i.purpose === "maskable"));
    for (const icon of icons) {
      // A PNG of the size it claims (its header's width and height).
      const head = await page.evaluate((src) => fetch(src).then((r) => r.arrayBuffer()).then((b) => [...new Uint8Array(b, 0, 24)]),
                                       icon.src);
      const u32 = (i) => ((head[i] << 24) | (head[i + 1] << 16) | (head[i + 2] << 8) | head[i + 3]) >>> 0;
      assert.deepEqual([head[1], head[2], head[3]], [80, 78, 71], `${icon.src} is a PNG`);
      assert.equal(`${u32(16)}x${u32(20)}`, icon.sizes, icon.src);
    }
  });

  await t.test("the service worker is registered and keeps the build", async () => {
    const scope = await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.active && r.scope));
    assert.equal(scope, env.url);
    const kept = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith("tumble-")));
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    });
    // Every file of the build but the page (kept as "/") and the worker itself (kept by the
    // browser); not the game files of the build before it, which the site keeps for a deploy.
    const html = readFileSync(join(site, "index.html"), "utf8");
    const ofBuild = (n) => !/^tumble\.[0-9a-f]{12}\./.test(n) || html.includes(n);
    for (const name of readdirSync(site).filter((n) => !/\.(br|gz)$/.test(n) && n !== "index.html" && n !== "sw.js" && ofBuild(n)))
      assert.ok(kept.includes(`/${name}`), `${name} is kept`);
  });

  await t.test("offline, a reload starts the game", async () => {
    await game.context.setOffline(true);
    await game.load({ reload: true });  // to the first drawn frame
    assert.equal(await page.locator("#cover").getAttribute("class"), "gone");
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), "served by the worker");
    await game.context.setOffline(false);
  });
  await game.close();
});

test("the server sends the build's compressed copies; hashed names are cached for good", async () => {
  const wasm = readdirSync(site).find((n) => /^tumble\.[0-9a-f]{12}\.wasm$/.test(n));
  const head = async (name, encoding) => {
    const r = await fetch(env.url + name, { headers: { "Accept-Encoding": encoding } });
    await r.arrayBuffer();
    return [r.headers.get("content-encoding"), r.headers.get("cache-control")];
  };
  const year = "public, max-age=31536000, immutable";
  assert.deepEqual(await head(wasm, "gzip, deflate, br"), ["br", year]);
  assert.deepEqual(await head(wasm, "gzip"), ["gzip", year]);
  assert.deepEqual(await head(wasm, "br;q=0, gzip"), ["gzip", year]);
  assert.deepEqual(await head(wasm, "identity"), [null, year]);
  assert.deepEqual(await head("", "br"), ["br", "no-cache"], "the page itself is asked for again");
  assert.deepEqual(await head("manifest.webmanifest", "gzip"), ["gzip", "no-cache"]);
});
