// A small static file server for the web build: serves one folder on 127.0.0.1 (or the address
// given) and prints its address. A file's brotli (FILE.br) or gzip (FILE.gz) copy made at build
// time goes to a browser that takes it. Files whose names carry a hash of their bytes
// (tumble.0123456789ab.wasm) may be cached for a year; everything else is asked for again each
// time (no-cache), so a rebuilt game is always the one loaded.
// FOLDER may be a link that a deploy points at a new folder (site.mjs does): each request is
// answered from the one folder the link names when it arrives, and only with files whose real
// path lies inside that folder, never through a link out of it.
//   node serve.mjs FOLDER [--port N] [--host ADDRESS]
// --port 0 takes a free port. The first line printed is "Serving FOLDER at http://HOST:PORT/".
import { createServer } from "node:http";
import { promises as fs } from "node:fs";
import { networkInterfaces } from "node:os";
import { pipeline } from "node:stream";
import { extname, join, normalize, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".json": "application/json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".ico": "image/x-icon",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
};

const hashedName = /\.[0-9a-f]{12}\.[a-z]+$/;

// The encodings a request's Accept-Encoding takes, of those the server has copies in.
function accepted(header) {
  const taken = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (q && Number(q.slice(2)) === 0) continue;
    taken.add(name);
  }
  return taken;
}

// `file` opened for reading when it is a regular file whose real path lies inside the real
// folder `base`: [handle, stat], or null.
async function openInside(base, file) {
  let handle;
  try {
    const real = await fs.realpath(file);
    if (!real.startsWith(base + sep)) return null;
    handle = await fs.open(real, "r");
    const stat = await handle.stat();  // of what was opened, so the length and the bytes agree
    if (stat.isFile()) return [handle, stat];
  } catch {}
  await handle?.close();
  return null;
}

// The copy of `file` to send: [handle, stat, encoding or null], or null when there is none.
async function pickCopy(base, file, acceptEncoding) {
  const taken = accepted(acceptEncoding);
  const original = await openInside(base, file);
  if (!original) return null;
  for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (!taken.has(encoding)) continue;
    const copy = await openInside(base, file + suffix);
    if (copy) {
      await original[0].close();
      return [...copy, encoding];
    }
  }
  return [...original, null];
}

// The file a request path names inside `root`, or null when it would leave the folder.
export function resolveRequest(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, "http://x").pathname);
  } catch {
    return null;
  }
  if (path.includes("\0")) return null;
  if (path.endsWith("/")) path += "index.html";
  const file = normalize(join(root, path));
  return file === root || file.startsWith(root + sep) ? file : null;
}

// Starts serving `folder`; resolves to the server once it listens.
export function serve(folder, { host = "127.0.0.1", port = 0 } = {}) {
  const root = resolve(folder);
  const server = createServer(async (req, res) => {
    const send = (status, text) => {
      res.writeHead(status, { "Content-Type": "text/plain; charset=utf-8", "Cache-Control": "no-store" });
      res.end(text);
    };
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.setHeader("Allow", "GET, HEAD");
      return send(405, "method not allowed\n");
    }
    let base;
    try {
      base = await fs.realpath(root);
    } catch {
      return send(404, "not found\n");  // the folder is gone
    }
    const file = resolveRequest(base, req.url);
    if (!file) return send(400, "bad path\n");
    const copy = await pickCopy(base, file, req.headers["accept-encoding"]);
    if (!copy) return send(404, "not found\n");
    const [handle, stat, encoding] = copy;
    const headers = {
      "Content-Type": types[extname(file)] || "application/octet-stream",
      "Content-Length": stat.size,
      "Cache-Control": hashedName.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
      "Vary": "Accept-Encoding",
      "X-Content-Type-Options": "nosniff",
    };
    if (encoding) headers["Content-Encoding"] = encoding;
    res.writeHead(200, headers);
    if (req.method === "HEAD") {
      await handle.close();
      return res.end();
    }
    // A client that goes away ends the read and closes the file.
    pipeline(handle.createReadStream(), res, () => {});
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => done(server));
  });
}

function usage(message) {
  console.error(`serve.mjs: ${message}\nusage: node serve.mjs FOLDER [--port N] [--host ADDRESS]`);
  process.exit(2);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  let folder = null, port = 8080, host = "127.0.0.1";
  for (let i = 0; i < args.length; i++) {
    if (args[i] === "--port") {
      port = Number(args[++i]);
      if (!Number.isInteger(port) || port < 0 || port > 65535) usage("--port takes a number from 0 to 65535");
    } else if (args[i] === "--host") {
      host = args[++i];
      if (!host) usage("--host takes an address");
    } else if (folder === null && !args[i].startsWith("--")) {
      folder = args[i];
    } else {
      usage(`unexpected ${args[i]}`);
    }
  }
  if (folder === null) usage("a folder to serve is needed");
  try {
    const server = await serve(folder, { host, port });
    const address = server.address();
    const shown = address.family === "IPv6" ? `[${address.address}]` : address.address;
    console.log(`Serving ${resolve(folder)} at http://${shown}:${address.port}/`);
    if (host === "0.0.0.0" || host === "::") {
      // Every address is listened on: name the ones a phone on the same network can use.
      for (const list of Object.values(networkInterfaces()))
        for (const a of list || [])
          if (a.family === "IPv4" && !a.internal) console.log(`  on this network: http://${a.address}:${address.port}/`);
    }
    console.log("Press Ctrl-C to stop.");
  } catch (e) {
    console.error(`serve.mjs: cannot listen on ${host}:${port}: ${e.message}`);
    process.exit(1);
  }
}
