// The web build's budgets: the whole page (every file of its build the site serves: html,
// scripts, wasm, manifest, service worker and icons; not the game files of the build before,
// which a deploy keeps for pages still loading it) at most 250 KB as the server sends it
// gzip-compressed and at most 220 KB brotli-compressed (the build's own .gz and .br copies; a
// PNG goes as it is);
// navigation to the first drawn frame within 400 ms, and within 600 ms on a CPU four times slower
// (median of five loads each, every load a fresh browser context on the phone's screen, headless
// chromium on 127.0.0.1); and a page audit (Lighthouse's mobile preset: a slow 4G network and a
// CPU four times slower, both simulated) with a performance score of at least 0.9 and at most
// 200 ms of total blocking time (median of three audits). It also prints when the first frame
// was on screen (not budgeted), which a browser without GPU compositing holds up while it reads
// the canvas back.
//   node budget.mjs [--sizes-only] [--against OTHER_SITE] SITE
// prints the figures; exits 1 when a budget is exceeded. --sizes-only: the page's size alone (no
// browser; the suite's check, which other work may load too heavily for times to mean anything).
// --against: measures OTHER_SITE (another build's site) in the same run, loads and audits taken
// in turn, and prints its figures beside SITE's; the budgets are SITE's.
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import zlib, { brotliCompressSync, gzipSync } from "node:zlib";

const GZIP_BUDGET = 250 * 1000;  // bytes
const BROTLI_BUDGET = 220 * 1000;  // bytes
const FIRST_FRAME_BUDGET = 400;  // ms
const SLOW_CPU = 4;  // times slower
const SLOW_FIRST_FRAME_BUDGET = 600;  // ms
const LOADS = 5;
const AUDITS = 3;
const PERFORMANCE_BUDGET = 0.9;  // Lighthouse's performance score, 0 to 1
const BLOCKING_BUDGET = 200;  // ms of total blocking time

const usage = "usage: node budget.mjs [--sizes-only] [--against OTHER_SITE] SITE_FOLDER";
const args = process.argv.slice(2);
let sizesOnly = false, against = null, site = null;
while (args.length) {
  const a = args.shift();
  if (a === "--sizes-only") sizesOnly = true;
  else if (a === "--against" && args.length) against = args.shift();
  else if (!site && !a.startsWith("--")) site = a;
  else site = undefined;
}
if (!site) {
  console.error(usage);
  process.exit(2);
}
const sites = against ? [site, against] : [site];

const pad = (s, n) => String(s).padStart(n);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
// One line of figures: a label, then SITE's figure and OTHER_SITE's beside it.
const row = (label, values) => console.log(`${label.padEnd(44)}${values.map((v) => pad(v, 20)).join("")}`);

// The bytes the server sends for a file in an encoding: its compressed copy where the build made
// one; a PNG as it is; anything else compressed here as the build would.
const sent = (file, suffix) => {
  if (existsSync(file + suffix)) return statSync(file + suffix).size;
  const bytes = readFileSync(file);
  if (file.endsWith(".png")) return bytes.length;
  return suffix === ".gz" ? gzipSync(bytes, { level: 9 }).length
                          : brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
};
// Every file of `folder`'s build with its raw, gzip and brotli bytes, and their totals.
function pageSize(folder) {
  const files = [];
  const total = { raw: 0, gz: 0, br: 0 };
  // What names the build's files: the page, and the loader where a build has one of its own.
  const page = ["index.html", "loader.js"].filter((n) => existsSync(join(folder, n)))
    .map((n) => readFileSync(join(folder, n), "utf8")).join("");
  for (const name of readdirSync(folder).sort()) {
    const file = join(folder, name);
    if (!statSync(file).isFile() || /\.(br|gz)$/.test(name)) continue;
    if (/^tumble\.[0-9a-f]{12}\./.test(name) && !page.includes(name)) continue;  // of the build before
    const f = { name, raw: statSync(file).size, gz: sent(file, ".gz"), br: sent(file, ".br") };
    files.push(f);
    for (const k of ["raw", "gz", "br"]) total[k] += f[k];
  }
  return { files, total };
}

const size = pageSize(site);
console.log("file                          raw bytes   gzip bytes   brotli bytes");
for (const f of [...size.files, { name: "total", ...size.total }])
  console.log(`${f.name.padEnd(27)} ${pad(f.raw, 11)} ${pad(f.gz, 12)} ${pad(f.br, 14)}`);
console.log(`budgets: ${GZIP_BUDGET} gzip, ${BROTLI_BUDGET} brotli`);
const over = [];
if (size.total.gz > GZIP_BUDGET) over.push(`page size ${size.total.gz} > ${GZIP_BUDGET} bytes gzip`);
if (size.total.br > BROTLI_BUDGET) over.push(`page size ${size.total.br} > ${BROTLI_BUDGET} bytes brotli`);
if (sizesOnly) finish();

const { PHONE, chromiumArgs, findChromium, start } = await import("./e2e/harness.mjs");
const { serve } = await import("./serve.mjs");

// Milliseconds from the start of the navigation to the first drawn frame, as the page's own
// clock counts them, of one fresh load, the CPU `slowdown` times slower: when the game said it
// drew it, and when the frame was on screen (the page's next animation frame, which comes once
// the browser has composited that one, reading the canvas back where it composites without a GPU).
async function firstFrame(browser, url, slowdown) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => {
    let drawn;
    Object.defineProperty(window, "tumbleFirstFrame", {
      configurable: true,
      get: () => drawn,
      set: (t) => {
        drawn = t;
        requestAnimationFrame(() => { window.tumbleFirstFrameShown = performance.now(); });
      },
    });
  });
  try {
    const page = await context.newPage();
    if (slowdown > 1) {
      const cdp = await context.newCDPSession(page);
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: slowdown });
    }
    await page.goto(url);
    await page.waitForFunction(() => window.tumbleFirstFrameShown !== undefined, null, { timeout: 60000 });
    return await page.evaluate(() => [window.tumbleFirstFrame, window.tumbleFirstFrameShown]);
  } finally {
    await context.close();
  }
}

