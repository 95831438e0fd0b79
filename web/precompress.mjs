// Writes a gzip and a brotli copy beside each file of the built site, at the strongest levels,
// so the server sends the smaller one the browser accepts without compressing on each request.
//   node precompress.mjs DIR FILE...
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const [dir, ...files] = process.argv.slice(2);
if (!dir || files.length === 0) {
  console.error("usage: node precompress.mjs DIR FILE...");
  process.exit(2);
}
for (const name of files) {
  const file = path.join(dir, name);
  const body = fs.readFileSync(file);
  fs.writeFileSync(file + ".gz", zlib.gzipSync(body, { level: 9 }));
  fs.writeFileSync(file + ".br", zlib.brotliCompressSync(body, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length },
  }));
}
