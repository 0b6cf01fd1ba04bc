// A static file server for the built page on a free local port, counting what it sends.
// Like a common static server it sends validators and answers a revalidation with 304, so
// that the service worker's install, which revalidates, costs what it would on the web.
// server.offline = true cuts the network: every connection is dropped unanswered.
// server.root may be changed to serve another build at the same address.
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize } from "node:path";

const Types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".webp": "image/webp", ".jpg": "image/jpeg", ".gif": "image/gif", ".png": "image/png",
  ".mp3": "audio/mpeg", ".woff2": "font/woff2", ".txt": "text/plain; charset=utf-8",
  ".md": "text/plain; charset=utf-8", ".webmanifest": "application/manifest+json",
};

export function serve(root) {
  const sent = new Map();  // path -> bytes
  const control = { root, offline: false, refused: 0, requests: 0 };
  const server = createServer((req, res) => {
    if (control.offline) {
      control.refused++;
      req.socket.destroy();
      return;
    }
    control.requests++;
    const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname));
    const file = join(control.root, path.endsWith("/") ? path + "index.html" : path);
    let stat;
    try {
      stat = statSync(file);
      if (!stat.isFile()) throw new Error("not a file");
    } catch {
      res.writeHead(404).end();
      return;
    }
    const tag = `"${stat.size}-${stat.mtimeMs}"`;
    if (req.headers["if-none-match"] === tag) {
      res.writeHead(304, { ETag: tag, "Cache-Control": "no-cache" }).end();
      return;
    }
    res.writeHead(200, { "Content-Type": Types[extname(file)] || "application/octet-stream",
                         "Content-Length": stat.size, "Cache-Control": "no-cache", ETag: tag });
    sent.set(path, (sent.get(path) || 0) + stat.size);
    createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(Object.assign(control, {
    url: `http://127.0.0.1:${server.address().port}/`,
    sent,
    close: () => new Promise((r) => {
      server.closeAllConnections();
      server.close(r);
    }),
  }))));
}