// `LOADS` loads of each site at each CPU speed, the sites in turn.
const loads = sites.map(() => ({ fast: [], slow: [], fastShown: [], slowShown: [] }));
{
  const envs = [];
  try {
    for (const s of sites) envs.push(await start(s));
    for (let i = 0; i < LOADS; i++)
      for (const [k, env] of envs.entries()) {
        const l = loads[k];
        let drawn, shown;
        [drawn, shown] = await firstFrame(env.browser, env.url, 1);
        l.fast.push(drawn), l.fastShown.push(shown);
        [drawn, shown] = await firstFrame(env.browser, env.url, SLOW_CPU);
        l.slow.push(drawn), l.slowShown.push(shown);
      }
  } finally {
    for (const env of envs) await env.close();
  }
}

// A Lighthouse audit of the page (its default, mobile preset) in chromium as the browser tests
// run it, with WebGL on the CPU: the performance score and the metrics behind it.
async function audit(url) {
  const { default: lighthouse } = await import("lighthouse");
  const { launch } = await import("chrome-launcher");
  const chrome = await launch({ chromePath: findChromium(), chromeFlags: chromiumArgs() });
  try {
    const { lhr } = await lighthouse(url, { port: chrome.port, onlyCategories: ["performance"], logLevel: "error" });
    const a = lhr.audits;
    return {
      score: lhr.categories.performance.score,
      blocking: a["total-blocking-time"].numericValue,
      fcp: a["first-contentful-paint"].numericValue,
      lcp: a["largest-contentful-paint"].numericValue,
      speed: a["speed-index"].numericValue,
      cls: a["cumulative-layout-shift"].numericValue,
      longTasks: (a["long-tasks"].details?.items ?? []).map((t) => t.duration),
    };
  } finally {
    await chrome.kill();
  }
}

const audits = sites.map(() => []);
{
  const servers = [];
  try {
    for (const s of sites) servers.push(await serve(s));
    for (let i = 0; i < AUDITS; i++)
      for (const [k, server] of servers.entries())
        audits[k].push(await audit(`http://127.0.0.1:${server.address().port}/`));
  } finally {
    for (const server of servers) await new Promise((done) => server.close(done));
  }
}
// The audit with the median total blocking time stands for each site.
const chosen = audits.map((runs) => [...runs].sort((a, b) => a.blocking - b.blocking)[Math.floor(runs.length / 2)]);

console.log();
if (against) {
  row("", ["this build", "against"]);
  row("page size, gzip / brotli bytes", [size, pageSize(against)].map((s) => `${s.total.gz} / ${s.total.br}`));
}
const ms = (x) => x.toFixed(0);
row(`first drawn frame, ms (median of ${LOADS})`, loads.map((l) => ms(median(l.fast))));
row(`  CPU ${SLOW_CPU}x slower`, loads.map((l) => ms(median(l.slow))));
row("  on screen", loads.map((l) => ms(median(l.fastShown))));
row(`  on screen, CPU ${SLOW_CPU}x slower`, loads.map((l) => ms(median(l.slowShown))));
row(`audit (median of ${AUDITS}): performance score`, chosen.map((r) => r.score.toFixed(2)));
row("  total blocking time, ms", chosen.map((r) => ms(r.blocking)));
row("  first contentful paint, ms", chosen.map((r) => ms(r.fcp)));
row("  largest contentful paint, ms", chosen.map((r) => ms(r.lcp)));
row("  speed index, ms", chosen.map((r) => ms(r.speed)));
row("  cumulative layout shift", chosen.map((r) => r.cls.toFixed(3)));
row("  long tasks (over 50 ms, simulated)", chosen.map((r) => r.longTasks.length));
row("  the longest, ms", chosen.map((r) => (r.longTasks.length ? ms(Math.max(...r.longTasks)) : "-")));
for (const [k, runs] of audits.entries())
  console.log(`${against ? sites[k] + ": " : ""}every audit's score and blocking time: ` +
              runs.map((r) => `${r.score.toFixed(2)} ${ms(r.blocking)} ms`).join(", "));
console.log(`budgets: first frame ${FIRST_FRAME_BUDGET} ms, ${SLOW_FIRST_FRAME_BUDGET} ms at CPU ${SLOW_CPU}x; ` +
            `performance ${PERFORMANCE_BUDGET}, total blocking time ${BLOCKING_BUDGET} ms`);

const [mine] = loads, [audited] = chosen;
if (median(mine.fast) > FIRST_FRAME_BUDGET) over.push(`first frame ${ms(median(mine.fast))} > ${FIRST_FRAME_BUDGET} ms`);
if (median(mine.slow) > SLOW_FIRST_FRAME_BUDGET)
  over.push(`first frame on a slow CPU ${ms(median(mine.slow))} > ${SLOW_FIRST_FRAME_BUDGET} ms`);
if (audited.score < PERFORMANCE_BUDGET) over.push(`performance ${audited.score} < ${PERFORMANCE_BUDGET}`);
if (audited.blocking > BLOCKING_BUDGET) over.push(`total blocking time ${ms(audited.blocking)} > ${BLOCKING_BUDGET} ms`);
finish();

function finish() {
  if (over.length) {
    console.log(`OVER BUDGET: ${over.join("; ")}`);
    process.exit(1);
  }
  console.log("within budget");
  process.exit(0);
}
