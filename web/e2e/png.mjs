// Reads the PNG files chromium writes (8-bit RGB or RGBA, not interlaced) into RGBA pixels, and
// measures regions of them.
import { inflateSync } from "node:zlib";

// { width, height, data: Uint8Array RGBA, rows top to bottom }.
export function decodePng(buffer) {
  const signature = [137, 80, 78, 71, 13, 10, 26, 10];
  signature.forEach((b, i) => {
    if (buffer[i] !== b) throw new Error("not a PNG file");
  });
  let pos = 8, width = 0, height = 0, depth = 0, type = 0, interlace = 0;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const kind = buffer.toString("latin1", pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      type = body[9];
      interlace = body[12];
    } else if (kind === "IDAT") {
      idat.push(body);
    } else if (kind === "IEND") {
      break;
    }
    pos += 12 + length;
  }
  if (depth !== 8 || (type !== 2 && type !== 6) || interlace !== 0)
    throw new Error(`unsupported PNG: depth ${depth}, colour type ${type}, interlace ${interlace}`);
  const channels = type === 6 ? 4 : 3;
  const stride = width * channels;
  const raw = inflateSync(Buffer.concat(idat));
  const data = new Uint8Array(width * height * 4);
  let prev = new Uint8Array(stride), cur = new Uint8Array(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      switch (filter) {
        case 0: break;
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) >> 1; break;
        case 4: {
          const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw new Error(`bad PNG filter ${filter}`);
      }
      cur[i] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      const o = (y * width + x) * 4;
      data[o] = cur[x * channels];
      data[o + 1] = cur[x * channels + 1];
      data[o + 2] = cur[x * channels + 2];
      data[o + 3] = channels === 4 ? cur[x * channels + 3] : 255;
    }
    [prev, cur] = [cur, prev];
  }
  return { width, height, data };
}

function clampRect(img, r) {
  const x0 = Math.max(0, Math.floor(r.x)), y0 = Math.max(0, Math.floor(r.y));
  const x1 = Math.min(img.width, Math.ceil(r.x + r.w)), y1 = Math.min(img.height, Math.ceil(r.y + r.h));
  return { x0, y0, x1, y1 };
}

// The share of pixels in rect `r` for which `test(r, g, b)` holds.
export function share(img, r, test) {
  const { x0, y0, x1, y1 } = clampRect(img, r);
  let hit = 0, all = 0;
  for (let y = y0; y < y1; y++)
    for (let x = x0; x < x1; x++) {
      const o = (y * img.width + x) * 4;
      all++;
      if (test(img.data[o], img.data[o + 1], img.data[o + 2])) hit++;
    }
  return all ? hit / all : 0;
}

// The share of pixels in rect `r` that differ by more than `threshold` (sum of the channel
// differences) between two pictures of the same size.
export function changed(a, b, r, threshold = 60) {
  if (a.width !== b.width || a.height !== b.height) throw new Error("pictures of different sizes");
  const { x0, y0, x1, y1 } = clampRect(a, r);
  let hit = 0, all = 0;
  for (let y = y0; y < y1; y++)
    for (let x = x0; x < x1; x++) {
      const o = (y * a.width + x) * 4;
      all++;
      const d = Math.abs(a.data[o] - b.data[o]) + Math.abs(a.data[o + 1] - b.data[o + 1]) +
                Math.abs(a.data[o + 2] - b.data[o + 2]);
      if (d > threshold) hit++;
    }
  return all ? hit / all : 0;
}

// How many distinct colours (quantised to 4 bits a channel) rect `r` holds: a flat fill has one
// or two, a drawn scene hundreds.
export function colourCount(img, r) {
  const { x0, y0, x1, y1 } = clampRect(img, r);
  const seen = new Set();
  for (let y = y0; y < y1; y++)
    for (let x = x0; x < x1; x++) {
      const o = (y * img.width + x) * 4;
      seen.add(((img.data[o] >> 4) << 8) | ((img.data[o + 1] >> 4) << 4) | (img.data[o + 2] >> 4));
    }
  return seen.size;
}

// The topmost row in rect `r` in which at least `minPixels` pixels pass `test`; -1 if none.
export function firstRow(img, r, test, minPixels) {
  const { x0, y0, x1, y1 } = clampRect(img, r);
  for (let y = y0; y < y1; y++) {
    let n = 0;
    for (let x = x0; x < x1; x++) {
      const o = (y * img.width + x) * 4;
      if (test(img.data[o], img.data[o + 1], img.data[o + 2])) n++;
    }
    if (n >= minPixels) return y;
  }
  return -1;
}

// The mean brightness (0..255, the average of the three channels) of rect `r`.
export function brightness(img, r) {
  const { x0, y0, x1, y1 } = clampRect(img, r);
  let sum = 0, all = 0;
  for (let y = y0; y < y1; y++)
    for (let x = x0; x < x1; x++) {
      const o = (y * img.width + x) * 4;
      sum += (img.data[o] + img.data[o + 1] + img.data[o + 2]) / 3;
      all++;
    }
  return all ? sum / all : 0;
}
