// The page in Debian's chromium, headless: what it shows is compared pixel for pixel with what
// the headless host shows at the same moment of the same game, after the same keys, sent from the
// keyboard and from the on-screen keys. Run by tests/web/run.sh, which builds what it needs and
// passes it in the environment:
//   PALISANDER_SITE            the site scripts/web built (the demo sets)
//   PALISANDER_QUIZ            the native game, for the headless host's pictures
//   PALISANDER_USER_SET        a game directory of one set, opened through the page's file input
//   PALISANDER_PUBLISHED_SITE  the site setkit publish made of the template set
//   PALISANDER_PUBLISHED_GAME  the game directory it was made from
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (tests/web/run.sh sets it)`);
  return value;
};
const site = env('PALISANDER_SITE');
const quiz = env('PALISANDER_QUIZ');
const userSet = env('PALISANDER_USER_SET');
const publishedSite = env('PALISANDER_PUBLISHED_SITE');
const publishedGame = env('PALISANDER_PUBLISHED_GAME');
const serveScript = path.resolve(__dirname, '../../host/web/serve.js');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'palisander-page-'));

// ---- The headless host's pictures of the same moments.

// Runs the game headless in a copy of `game` on `keys` (one tap each, each followed by a run until
// the game waits again) and returns the PNG bytes after the start and after every key.
function headlessPictures(game, keys, name) {
  const dir = path.join(scratch, name);
  fs.cpSync(game, dir, { recursive: true });
  const lines = ['run', 'png shot0.png'];
  keys.forEach((key, i) => lines.push(`tap ${key}`, 'run', `png shot${i + 1}.png`));
  lines.push('tap ESC', 'run', 'tap ESC', 'run', 'tap ESC', 'run');
  fs.writeFileSync(path.join(dir, 'page.script'), lines.join('\n') + '\n');
  const run = spawnSync(quiz, [], {
    cwd: dir,
    env: { ...process.env, PC98_FRONTEND: 'headless', PC98_SCRIPT: 'page.script' },
    encoding: 'utf8',
  });
  assert.ok(fs.existsSync(path.join(dir, `shot${keys.length}.png`)),
    `the headless run made no pictures: ${run.stderr}`);
  return [...Array(keys.length + 1).keys()].map((i) => fs.readFileSync(path.join(dir, `shot${i}.png`)));
}

// ---- Servers and the browser.

const started = [];

function serve(dir) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [serveScript, dir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    started.push(child);
    child.stdout.setEncoding('utf8');
    child.stdout.once('data', (line) => resolve({ child, url: line.trim() }));
    child.once('error', reject);
    child.once('exit', (code) => reject(new Error(`the server ended with ${code}`)));
  });
}

function stop(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once('exit', () => resolve());
    child.kill('SIGTERM'); // by its own pid: the server this test started
  });
}

let browser;
const problems = []; // console errors and uncaught exceptions of every page

before(async () => {
  const args = ['--no-first-run', '--no-default-browser-check'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox'); // chromium refuses root otherwise
  browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
});

after(async () => {
  if (browser) await browser.close();
  await Promise.all(started.map(stop));
  fs.rmSync(scratch, { recursive: true, force: true });
});

async function openPage(url, viewport = { width: 1280, height: 860 }, context = null) {
  const page = await (context || browser).newPage();
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  await page.setViewport(viewport);
  await page.goto(url);
  await settle(page, 0);
  return page;
}

// Waits until the game has settled to wait for a key more times than `after`, and stays so.
async function settle(page, afterWaits) {
  for (;;) {
    await page.waitForFunction((n) => {
      const p = window.palisander;
      return p && ((p.idle && p.idleWaits > n) || p.state === 'ended' || p.state === 'failed');
    }, { timeout: 30000 }, afterWaits);
    await new Promise((r) => setTimeout(r, 150));
    const p = await page.evaluate(() => window.palisander);
    if (p.idle || p.state !== 'running') return p;
  }
}

async function idleWaits(page) {
  return page.evaluate(() => window.palisander.idleWaits);
}

// Pixels of the page's canvas that differ from a PNG, decoded by the browser itself. The
// headless host's pictures show blinking text in its visible phase and no cursor; where the
// screen has a cursor, the page's frame is read once it is in that phase of the blink clock.
async function differingPixels(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const off = new OffscreenCanvas(640, 400);
    const c = off.getContext('2d');
    c.drawImage(bitmap, 0, 0);
    const want = c.getImageData(0, 0, 640, 400).data;
    const status = window.palisander;
    for (let tries = 0; tries < 400 && (status.cursorShown || !status.blinkShown); ++tries)
      await new Promise((r) => setTimeout(r, 10));
    const canvas = document.getElementById('screen');
    const got = canvas.getContext('2d').getImageData(0, 0, 640, 400).data;
    let count = 0, first = null;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) {
        if (first === null) first = `${(i / 4) % 640},${Math.floor(i / 4 / 640)}`;
        ++count;
      }
    }
    return { count, first, size: `${canvas.width}x${canvas.height}` };
  }, png.toString('base64'));
}

async function assertShows(page, png, what) {
  const d = await differingPixels(page, png);
  assert.equal(d.size, '640x400');
  assert.equal(d.count, 0, `${what}: ${d.count} pixels differ from the headless host's, the first at ${d.first}`);
}

