// The web build's budgets: the whole page (html, js, wasm and any data, the font included) at
// most 400 KB gzip-compressed, and navigation to the first drawn frame within one second
// (median of five loads, each a fresh browser context, headless chromium on 127.0.0.1).
//   node budget.mjs SITE   prints the figures; exits 1 when a budget is exceeded
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

import { PHONE, start } from "./e2e/harness.mjs";

const SIZE_BUDGET = 400 * 1000;  // bytes, gzip -9
const FIRST_FRAME_BUDGET = 1000;  // ms
const LOADS = 5;

const site = process.argv[2];
if (!site) {
  console.error("usage: node budget.mjs SITE_FOLDER");
  process.exit(2);
}

const pad = (s, n) => String(s).padStart(n);
let raw = 0, gz = 0;
console.log("file               raw bytes   gzip bytes");
for (const name of readdirSync(site).sort()) {
  const file = join(site, name);
  if (!statSync(file).isFile()) continue;
  const bytes = readFileSync(file);
  const packed = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gz += packed;
  console.log(`${name.padEnd(16)} ${pad(bytes.length, 11)} ${pad(packed, 12)}`);
}
console.log(`${"total".padEnd(16)} ${pad(raw, 11)} ${pad(gz, 12)}   budget ${SIZE_BUDGET} gzip`);

const env = await start(site);
const times = [];
try {
  for (let i = 0; i < LOADS; i++) {
    const context = await env.browser.newContext(PHONE);
    const page = await context.newPage();
    await page.goto(env.url);
    await page.waitForFunction(() => window.tumbleFirstFrame !== undefined, null, { timeout: 30000 });
    // Milliseconds from the start of the navigation, as the page's own clock counts them.
    times.push(await page.evaluate(() => window.tumbleFirstFrame));
    await context.close();
  }
} finally {
  await env.close();
}
const sorted = [...times].sort((a, b) => a - b);
const median = sorted[Math.floor(sorted.length / 2)];
console.log(`first drawn frame after navigation, ms: ${times.map((t) => t.toFixed(0)).join(", ")}`);
console.log(`median ${median.toFixed(0)} ms   budget ${FIRST_FRAME_BUDGET} ms`);

const over = [];
if (gz > SIZE_BUDGET) over.push(`page size ${gz} > ${SIZE_BUDGET} bytes gzip`);
if (median > FIRST_FRAME_BUDGET) over.push(`first frame ${median.toFixed(0)} > ${FIRST_FRAME_BUDGET} ms`);
if (over.length) {
  console.log(`OVER BUDGET: ${over.join("; ")}`);
  process.exit(1);
}
console.log("within budget");
