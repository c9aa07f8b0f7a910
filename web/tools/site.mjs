// Build step of the web page: puts the site together from the linked game and the page shell of
// web/, and deploys it in one step.
//   node site.mjs GAME_DIR SHELL_DIR SITE CLOSURE_COMPILER
// GAME_DIR holds emscripten's tumble.js and tumble.wasm, SHELL_DIR the shell (index.html,
// loader.js, sw.js), CLOSURE_COMPILER the Closure compiler the game's link uses, which minifies
// the loader and the service worker. The site holds
//  - the game's files under names that carry a hash of their bytes (cached for good),
//  - the page, with the loader inside it, told those names and the wasm's size: a page and the
//    game it starts are always of one build,
//  - the icons (drawn by icons.mjs) and the web app manifest,
//  - the service worker, holding the build id (a hash of every file) and every file it keeps
//    for offline starts with the hash it checks the file against,
//  - beside every text and wasm file, its brotli (.br) and gzip (.gz) copies for the server,
//  - the game's files of the build it replaces, for a page that loaded that build's page just
//    before the deploy.
// Deploying: the site is written whole into a new folder beside SITE (".SITE-XXXXXX"), then SITE,
// a link, is pointed at it with one rename, so a server never sends a file of a half-written
// site. The folder SITE named before stays until the next deploy (a request may still be reading
// from it); older ones are removed.
import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import {
  chmodSync, copyFileSync, existsSync, lstatSync, mkdtempSync, readFileSync, readdirSync, realpathSync, renameSync, rmSync,
  symlinkSync, writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { basename, dirname, join, resolve } from "node:path";

import { drawIcon } from "./icons.mjs";

const [gameDir, shellDir, siteArg, closure] = process.argv.slice(2);
if (!closure) {
  console.error("usage: node site.mjs GAME_DIR SHELL_DIR SITE CLOSURE_COMPILER");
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
                        { maxBuffer: 16 << 20 }).toString();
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
    text = text.replaceAll(`@${key}@`, () => value);
  }
  return text;
};
const loader = minify(fill(readFileSync(join(shellDir, "loader.js"), "utf8"),
                           { GAME_JS: gameJs, GAME_WASM: gameWasm, WASM_BYTES: String(wasm.length) }));
if (loader.includes("</script")) throw new Error("site.mjs: the loader cannot be put inside the page");
// The page's style sheet without its comments and spaces.
const tight = (css) => css.replace(/\/\*[^]*?\*\//g, "").replace(/\s+/g, " ").replace(/ ?([{};:,>]) ?/g, "$1").trim();
const page = readFileSync(join(shellDir, "index.html"), "utf8").replace(/<style>([^]*?)<\/style>/, (_, css) => `<style>${tight(css)}</style>`);
files.set("index.html", Buffer.from(fill(page, { LOADER: loader.trim() })));

files.set("icon-192.png", drawIcon(192));
files.set("icon-512.png", drawIcon(512));
files.set("icon-maskable-512.png", drawIcon(512, { zoom: 0.8 }));  // inside the safe zone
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

// What the service worker keeps: every file, the page as "./", each with the hash of its bytes.
const names = [...files.keys()].sort();
const kept = Object.fromEntries(names.map((n) => [n === "index.html" ? "./" : n, hash(files.get(n))]));
const build = hash(Buffer.concat(names.flatMap((n) => [Buffer.from(n), files.get(n)])));
files.set("sw.js", Buffer.from(minify(fill(readFileSync(join(shellDir, "sw.js"), "utf8"),
                                           { BUILD: build, FILES: JSON.stringify(kept) }))));

const site = resolve(siteArg), parent = dirname(site), prefix = `.${basename(site)}-`;
const folder = mkdtempSync(join(parent, prefix));
chmodSync(folder, 0o755);  // readable by a server of another user, as a folder made by mkdir
for (const [name, bytes] of files) writeFileSync(join(folder, name), bytes);
// Precompressed copies, at the strongest settings (made once, served many times): the gzip
// copies by zopfli, whose streams any gzip reader takes and which are about a twentieth smaller
// than gzip -9 makes.
for (const name of readdirSync(folder)) {
  if (name.endsWith(".png")) continue;  // already compressed
  const file = join(folder, name);
  execFileSync("brotli", ["-q", "11", "-f", "-k", "-o", `${file}.br`, file]);
  writeFileSync(`${file}.gz`, execFileSync("zopfli", ["-c", file], { maxBuffer: 64 << 20 }));
}

// The site served until now: a folder of an older build's layout is moved aside first.
let previous = null;
if (existsSync(site)) {
  if (lstatSync(site).isSymbolicLink()) {
    previous = realpathSync(site);
  } else {
    previous = join(parent, `${prefix}older`);
    rmSync(previous, { recursive: true, force: true });
    renameSync(site, previous);
  }
  const page = existsSync(join(previous, "index.html")) ? readFileSync(join(previous, "index.html"), "utf8") : "";
  for (const name of new Set(page.match(/tumble\.[0-9a-f]{12}\.(?:js|wasm)/g))) {
    for (const suffix of ["", ".br", ".gz"]) {
      if (!existsSync(join(folder, name + suffix)) && existsSync(join(previous, name + suffix)))
        copyFileSync(join(previous, name + suffix), join(folder, name + suffix));
    }
  }
}
const link = join(parent, `${prefix}link`);
rmSync(link, { force: true });
symlinkSync(basename(folder), link);
renameSync(link, site);
for (const name of readdirSync(parent)) {
  const path = join(parent, name);
  if (name.startsWith(prefix) && path !== folder && path !== previous) rmSync(path, { recursive: true, force: true });
}
console.log(`site ${site}: build ${build}, ${gameJs}, ${gameWasm}`);