// The keys of the path: keypad 1 opens set 1, two answers, SHIFT to the boss screen and back.
const Path = [
  { headless: 'KP1', keyboard: 'Digit1', touch: '1', what: 'set 1 opened by keypad 1' },
  { headless: 'KP2', keyboard: 'Digit2', touch: '2', what: 'the first answer' },
  { headless: 'KP1', keyboard: 'Numpad1', touch: '1', what: 'the second answer' },
  { headless: 'SHIFT', keyboard: 'ShiftLeft', touch: 'SHIFT', what: 'the boss screen' },
  { headless: 'SHIFT', keyboard: 'ShiftRight', touch: 'SHIFT', what: 'the question again' },
];

async function playPath(page, shots, send) {
  await assertShows(page, shots[0], 'the title screen');
  for (let i = 0; i < Path.length; ++i) {
    const n = await idleWaits(page);
    await send(Path[i]);
    await settle(page, n);
    await assertShows(page, shots[i + 1], Path[i].what);
  }
}

// ---- The tests.

let demoShots, server;

test('the title screen and a path through set 1 by keyboard show what the headless host shows', async () => {
  demoShots = headlessPictures(path.join(site, 'game'), Path.map((k) => k.headless), 'demo');
  server = await serve(site);
  const page = await openPage(server.url);
  const status = await page.evaluate(() => window.palisander);
  console.log(`navigation to the title screen: ${Math.round(status.titleMs)} ms`);
  await playPath(page, demoShots, (k) => page.keyboard.press(k.keyboard));
  await page.close();
});

test('the screen takes a whole multiple where one fits, and 4:3 stretches its lines', async () => {
  const page = await openPage(server.url, { width: 1400, height: 900 });
  const size = () => page.evaluate(() => {
    const r = document.getElementById('view').getBoundingClientRect();
    return { width: r.width, height: r.height, crisp: document.getElementById('view').classList.contains('crisp') };
  });
  assert.deepEqual(await size(), { width: 1280, height: 800, crisp: true });
  await page.click('#aspect');
  // 860 lines of page below the bar hold no double 480: the whole multiple is 1.
  assert.deepEqual(await size(), { width: 640, height: 480, crisp: false });
  await page.click('#aspect'); // the choice is kept for the next visit: put it back
  await page.close();
});

test('at the title the page does no work while the game waits', async () => {
  const page = await openPage(server.url);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = { task: await task(), status: await page.evaluate(() => window.palisander), at: Date.now() };
  await new Promise((r) => setTimeout(r, 10000));
  const spent = (await task()) - before.task;
  const seconds = (Date.now() - before.at) / 1000;
  const status = await page.evaluate(() => window.palisander);
  console.log(`idle CPU at the title: ${((100 * spent) / seconds).toFixed(2)}% of a core over ${seconds.toFixed(1)} s`);
  assert.equal(status.frames, before.status.frames, 'no frame is drawn while nothing changes');
  assert.equal(status.idleWaits, before.status.idleWaits, 'the game is not woken while no key comes');
  await page.close();
});

