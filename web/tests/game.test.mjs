// The web build on an emulated phone in headless Chromium: the page loads, taps and finger
// drags play the game, a level is played to its result, progress survives a reload (offline
// too), and damaged stored values are set aside. Screenshots go to the build folder.
//   SQUADRUN_WEB_SITE=build/web/site node --test web/tests/
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { startServer } from "../serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.env.SQUADRUN_WEB_SITE || path.join(here, "../../build/web/site"));
const shots = path.resolve(process.env.SQUADRUN_WEB_SHOTS || path.join(site, "../screenshots"));
const chromiumPath = process.env.SQUADRUN_CHROMIUM || "/usr/bin/chromium";

// Software WebGL: headless Chromium on a machine without a GPU has no other WebGL 2.
const launchArgs = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required"];
if (process.getuid && process.getuid() === 0) launchArgs.push("--no-sandbox");

let server, base, browser;
const timings = {};

before(async () => {
  assert.ok(fs.existsSync(path.join(site, "squadrun-web.wasm")), `${site} has no web build: cmake --build --preset web`);
  fs.mkdirSync(shots, { recursive: true });
  ({ server, url: base } = await startServer(site));
  browser = await chromium.launch({ executablePath: chromiumPath, args: launchArgs });
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.writeFileSync(path.join(shots, "timings.json"), JSON.stringify(timings, null, 1) + "\n");
});

// A phone: 390 x 844 CSS pixels, touch only, three device pixels to one unless asked (software
// WebGL pays for every pixel, so the long run uses one). Window opening and vibration are
// recorded instead of done.
async function phone(deviceScaleFactor = 3) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor,
                                             hasTouch: true, isMobile: true });
  await context.addInitScript(() => {
    window.__opened = [];
    window.open = (...args) => { window.__opened.push(args); return null; };
    window.__vibrations = [];
    navigator.vibrate = (ms) => { window.__vibrations.push(ms); return true; };
  });
  const page = await context.newPage();
  page.on("pageerror", (e) => console.log("page error:", e.message));
  return { context, page };
}

const state = (page) => page.evaluate(() => window.squadrun.state());

async function until(page, what, predicate, timeout = 20000) {
  const end = Date.now() + timeout;
  let s;
  for (;;) {
    s = await state(page);
    if (predicate(s)) return s;
    if (Date.now() > end) assert.fail(`${what}: not reached in ${timeout} ms; last state ${JSON.stringify(s)}`);
    await page.waitForTimeout(50);
  }
}

// Loads the page and waits for its first drawn frame; returns the milliseconds from navigation.
async function open(page, query = "?noads") {
  await page.goto(base + query);
  await page.waitForFunction(() => window.squadrunFirstFrameMs > 0, null, { timeout: 30000 });
  return page.evaluate(() => window.squadrunFirstFrameMs);
}

const frames = (page, n) => page.evaluate((count) => new Promise((done) => {
  const step = () => (count-- > 0 ? requestAnimationFrame(step) : done());
  step();
}), n);

// A finger on the centre of a UI object, the way a player sees it.
async function tapObject(page, name) {
  const r = await page.waitForFunction((n) => window.squadrun.uiRect(n), name, { timeout: 20000 }).then((h) => h.jsonValue());
  await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
  await frames(page, 3);
}

// Touch events through the browser's own input pipeline: start, moves, end, one finger each.
class Fingers {
  constructor(page) { this.page = page; this.down = new Map(); }
  async init() { this.cdp = await this.page.context().newCDPSession(this.page); return this; }
  points() { return [...this.down].map(([id, p]) => ({ id, x: p.x, y: p.y })); }
  async start(id, x, y) {
    this.down.set(id, { x, y });
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: this.points() });
  }
  async move(id, x, y) {
    this.down.set(id, { x, y });
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: this.points() });
    await frames(this.page, 1);
  }
  async end(id) {
    this.down.delete(id);
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: this.points() });
  }
  async drag(id, x0, y, dx, steps = 30) {
    await this.start(id, x0, y);
    await frames(this.page, 2);
    for (let i = 1; i <= steps; ++i) await this.move(id, x0 + (dx * i) / steps, y);
    await frames(this.page, 10);
    await this.end(id);
    await frames(this.page, 2);
  }
}

