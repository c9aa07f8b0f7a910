// The web build's budgets: the whole page (every file of its build the site serves: html,
// scripts, wasm, manifest, service worker and icons; not the game files of the build before,
// which a deploy keeps for pages still loading it) at most 250 KB as the server sends it
// gzip-compressed and at most 220 KB brotli-compressed (the build's own .gz and .br copies; a
// PNG goes as it is),
// and navigation to the first drawn frame within 400 ms, and within 900 ms on a CPU four times
// slower (median of five loads each, every load a fresh browser context on the phone's screen,
// headless chromium on 127.0.0.1).
//   node budget.mjs [--sizes-only] SITE   prints the figures; exits 1 when a budget is exceeded
// --sizes-only: the page's size alone (no browser; the suite's check, which other work may load
// too heavily for start-up times to mean anything).
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import zlib, { brotliCompressSync, gzipSync } from "node:zlib";

const GZIP_BUDGET = 250 * 1000;  // bytes
const BROTLI_BUDGET = 220 * 1000;  // bytes
const FIRST_FRAME_BUDGET = 400;  // ms
const SLOW_CPU = 4;  // times slower
const SLOW_FIRST_FRAME_BUDGET = 900;  // ms
const LOADS = 5;

const args = process.argv.slice(2);
const sizesOnly = args[0] === "--sizes-only";
const site = args[sizesOnly ? 1 : 0];
if (!site) {
  console.error("usage: node budget.mjs [--sizes-only] SITE_FOLDER");
  process.exit(2);
}

const pad = (s, n) => String(s).padStart(n);
// The bytes the server sends for a file in an encoding: its compressed copy where the build made
// one; a PNG as it is; anything else compressed here as the build would.
const sent = (file, suffix) => {
  if (existsSync(file + suffix)) return statSync(file + suffix).size;
  const bytes = readFileSync(file);
  if (file.endsWith(".png")) return bytes.length;
  return suffix === ".gz" ? gzipSync(bytes, { level: 9 }).length
                          : brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
};
let raw = 0, gz = 0, br = 0;
const page = readFileSync(join(site, "index.html"), "utf8");
console.log("file                          raw bytes   gzip bytes   brotli bytes");
for (const name of readdirSync(site).sort()) {
  const file = join(site, name);
  if (!statSync(file).isFile() || /\.(br|gz)$/.test(name)) continue;
  if (/^tumble\.[0-9a-f]{12}\./.test(name) && !page.includes(name)) continue;  // of the build before
  const sizes = [statSync(file).size, sent(file, ".gz"), sent(file, ".br")];
  raw += sizes[0];
  gz += sizes[1];
  br += sizes[2];
  console.log(`${name.padEnd(27)} ${pad(sizes[0], 11)} ${pad(sizes[1], 12)} ${pad(sizes[2], 14)}`);
}
console.log(`${"total".padEnd(27)} ${pad(raw, 11)} ${pad(gz, 12)} ${pad(br, 14)}`);
console.log(`budgets: ${GZIP_BUDGET} gzip, ${BROTLI_BUDGET} brotli`);
const over = [];
if (gz > GZIP_BUDGET) over.push(`page size ${gz} > ${GZIP_BUDGET} bytes gzip`);
if (br > BROTLI_BUDGET) over.push(`page size ${br} > ${BROTLI_BUDGET} bytes brotli`);
if (sizesOnly) finish();

const { PHONE, start } = await import("./e2e/harness.mjs");
const env = await start(site);
// Milliseconds from the start of the navigation to the first drawn frame, as the page's own
// clock counts them, of `LOADS` fresh loads; the CPU `slowdown` times slower.
async function firstFrames(slowdown) {
  const times = [];
  for (let i = 0; i < LOADS; i++) {
    const context = await env.browser.newContext(PHONE);
    const page = await context.newPage();
    if (slowdown > 1) {
      const cdp = await context.newCDPSession(page);
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: slowdown });
    }
    await page.goto(env.url);
    await page.waitForFunction(() => window.tumbleFirstFrame !== undefined, null, { timeout: 60000 });
    times.push(await page.evaluate(() => window.tumbleFirstFrame));
    await context.close();
  }
  const sorted = [...times].sort((a, b) => a - b);
  return { times, median: sorted[Math.floor(sorted.length / 2)] };
}
let fast, slow;
try {
  fast = await firstFrames(1);
  slow = await firstFrames(SLOW_CPU);
} finally {
  await env.close();
}
for (const [label, r, budget] of [["", fast, FIRST_FRAME_BUDGET], [`, CPU ${SLOW_CPU}x slower`, slow, SLOW_FIRST_FRAME_BUDGET]]) {
  console.log(`first drawn frame after navigation${label}, ms: ${r.times.map((t) => t.toFixed(0)).join(", ")}`);
  console.log(`  median ${r.median.toFixed(0)} ms   budget ${budget} ms`);
}

if (fast.median > FIRST_FRAME_BUDGET) over.push(`first frame ${fast.median.toFixed(0)} > ${FIRST_FRAME_BUDGET} ms`);
if (slow.median > SLOW_FIRST_FRAME_BUDGET)
  over.push(`first frame on a slow CPU ${slow.median.toFixed(0)} > ${SLOW_FIRST_FRAME_BUDGET} ms`);
finish();

function finish() {
  if (over.length) {
    console.log(`OVER BUDGET: ${over.join("; ")}`);
    process.exit(1);
  }
  console.log("within budget");
  process.exit(0);
}
