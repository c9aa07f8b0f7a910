// Build step of the web page: puts the site folder together from the linked game and the page
// shell of web/.
//   node site.mjs GAME_DIR SHELL_DIR SITE_DIR CLOSURE_COMPILER
// GAME_DIR holds emscripten's tumble.js and tumble.wasm, SHELL_DIR the shell (index.html,
// loader.js, sw.js), CLOSURE_COMPILER the Closure compiler the game's link uses, which minifies
// the loader and the service worker. SITE_DIR is made anew with
//  - the game's files under names that carry a hash of their bytes (cached for good),
//  - the shell, with the loader told those names and the wasm's size,
//  - the icons (drawn by icons.mjs) and the web app manifest,
//  - the service worker, holding the build id (a hash of every file) and the list of files it
//    keeps for offline starts,
//  - beside every text and wasm file, its brotli (.br) and gzip (.gz) copies for the server.
import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { drawIcon } from "./icons.mjs";

const [gameDir, shellDir, siteDir, closure] = process.argv.slice(2);
if (!closure) {
  console.error("usage: node site.mjs GAME_DIR SHELL_DIR SITE_DIR CLOSURE_COMPILER");
  process.exit(2);
}
// The page's own script `text` minified in Closure's simple mode: comments, spaces and local
// names go, every global and property keeps its name, and no newer syntax is written than
// the script has. The text goes through a file: on standard input the compiler would announce
// that it is waiting for input, which reads as a hang in the build's output.
const minify = (text) => {
  const dir = mkdtempSync(join(tmpdir(), "tumble-site-"));
  try {
    const file = join(dir, "script.js");
    writeFileSync(file, text);
    return execFileSync(closure, ["--compilation_level", "SIMPLE", "--language_in", "ECMASCRIPT_2017",
                                  "--language_out", "ECMASCRIPT_2017", "--warning_level", "QUIET", "--js", file],
                        { maxBuffer: 16 << 20 });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
};

const hash = (bytes) => createHash("sha256").update(bytes).digest("hex").slice(0, 12);
const files = new Map();  // name in the site -> bytes

const js = readFileSync(join(gameDir, "tumble.js")), wasm = readFileSync(join(gameDir, "tumble.wasm"));
const gameJs = `tumble.${hash(js)}.js`, gameWasm = `tumble.${hash(wasm)}.wasm`;
files.set(gameJs, js);
files.set(gameWasm, wasm);

const fill = (text, values) => {
  for (const [key, value] of Object.entries(values)) {
    if (!text.includes(`@${key}@`)) throw new Error(`site.mjs: no @${key}@ to fill in`);
    text = text.replaceAll(`@${key}@`, value);
  }
  return text;
};
files.set("loader.js", minify(fill(readFileSync(join(shellDir, "loader.js"), "utf8"),
                                   { GAME_JS: gameJs, GAME_WASM: gameWasm, WASM_BYTES: String(wasm.length) })));
files.set("index.html", readFileSync(join(shellDir, "index.html")));

files.set("icon-192.png", drawIcon(192));
files.set("icon-512.png", drawIcon(512));
files.set("icon-maskable-512.png", drawIcon(512, { zoom: 0.8 }));  // inside the safe zone
files.set("apple-touch-icon.png", drawIcon(180));
files.set("favicon.png", drawIcon(32));
const manifest = {
  name: "Tumble",
  short_name: "Tumble",
  description: "An idle gymnastics game",
  start_url: "./",
  scope: "./",
  display: "standalone",
  orientation: "portrait",
  theme_color: "#16183a",
  background_color: "#16183a",
  icons: [
    { src: "icon-192.png", sizes: "192x192", type: "image/png", purpose: "any" },
    { src: "icon-512.png", sizes: "512x512", type: "image/png", purpose: "any" },
    { src: "icon-maskable-512.png", sizes: "512x512", type: "image/png", purpose: "maskable" },
  ],
};
files.set("manifest.webmanifest", Buffer.from(JSON.stringify(manifest, null, 1) + "\n"));

// What the service worker keeps: the page as "./" and every file of it.
const kept = ["./", ...[...files.keys()].filter((n) => n !== "index.html").sort()];
const build = hash(Buffer.concat([...files.keys()].sort().flatMap((n) => [Buffer.from(n), files.get(n)])));
files.set("sw.js", minify(fill(readFileSync(join(shellDir, "sw.js"), "utf8"), { BUILD: build, FILES: JSON.stringify(kept) })));

rmSync(siteDir, { recursive: true, force: true });
mkdirSync(siteDir, { recursive: true });
for (const [name, bytes] of files) writeFileSync(join(siteDir, name), bytes);
// Precompressed copies, at the strongest settings (made once, served many times): the gzip
// copies by zopfli, whose streams any gzip reader takes and which are about a twentieth smaller
// than gzip -9 makes.
for (const name of readdirSync(siteDir)) {
  if (name.endsWith(".png")) continue;  // already compressed
  const file = join(siteDir, name);
  execFileSync("brotli", ["-q", "11", "-f", "-k", "-o", `${file}.br`, file]);
  writeFileSync(`${file}.gz`, execFileSync("zopfli", ["-c", file], { maxBuffer: 64 << 20 }));
}
console.log(`site ${siteDir}: build ${build}, ${gameJs}, ${gameWasm}`);