test("a phone loads the page; a tap starts the run; a finger drag steers the squad", async () => {
  const { context, page } = await phone();
  // One fixed step a frame: the run goes as far per frame however busy the machine is.
  await open(page, "?noads&fixedstep");
  assert.ok(await page.evaluate(() => document.getElementById("loading").classList.contains("done")),
            "the loading indicator is gone once a frame is drawn");
  let s = await state(page);
  // Three device pixels to one: the buffer is capped at two (and steps down on slow frames).
  assert.ok(s.buffer[0] >= 390 && s.buffer[0] <= 390 * 2, `the buffer is ${s.buffer}: capped at twice the page`);
  assert.ok(Math.abs(s.buffer[1] / s.buffer[0] - 844 / 390) < 0.01, `the buffer ${s.buffer} keeps the page's shape`);
  assert.equal(s.screen[0], 450, "the portrait layout keeps its reference width");
  assert.equal(s.scene, "Consent");
  await page.waitForFunction(() => window.squadrun.uiRect("AcceptButton"));
  await page.screenshot({ path: path.join(shots, "01-consent.png") });

  assert.deepEqual([s.sound, s.audio], [false, "none"], "no sound before the first touch");
  await tapObject(page, "PrivacyLink");
  s = await state(page);
  assert.deepEqual([s.sound, s.audio], [true, "running"], "the first finger lift starts the sound");
  const opened = await page.evaluate(() => window.__opened);
  assert.equal(opened.length, 1);
  assert.match(opened[0][0], /^https:\/\/.+\/p\/privacy\.html$/);
  assert.equal(opened[0][2], "noopener", "the policy tab gets no handle on the game");

  await tapObject(page, "AcceptButton");
  s = await until(page, "the level scene", (x) => x.scene === "Gameplay" && x.leaderX !== null);
  assert.equal(s.store.privacyAccepted, 1);
  assert.equal(await page.evaluate(() => localStorage.getItem("squadrun:privacyAccepted")), "1",
               "the choice is in local storage at once");
  await page.waitForFunction(() => window.squadrun.uiRect("TapButton"));
  await frames(page, 20);
  await page.screenshot({ path: path.join(shots, "02-menu.png") });

  assert.equal(s.running, false);
  await tapObject(page, "TapButton");
  s = await until(page, "the run", (x) => x.running);
  assert.deepEqual(await page.evaluate(() => window.__vibrations), [15], "the play button gives one light pulse");

  const fingers = await new Fingers(page).init();
  const x0 = (await state(page)).leaderX;
  await fingers.drag(1, 120, 600, 150);
  const x1 = (await state(page)).leaderX;
  assert.ok(x1 > x0 + 0.1, `a drag to the right moves the squad right (${x0} -> ${x1})`);
  await page.screenshot({ path: path.join(shots, "03-run.png") });
  await fingers.drag(1, 300, 600, -250);
  const x2 = (await state(page)).leaderX;
  assert.ok(x2 < x1 - 0.1, `a drag to the left moves it left (${x1} -> ${x2})`);

  // A second finger is not the pointer: while the first stays still, its drag steers nothing.
  await fingers.start(1, 195, 650);
  await frames(page, 3);
  const held = (await state(page)).leaderX;
  await fingers.drag(2, 100, 500, 200);
  const after2 = (await state(page)).leaderX;
  await fingers.end(1);
  assert.ok(Math.abs(after2 - held) < 0.02, `a second finger does not steer (${held} -> ${after2})`);

  assert.equal(await page.evaluate(() => window.scrollY + document.scrollingElement.scrollTop), 0, "the page never scrolls");
  assert.deepEqual((await state(page)).problems, []);
  await context.close();
});

