// A static file server for the built page on a free local port, counting what it sends.
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize } from "node:path";

const Types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".webp": "image/webp", ".jpg": "image/jpeg", ".gif": "image/gif", ".png": "image/png",
  ".mp3": "audio/mpeg", ".woff2": "font/woff2", ".txt": "text/plain; charset=utf-8",
  ".md": "text/plain; charset=utf-8",
};

export function serve(root) {
  const sent = new Map();  // path -> bytes
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname));
    const file = join(root, path.endsWith("/") ? path + "index.html" : path);
    let size;
    try {
      size = statSync(file).size;
    } catch {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": Types[extname(file)] || "application/octet-stream",
                         "Content-Length": size, "Cache-Control": "no-store" });
    sent.set(path, (sent.get(path) || 0) + size);
    createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    sent,
    close: () => new Promise((r) => server.close(r)),
  })));
}
