// A new build reaching the player: deploys while the server serves, what the server refuses,
// and, with two builds served one after the other, the update the game offers, taken by every
// tab, a page that keeps to its own build, an old tab offline, files cut short on the way and
// broken copies kept in the browser.
//   node e2e/deploy.test.mjs SITE      (SITE: the build's site folder; or TUMBLE_WEB_SITE)
// The second build is the same game under other bytes (a custom section more in the wasm, a
// comment more in the script), put together by the build's own site step.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { createHash } from "node:crypto";
import {
  cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, realpathSync, renameSync, rmSync, statSync, symlinkSync,
  truncateSync, writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

import { GamePage, PHONE, buyLevel, openTab, resume, start, startPlaying, tabNotice } from "./harness.mjs";

const built = process.argv[2] || process.env.TUMBLE_WEB_SITE;
if (!built) {
  console.error("usage: node e2e/deploy.test.mjs SITE_FOLDER");
  process.exit(2);
}
const buildDir = dirname(resolve(built));
const shell = fileURLToPath(new URL("..", import.meta.url));
const work = mkdtempSync(join(tmpdir(), "tumble-deploy-"));
const site = join(work, "site");  // what the server serves: a link, as the build leaves it

// Deploys the game files of `gameDir` to `site` with the build's site step: {build, js, wasm, folder},
// `folder` a copy of the deployed site kept for the tests to serve again.
async function deploy(gameDir, keepAs) {
  const { stdout } = await promisify(execFile)(
    "node", [join(shell, "tools/site.mjs"), gameDir, shell, site, join(buildDir, "node_modules/.bin/google-closure-compiler")]);
  const [, build, js, wasm] = stdout.match(/build (\w+), (\S+), (\S+)/);
  const folder = keepAs && join(work, keepAs);
  if (folder) cpSync(realpathSync(site), folder, { recursive: true });
  return { build, js, wasm, folder };
}

// Points the served link at `folder` in one rename, as a deploy does.
function serveFolder(folder) {
  const link = `${site}.next`;
  rmSync(link, { force: true });
  symlinkSync(folder, link);
  renameSync(link, site);
}

// A copy of `build`'s site whose wasm is cut to half: every copy of it (`encodings`), or only the
// uncompressed one, which is then the only one.
function cutCopy(build, name, { onlyRaw = false } = {}) {
  const folder = join(work, name);
  cpSync(build.folder, folder, { recursive: true });
  const wasm = join(folder, build.wasm);
  for (const suffix of ["", ".br", ".gz"]) {
    if (onlyRaw && suffix) rmSync(wasm + suffix);
    else truncateSync(wasm + suffix, Math.floor(statSync(wasm + suffix).size / 2));
  }
  return folder;
}

const hashOf = (bytes) => createHash("sha256").update(bytes).digest("hex").slice(0, 12);
const gameFiles = (text) => [...new Set(text.match(/tumble\.[0-9a-f]{12}\.(?:js|wasm)/g))].sort();

// The game files a page has loaded, sorted.
const loaded = (page) =>
  page.evaluate(() => [...new Set(performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname.slice(1))
                                    .filter((n) => /^tumble\.[0-9a-f]{12}\.(js|wasm)$/.test(n)))].sort());
const pair = (build) => [build.js, build.wasm].sort();

// Has the page look for a new build (as it does when shown again) and waits for the worker it
// finds to be installed and waiting, or thrown away: its state, or "none" for no new worker.
const lookForUpdate = (page) =>
  page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    const found = new Promise((done) => {
      r.addEventListener("updatefound", () => done(r.installing), { once: true });
      setTimeout(() => done(null), 5000);
    });
    await r.update().catch(() => {});
    const w = await found;
    if (!w) return "none";
    const settled = () => ["installed", "redundant"].includes(w.state);
    if (!settled()) await new Promise((done) => w.addEventListener("statechange", () => settled() && done()));
    return w.state;
  });

const controlled = (game) => game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
const updateShown = async (game) => (await game.locate("Button_Update")).active;

