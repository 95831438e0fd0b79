// A small static server for the web build: the right types for WebAssembly and the manifest,
// no caching by the browser (the service worker does that), loopback unless told otherwise.
// A file built with compressed twins (FILE.br, FILE.gz) goes out as the smaller one the
// browser accepts, with its encoding named.
//   node serve.mjs DIR [--bind ADDRESS] [--port N]
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};

// The compressed twins a build may leave beside a file, best first.
const ENCODINGS = { br: ".br", gzip: ".gz" };

function hasTwin(file) {
  return Object.values(ENCODINGS).some((ext) => fs.existsSync(file + ext));
}

// The best encoding the request accepts (q=0 refuses one) that has a twin on disk, or null.
export function chooseEncoding(acceptEncoding, file) {
  const accepted = new Map();
  for (const part of String(acceptEncoding || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    if (!name) continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    accepted.set(name, q ? Number(q.slice(2)) : 1);
  }
  for (const [name, ext] of Object.entries(ENCODINGS)) {
    const q = accepted.has(name) ? accepted.get(name) : accepted.get("*") ?? 0;
    if (q > 0 && fs.existsSync(file + ext)) return name;
  }
  return null;
}

// Resolves with {server, url} once listening; port 0 picks a free one.
export function startServer(dir, { host = "127.0.0.1", port = 0 } = {}) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end("bad address");
      return;
    }
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.join(root, rel);
    // Nothing outside the site folder is served, whatever the address says.
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end("outside the site");
      return;
    }
    const encoding = chooseEncoding(req.headers["accept-encoding"], file);
    fs.readFile(encoding ? file + ENCODINGS[encoding] : file, (err, body) => {
      if (err) {
        res.writeHead(404, { "content-type": "text/plain" }).end("not found: " + rel);
        return;
      }
      const headers = {
        "content-type": TYPES[path.extname(file)] || "application/octet-stream",
        "cache-control": "no-cache",
        "content-length": body.length,
      };
      if (encoding) headers["content-encoding"] = encoding;
      if (encoding || hasTwin(file)) headers["vary"] = "Accept-Encoding";
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      const a = server.address();
      const shown = a.family === "IPv6" ? `[${a.address}]` : a.address;
      resolve({ server, url: `http://${shown}:${a.port}/` });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let dir = null, host = "127.0.0.1", port = 8080;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === "--bind" && args[i + 1]) host = args[++i];
    else if (args[i] === "--port" && /^\d+$/.test(args[i + 1] || "")) port = Number(args[++i]);
    else if (!args[i].startsWith("--") && dir === null) dir = args[i];
    else {
      console.error(`serve.mjs: unknown argument "${args[i]}"\nusage: node serve.mjs DIR [--bind ADDRESS] [--port N]`);
      process.exit(2);
    }
  }
  if (!dir || !fs.existsSync(path.join(dir, "index.html"))) {
    console.error(`serve.mjs: ${dir || "(no folder)"} has no index.html: build the web target first`);
    process.exit(2);
  }
  startServer(dir, { host, port }).then(({ server, url }) => {
    const wildcard = host === "0.0.0.0" || host === "::";
    const urls = wildcard
      ? Object.values(os.networkInterfaces()).flat().filter((a) => a && a.family === "IPv4" && !a.internal)
          .map((a) => `http://${a.address}:${server.address().port}/`)
      : [url];
    console.log(`squadrun: open ${urls.join(" or ") || url} (Ctrl-C stops the server)`);
    if (!/^http:\/\/(127\.|localhost|\[::1\])/.test(urls[0] || url))
      console.log("squadrun: over plain http from another machine the browser keeps no offline copy; the game still plays");
  }, (e) => {
    console.error(`serve.mjs: cannot listen on ${host}:${port}: ${e.message}`);
    process.exit(1);
  });
}