test("a level played to the end reaches the result; a reload, online or off, carries on at the next level", async () => {
  const { context, page: run } = await phone(1);
  // Time to the first frame: a first visit, then one served by the worker.
  timings.firstVisitMs = await open(run);
  await run.evaluate(() => navigator.serviceWorker.ready);
  timings.laterVisitMs = await open(run);
  assert.ok(await run.evaluate(() => navigator.serviceWorker.controller !== null), "the worker serves the page");
  await open(run, "?autoplay&speed=8&noads");
  const s = await until(run, "the result screen", (x) => x.scene === "GameComplete", 240000);
  assert.equal(s.store.levelStatus, 1, "the bot wins level 1");
  assert.equal(s.store.level, 2);
  await run.waitForFunction(() => window.squadrun.uiRect("NextButton"));
  await frames(run, 10);
  await run.screenshot({ path: path.join(shots, "04-result.png") });
  assert.equal(await run.evaluate(() => localStorage.getItem("squadrun:level")), "2");
  assert.ok((await run.evaluate(() => window.__vibrations)).length > 0, "the run gave haptic pulses");
  await run.evaluate(() => navigator.serviceWorker.ready);
  await run.close();

  // A later visit in a new tab, as a player coming back would make.
  const page = await context.newPage();
  for (const [name, offline] of [["online", false], ["offline", true]]) {
    await context.setOffline(offline);
    await open(page);
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), "the worker serves the page");
    const again = await until(page, `the next level (${name})`, (x) => x.scene === "Gameplay" && x.leaderX !== null);
    assert.equal(again.store.level, 2, "the stored level has advanced");
    assert.equal(again.store.privacyAccepted, 1);
    assert.deepEqual(again.problems, []);
  }
  await frames(page, 20);
  await page.screenshot({ path: path.join(shots, "05-next-level.png") });
  console.log(`first frame after navigation: ${JSON.stringify(timings)}`);
  await context.close();
});

test("stored values that are not 32-bit integers are set aside and named; good ones are kept", async () => {
  const { context, page } = await phone();
  await open(page);
  const cases = [
    ["checkWord", "abc", null],
    ["checkPastMax", "2147483648", null],
    ["checkPastMin", "-2147483649", null],
    ["checkSpace", " 3", null],
    ["checkFraction", "3.5", null],
    ["checkEmpty", "", null],
    ["checkMin", "-2147483648", -2147483648],
    ["checkMax", "2147483647", 2147483647],
    ["checkZeros", "007", 7],
  ];
  await page.evaluate((entries) => { for (const [k, v] of entries) localStorage.setItem("squadrun:" + k, v); }, cases);
  await open(page);
  const s = await state(page);
  const said = s.problems.join("\n");
  for (const [key, text, kept] of cases) {
    if (kept === null) {
      assert.equal(s.store[key], undefined, `${key} = "${text}" is not read`);
      assert.ok(said.includes(`"${key}"`), `the log names ${key}: ${said}`);
      assert.equal(await page.evaluate((k) => localStorage.getItem("squadrun-damaged:" + k), key), text,
                   `${key} is kept aside as it was`);
      assert.equal(await page.evaluate((k) => localStorage.getItem("squadrun:" + k), key), null);
    } else {
      assert.equal(s.store[key], kept, `${key} = "${text}" reads as ${kept}`);
      assert.ok(!said.includes(`"${key}"`), `${key} is not reported`);
    }
  }
  await context.close();
});