let env, first, second;
before(async () => {
  const secondGame = join(work, "game-b");
  mkdirSync(secondGame);
  const wasm = readFileSync(join(buildDir, "game/tumble.wasm")), name = Buffer.from("tumble-second-build");
  writeFileSync(join(secondGame, "tumble.wasm"), Buffer.concat([wasm, Buffer.from([0, name.length + 1, name.length]), name]));
  writeFileSync(join(secondGame, "tumble.js"), readFileSync(join(buildDir, "game/tumble.js"), "utf8") + "\n// the second build\n");
  first = await deploy(join(buildDir, "game"), "first");
  second = await deploy(secondGame, "second");
  serveFolder(first.folder);
  env = await start(site);
});
after(async () => {
  await env?.close();
  rmSync(work, { recursive: true, force: true });
});

test("while builds are deployed, every page the server sends gets its files whole", async () => {
  // A player's page loading in a loop: the page, then each game file it names, each checked
  // against the hash in its name (brotli copies, decoded on the way).
  let deploying = true, pages = 0;
  const faults = [];
  const player = (async () => {
    const get = async (name) => {
      try {
        const r = await fetch(env.url + name, { headers: { "Accept-Encoding": "br" } });
        return [r.status, Buffer.from(await r.arrayBuffer())];
      } catch (e) {
        return [e.message, Buffer.alloc(0)];  // cut off on the way
      }
    };
    while (deploying) {
      const [status, page] = await get("");
      const names = gameFiles(page.toString());
      if (status !== 200 || names.length !== 2) faults.push(`the page: ${status}, names ${names}`);
      for (const name of names) {
        const [fileStatus, bytes] = await get(name);
        if (fileStatus !== 200 || !name.includes(hashOf(bytes))) faults.push(`${name}: ${fileStatus}, ${bytes.length} bytes`);
      }
      pages++;
    }
  })();
  await deploy(join(work, "game-b"));
  await deploy(join(buildDir, "game"));
  deploying = false;
  await player;
  assert.deepEqual(faults, []);
  assert.ok(pages >= 10, `${pages} pages loaded during the deploys`);
  assert.deepEqual(gameFiles(readFileSync(join(site, "index.html"), "utf8")), pair(first));
  // The build before stays beside it for pages that were loading it; older ones go.
  assert.equal(readdirSync(work).filter((n) => n.startsWith(".site-")).length, 2);
});

test("the server sends only files inside its folder, and names the methods it takes", async (t) => {
  const folder = realpathSync(site);
  const outside = join(work, "outside.txt");
  writeFileSync(outside, "outside\n");
  symlinkSync(outside, join(folder, "planted.txt"));
  symlinkSync(work, join(folder, "planted"));
  symlinkSync("manifest.webmanifest", join(folder, "alias.webmanifest"));
  await t.test("links out of the folder are not followed; a link inside it is", async () => {
    for (const [path, status] of [["planted.txt", 404], ["planted/outside.txt", 404], ["alias.webmanifest", 200]]) {
      const r = await fetch(env.url + path);
      assert.equal(r.status, status, path);
      assert.doesNotMatch(await r.text(), /^outside/, path);
    }
  });
  await t.test("other methods are refused with the ones it takes", async () => {
    for (const method of ["POST", "PUT", "DELETE", "OPTIONS"]) {
      const r = await fetch(env.url, { method });
      assert.deepEqual([r.status, r.headers.get("allow")], [405, "GET, HEAD"], method);
    }
  });
  for (const name of ["planted.txt", "planted", "alias.webmanifest"]) rmSync(join(folder, name));
});

