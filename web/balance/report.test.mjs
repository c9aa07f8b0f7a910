// The balance report's page in headless chromium: it loads with no console error and nothing
// fetched from anywhere, and every chart is drawn (its screenshot holds ink, not a blank box).
//   node balance/report.test.mjs REPORT_DIR      (a folder written by `tumble balance`; not one of
// the game page's tests in e2e/)
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { start } from "../e2e/harness.mjs";
import { decodePng, share } from "../e2e/png.mjs";

const report = process.argv[2];
if (!report) {
  console.error("usage: node balance/report.test.mjs REPORT_DIR");
  process.exit(2);
}

let env;
before(async () => {
  env = await start(report);
});
after(async () => {
  await env?.close();
});

test("the report page shows its charts", async () => {
  const context = await env.browser.newContext({ viewport: { width: 1100, height: 900 } });
  const page = await context.newPage();
  const errors = [], requests = [];
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("request", (r) => requests.push(r.url()));
  await page.goto(env.url + "index.html");
  await page.waitForLoadState("load");
  assert.deepEqual(errors, []);
  // One self-contained page: the only thing fetched is the page itself.
  assert.deepEqual(requests, [env.url + "index.html"]);
  assert.equal(await page.locator("table tr").count() > 1, true, "the milestone table has rows");

  const charts = page.locator("svg.chart");
  const count = await charts.count();
  assert.ok(count >= 4, `${count} charts`);
  for (let i = 0; i < count; i++) {
    const chart = charts.nth(i);
    const title = await chart.getAttribute("aria-label");
    const marks = await chart.locator("path.series, rect.bar, rect.cell").count();
    assert.ok(marks > 0, `${title}: nothing drawn`);
    const shot = await chart.screenshot();
    const img = decodePng(shot);
    // Coloured ink: the lines, bars and cells (grey grid lines and black text do not count).
    const ink = share(img, { x: 0, y: 0, w: img.width, h: img.height },
                      (r, g, b) => Math.max(r, g, b) - Math.min(r, g, b) > 30);
    assert.ok(ink > 0.0005, `${title}: ${(ink * 100).toFixed(2)}% coloured pixels`);
    console.log(`${title}: ${marks} marks, ${(ink * 100).toFixed(2)}% coloured`);
  }
  await context.close();
});
