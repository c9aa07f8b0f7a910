// The game's icons, drawn here: a gold gymnast curled mid-tumble inside a circling arc, on the
// game's night blue. Every pixel is worked out from the shapes (samples a pixel for smooth edges:
// 4×4, or 2×2 in the large icons, whose pixels are small on any screen) and written as a palette
// PNG. Flat colours, so that the files stay small.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const NIGHT = [0x16, 0x18, 0x3a], GOLD = [0xff, 0xc9, 0x3c], DUSK = [0x3a, 0x3f, 0x8f];

// Distance from (x, y) to the segment a-b.
function segment(x, y, ax, ay, bx, by) {
  const dx = bx - ax, dy = by - ay;
  const t = Math.max(0, Math.min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)));
  return Math.hypot(x - ax - t * dx, y - ay - t * dy);
}

// The colour of a point of the picture, (x, y) from -1 to 1, y downwards. `zoom` shrinks the
// drawing (a maskable icon keeps it inside the middle 80 %).
function colour(x, y, zoom) {
  x /= zoom;
  y /= zoom;
  const r = Math.hypot(x, y), angle = Math.atan2(y, x);
  // The tumble's path: most of a ring, open at the top right, ending in a chevron.
  const ring = Math.abs(r - 0.72) < 0.075 && !(angle < -0.25 && angle > -1.35);
  const chevron = segment(x, y, 0.3, -0.67, 0.082, -0.554) < 0.065 || segment(x, y, 0.3, -0.67, 0.128, -0.846) < 0.065;
  // The gymnast tucked in a ball: a head and a curled back, open towards it.
  const head = Math.hypot(x - 0.2, y + 0.17) < 0.14;
  const rb = Math.hypot(x + 0.02, y - 0.08), ab = Math.atan2(y - 0.08, x + 0.02);
  const back = Math.abs(rb - 0.28) < 0.09 && !(ab < -0.2 && ab > -1.9);
  if (ring || chevron || head || back) return GOLD;
  return r < 0.9 ? DUSK : NIGHT;
}

// An icon `size` pixels square as PNG bytes: 8-bit colours of a palette (the few shades of the
// smoothed edges between the three colours).
export function drawIcon(size, { zoom = 1 } = {}) {
  const samples = size >= 512 ? 2 : 4, stride = size + 1;
  const raw = Buffer.alloc(stride * size);  // each row: filter 0 (none; best for a palette), indices
  const palette = new Map();  // "r,g,b" -> index
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < samples; sy++)
        for (let sx = 0; sx < samples; sx++) {
          const x = ((px + (sx + 0.5) / samples) / size) * 2 - 1, y = ((py + (sy + 0.5) / samples) / size) * 2 - 1;
          const c = colour(x, y, zoom);
          for (let i = 0; i < 3; i++) sum[i] += c[i];
        }
      const key = sum.map((v) => Math.round(v / (samples * samples))).join(",");
      if (!palette.has(key)) palette.set(key, palette.size);
      raw[py * stride + 1 + px] = palette.get(key);
    }
  }
  if (palette.size > 256) throw new Error(`icons.mjs: ${palette.size} colours do not fit a palette`);
  const plte = Buffer.from([...palette.keys()].flatMap((k) => k.split(",").map(Number)));
  return png(size, size, plte, raw);
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(kind, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(kind, 4, "latin1");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

// `bytes` as a zlib stream made by zopfli (Debian's), a tenth or so smaller than zlib's best.
function zlibStream(bytes) {
  const dir = mkdtempSync(join(tmpdir(), "tumble-icon-"));
  try {
    const file = join(dir, "rows");
    writeFileSync(file, bytes);
    return execFileSync("zopfli", ["--zlib", "-c", file], { maxBuffer: 16 << 20 });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// PNG bytes of filtered rows of 8-bit palette indices.
function png(width, height, plte, raw) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits per channel
  header[9] = 3;  // palette
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header), chunk("PLTE", plte),
                        chunk("IDAT", zlibStream(raw)), chunk("IEND", Buffer.alloc(0))]);
}