test("a new build: the game offers it, an old tab plays on offline, the press updates every tab and keeps the progress",
     async (t) => {
  serveFolder(first.folder);
  const game = await GamePage.open(env);
  await startPlaying(game);
  await controlled(game);
  let level = await buyLevel(game);
  const other = await openTab(game);
  assert.ok(await tabNotice(other).isVisible());

  serveFolder(second.folder);
  await t.test("shown again, the page finds the new build and the game offers it", async () => {
    assert.equal(await updateShown(game), false);
    await game.setHidden(true);
    await game.setHidden(false);
    await game.until("the update notice", () => updateShown(game), 30000);
    assert.deepEqual(await loaded(game.page), pair(first));
  });

  await t.test("until the press the tab keeps to its build, offline too, and offers the waiting one again", async () => {
    await game.load({ reload: true });
    assert.deepEqual(await loaded(game.page), pair(first), "online: the old build's page and files");
    await game.until("the notice of a worker already waiting", () => updateShown(game));
    await resume(game);
    await game.context.setOffline(true);
    level = await buyLevel(game);
    await game.load({ reload: true });
    assert.deepEqual(await loaded(game.page), pair(first), "offline");
    assert.equal(await game.q("record.handstandLevel"), level);
    await game.until("the notice offline", () => updateShown(game));
    await game.context.setOffline(false);
  });

  await t.test("the press saves, and both tabs reload into the new build; the playing one plays on", async () => {
    const reloads = [game.page.waitForEvent("load", { timeout: 30000 }), other.waitForEvent("load", { timeout: 30000 })];
    await game.tap("Button_Update");
    await Promise.all(reloads);
    await game.page.waitForFunction(() => window.tumbleFirstFrame !== undefined, null, { timeout: 30000 });
    assert.deepEqual(await loaded(game.page), pair(second));
    assert.equal(await game.q("record.handstandLevel"), level);
    assert.equal(await updateShown(game), false);
    await other.waitForFunction(() => !document.getElementById("notice-tab").hidden);
    assert.deepEqual(gameFiles(await other.content()), pair(second), "the other tab's page is the new build's");
    assert.deepEqual(await game.page.evaluate(() => caches.keys()), [`tumble-${second.build}`]);
  });
  await game.close();
});

test("a file cut short on the way is never kept: the new worker is thrown away, and taken once it arrives whole",
     async () => {
  serveFolder(second.folder);
  const game = await GamePage.open(env);
  await startPlaying(game);
  await controlled(game);
  serveFolder(cutCopy(first, "first-cut"));
  assert.equal(await lookForUpdate(game.page), "redundant");
  const kept = await game.page.evaluate((f) => caches.open(`tumble-${f.build}`).then((c) => c.match(f.wasm)).then(Boolean), first);
  assert.equal(kept, false, "the cut wasm is not in the cache");
  assert.equal(await updateShown(game), false);
  serveFolder(first.folder);
  assert.equal(await lookForUpdate(game.page), "installed");
  await game.until("the update notice", () => updateShown(game));
  await game.close();
});

test("a broken copy kept in the browser mends itself at the next load", async (t) => {
  const failed = (page) => page.waitForSelector("#cover.failed", { timeout: 30000 });
  await t.test("a wasm cut short and cached for a year by the browser", async () => {
    serveFolder(cutCopy(second, "second-cut", { onlyRaw: true }));
    const context = await env.browser.newContext(PHONE);
    const page = await context.newPage();
    await page.goto(env.url);
    await failed(page);
    serveFolder(second.folder);
    const game = new GamePage(env, context, page);
    await game.load({ reload: true });
    assert.deepEqual(await loaded(page), pair(second));
    await context.close();
  });
  await t.test("a wasm cut short in the service worker's cache", async () => {
    serveFolder(second.folder);
    const game = await GamePage.open(env);
    await startPlaying(game);
    await controlled(game);
    await game.page.evaluate(async (b) => {
      const cache = await caches.open(`tumble-${b.build}`);
      const bytes = await (await cache.match(b.wasm)).arrayBuffer();
      await cache.put(b.wasm, new Response(bytes.slice(0, bytes.byteLength / 2), { headers: { "Content-Type": "application/wasm" } }));
    }, second);
    await game.page.reload();
    await failed(game.page);
    await game.load({ reload: true });
    assert.equal(await game.q("record.player"), 1, "the progress is still there");
    await game.close();
  });
});