test("a browser without WebGL 2 gets a message in place of the loading indicator", async () => {
  const { context, page } = await phone(1);
  await context.addInitScript(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : get.call(this, kind, ...rest);
    };
  });
  await page.goto(base + "?noads");
  await page.waitForFunction(() => document.getElementById("loading").classList.contains("failed"), null,
                             { timeout: 30000 });
  const text = await page.evaluate(() => document.getElementById("status").textContent);
  assert.match(text, /cannot start:\n.*no WebGL 2 context/);
  assert.equal(await page.evaluate(() => window.squadrunFirstFrameMs), undefined, "nothing is drawn");
  await context.close();
});

// A first visit over an emulated slow 4G link (150 ms round trip, 1.6 Mbit/s down, 750 kbit/s
// up): what crosses the wire and when the first frame comes. Both go to timings.json.
test("a first visit on a slow 4G link downloads the compressed game", async () => {
  const { context, page } = await phone(2);
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency: 150, downloadThroughput: (1.6 * 1024 * 1024) / 8, uploadThroughput: (750 * 1024) / 8 });
  const urls = new Map();
  const encodings = new Map();
  let bytes = 0;
  cdp.on("Network.responseReceived", (e) => {
    urls.set(e.requestId, e.response.url);
    const h = Object.fromEntries(Object.entries(e.response.headers).map(([k, v]) => [k.toLowerCase(), v]));
    encodings.set(new URL(e.response.url).pathname.split("/").pop(), h["content-encoding"] || "none");
  });
  cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
  const firstFrameMs = await open(page, "?noads");
  // Let the offline worker fill its cache too: it is part of a first visit's transfer.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.waitForTimeout(3000);
  timings.slow4gFirstFrameMs = Math.round(firstFrameMs);
  timings.firstVisitBytes = bytes;
  timings.firstVisitEncodings = Object.fromEntries(encodings);
  console.log(`first visit on slow 4G: ${bytes} bytes, first frame after ${Math.round(firstFrameMs)} ms`);
  assert.equal(encodings.get("squadrun-web.wasm"), "br", "the browser asks for brotli and gets it");
  assert.equal(encodings.get("squadrun-web.data"), "br");
  assert.ok(bytes < 400 * 1024, `a first visit moves ${bytes} bytes`);
  await context.close();
});

test("the server sends the compressed twin the request accepts, with its encoding named", async () => {
  const cases = [
    { accept: "gzip, deflate, br", encoding: "br" },
    { accept: "gzip", encoding: "gzip" },
    { accept: "br;q=0, gzip;q=0.5", encoding: "gzip" },
    { accept: "", encoding: undefined },
    { accept: "identity", encoding: undefined },
  ];
  // Raw bytes, as they cross the wire (fetch would decode them).
  const get = (file, headers = {}) => new Promise((done, fail) => {
    http.get(base + file, { headers }, (res) => {
      const parts = [];
      res.on("data", (d) => parts.push(d));
      res.on("end", () => done({ headers: res.headers, body: Buffer.concat(parts) }));
    }).on("error", fail);
  });
  const plain = fs.readFileSync(path.join(site, "squadrun-web.wasm"));
  for (const c of cases) {
    const res = await get("squadrun-web.wasm", { "accept-encoding": c.accept });
    const body = res.body;
    assert.equal(res.headers["content-type"], "application/wasm", c.accept);
    assert.equal(res.headers["content-encoding"], c.encoding, c.accept);
    assert.equal(res.headers["vary"], "Accept-Encoding", c.accept);
    const decoded = c.encoding === "br" ? zlib.brotliDecompressSync(body)
                  : c.encoding === "gzip" ? zlib.gunzipSync(body) : body;
    assert.ok(decoded.equals(plain), `${c.accept}: the body decodes to the file`);
    if (c.encoding) assert.ok(body.length < plain.length / 2, `${c.accept}: ${body.length} of ${plain.length} bytes`);
  }
  for (const icon of ["icon-192.png", "icon-512.png"]) {
    const res = await get(icon);
    assert.equal(res.headers["content-type"], "image/png");
    const png = res.body;
    const size = icon.match(/\d+/)[0];
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [Number(size), Number(size)], icon);
  }
});