test('the same path by the on-screen keys on a phone held upright', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(server.url,
    { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, context);
  const layout = await page.evaluate(() => {
    const box = (e) => e.getBoundingClientRect();
    return {
      keys: [...document.querySelectorAll('.key')].map((k) => ({ text: k.textContent, ...box(k).toJSON() })),
      screen: box(document.getElementById('view')).toJSON(),
    };
  });
  assert.equal(layout.keys.length, 8);
  for (const k of layout.keys) {
    assert.ok(k.width >= 44 && k.height >= 44, `${k.text} is ${k.width} x ${k.height}: too small for a thumb`);
    assert.ok(k.left >= 0 && k.right <= 360 && k.bottom <= 640, `${k.text} is off the screen`);
    assert.ok(k.top >= layout.screen.bottom, `${k.text} covers the game's screen`);
  }
  assert.ok(layout.screen.width <= 360 && layout.screen.width >= 340, `the screen is ${layout.screen.width} wide`);
  const centre = Object.fromEntries(layout.keys.map((k) => [k.text, [k.left + k.width / 2, k.top + k.height / 2]]));
  await playPath(page, demoShots, (k) => page.touchscreen.tap(...centre[k.touch]));
  await context.close();
});

test('on a phone held sideways the keys sit beside the screen', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(server.url,
    { width: 640, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, context);
  const layout = await page.evaluate(() => ({
    keys: [...document.querySelectorAll('.key')].map((k) => ({ text: k.textContent, ...k.getBoundingClientRect().toJSON() })),
    screen: document.getElementById('view').getBoundingClientRect().toJSON(),
  }));
  for (const k of layout.keys) {
    assert.ok(k.width >= 44 && k.height >= 44, `${k.text} is ${k.width} x ${k.height}: too small for a thumb`);
    assert.ok(k.left >= layout.screen.right && k.right <= 640 && k.bottom <= 360, `${k.text} is not beside the screen`);
  }
  assert.ok(layout.screen.height >= 200, `the screen is only ${layout.screen.height} high`);
  await context.close();
});

test('a set opened through the file input plays its first question', async () => {
  const shots = headlessPictures(userSet, ['KP1'], 'user');
  const page = await openPage(server.url);
  const input = await page.$('#files');
  const n = await idleWaits(page);
  await input.uploadFile(...fs.readdirSync(userSet).map((f) => path.join(userSet, f)));
  await settle(page, n); // a new run of the game, which settles at its own title
  await assertShows(page, shots[0], 'the title screen of the opened set');
  const m = await idleWaits(page);
  await page.keyboard.press('Digit1');
  await settle(page, m);
  await assertShows(page, shots[1], 'the first question of the opened set');
  await page.close();
});

// A zip as archivers write one: entries stored or deflated, CRC-32, a central directory.
function zipOf(entries) {
  const zlib = require('node:zlib');
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc32 = (b) => {
    let c = 0xffffffff;
    for (const x of b) c = crcTable[(c ^ x) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const locals = [], centrals = [];
  let offset = 0;
  for (const [name, data, deflate] of entries) {
    const packed = deflate ? zlib.deflateRawSync(data) : data;
    const n = Buffer.from(name);
    const fields = (sig, extra) => {
      const h = Buffer.alloc(extra);
      h.writeUInt32LE(sig, 0);
      return h;
    };
    const local = fields(0x04034b50, 30);
    local.writeUInt16LE(20, 4);
    local.writeUInt16LE(deflate ? 8 : 0, 8);
    local.writeUInt32LE(crc32(data), 14);
    local.writeUInt32LE(packed.length, 18);
    local.writeUInt32LE(data.length, 22);
    local.writeUInt16LE(n.length, 26);
    const central = fields(0x02014b50, 46);
    central.writeUInt16LE(20, 4);
    central.writeUInt16LE(20, 6);
    central.writeUInt16LE(deflate ? 8 : 0, 10);
    central.writeUInt32LE(crc32(data), 16);
    central.writeUInt32LE(packed.length, 20);
    central.writeUInt32LE(data.length, 24);
    central.writeUInt16LE(n.length, 28);
    central.writeUInt32LE(offset, 42);
    locals.push(local, n, packed);
    centrals.push(central, n);
    offset += local.length + n.length + packed.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

test('a zip of a set in a folder of its own plays its first question', async () => {
  const shots = headlessPictures(userSet, ['KP1'], 'zipped');
  const entries = fs.readdirSync(userSet).map((f, i) => [`My Quiz/${f}`, fs.readFileSync(path.join(userSet, f)), i % 2 === 0]);
  entries.push(['__MACOSX/My Quiz/._quiz.cfg', Buffer.from('resource fork'), false]);
  const zip = path.join(scratch, 'myquiz.zip');
  fs.writeFileSync(zip, zipOf(entries));
  const page = await openPage(server.url);
  const n = await idleWaits(page);
  await (await page.$('#files')).uploadFile(zip);
  await settle(page, n);
  await assertShows(page, shots[0], 'the title screen of the zipped set');
  const m = await idleWaits(page);
  await page.keyboard.press('Digit1');
  await settle(page, m);
  await assertShows(page, shots[1], 'the first question of the zipped set');
  // A damaged zip is refused with a message and nothing played.
  const broken = path.join(scratch, 'broken.zip');
  fs.writeFileSync(broken, zipOf(entries).subarray(0, 200));
  await (await page.$('#files')).uploadFile(broken);
  await page.waitForFunction(() => window.palisander.state === 'ended', { timeout: 30000 });
  assert.match(await page.evaluate(() => window.palisander.messages), /zip/);
  await page.close();
});

// Dropped as a file manager drops them: Chromium is handed paths, so a folder arrives as a
// folder entry the page walks.
async function drop(page, paths) {
  const client = await page.createCDPSession();
  const data = { items: [], files: paths, dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop'])
    await client.send('Input.dispatchDragEvent', { type, x: 200, y: 200, data });
  await client.detach();
}

test('a folder dropped on the page or chosen with the folder picker, and its files dropped alone, play their first question', async () => {
  const shots = headlessPictures(userSet, ['KP1'], 'dropped');
  const folder = path.join(scratch, 'Dropped Set');
  fs.cpSync(userSet, folder, { recursive: true });
  for (const what of ['folder', 'files', 'picked folder']) {
    const page = await openPage(server.url);
    const n = await idleWaits(page);
    if (what === 'picked folder') await (await page.$('#folder')).uploadFile(folder);
    else await drop(page, what === 'folder' ? [folder] : fs.readdirSync(folder).map((f) => path.join(folder, f)));
    await settle(page, n);
    await assertShows(page, shots[0], `the title screen of the dropped ${what}`);
    const m = await idleWaits(page);
    await page.keyboard.press('Digit1');
    await settle(page, m);
    await assertShows(page, shots[1], `the first question of the dropped ${what}`);
    await page.close();
  }
});

test('a catalog naming a missing file ends with the game\'s message and a way to play again', async () => {
  const dir = path.join(scratch, 'broken');
  fs.mkdirSync(dir);
  fs.writeFileSync(path.join(dir, 'quiz.cfg'), 'nothere.q\r\n');
  const page = await openPage(server.url);
  await (await page.$('#files')).uploadFile(path.join(dir, 'quiz.cfg'));
  await page.waitForFunction(() => window.palisander.state === 'ended', { timeout: 30000 });
  const shown = await page.evaluate(() => ({
    messages: document.getElementById('messages').textContent,
    again: !document.getElementById('ended').hidden,
    status: window.palisander.exitStatus,
  }));
  assert.match(shown.messages, /cannot open nothere\.q/);
  assert.equal(shown.status, 1);
  assert.ok(shown.again);
  await page.close();
});

test('the service worker serves the page with the server stopped', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(server.url, undefined, context);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
  });
  await stop(server.child);
  await page.reload();
  await settle(page, 0);
  await assertShows(page, demoShots[0], 'the title screen with the server stopped');
  const n = await idleWaits(page);
  await page.keyboard.press('Digit1');
  await settle(page, n);
  await assertShows(page, demoShots[1], 'set 1 with the server stopped');
  await context.close();
});

test('a site made by setkit publish plays the same path', async () => {
  const shots = headlessPictures(publishedGame, Path.map((k) => k.headless), 'published');
  const published = await serve(publishedSite);
  const page = await openPage(published.url);
  await playPath(page, shots, (k) => page.keyboard.press(k.keyboard));
  // ESC leaves the set, ESC on the menu leaves the game: the page offers to play again.
  let n = await idleWaits(page);
  await page.keyboard.press('Escape');
  await settle(page, n);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.palisander.state === 'ended', { timeout: 30000 });
  assert.equal(await page.evaluate(() => window.palisander.exitStatus), 1);
  n = await idleWaits(page);
  await page.click('#again');
  await settle(page, n);
  await assertShows(page, shots[0], 'the title screen after playing again');
  await page.close();
  await stop(published.child);
});

test('no page wrote an error to its console', () => {
  assert.deepEqual(problems, []);
});
