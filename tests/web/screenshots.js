// Pictures of the page for the documentation: node tests/web/screenshots.js SITE OUT_DIR
// writes web-desktop.png (a desktop window at a question) and web-phone.png (a phone held
// upright, at the same question, with the on-screen keys). Run by scripts/web --screenshots.
'use strict';
const { spawn } = require('node:child_process');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const [site, out] = process.argv.slice(2);
const shots = [
  { file: 'web-desktop.png', viewport: { width: 1366, height: 900 } },
  { file: 'web-phone.png', viewport: { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
  { file: 'web-phone-landscape.png', viewport: { width: 640, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, scratch: true },
];

(async () => {
  const server = spawn(process.execPath, [path.join(__dirname, '../../host/web/serve.js'), site, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((ok) => server.stdout.once('data', (d) => ok(String(d).trim())));
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
  try {
    for (const shot of shots) {
      if (shot.scratch && !process.env.PALISANDER_ALL_SHOTS) continue;
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(shot.viewport);
      await page.goto(url);
      const settled = (n) => page.waitForFunction((m) => window.palisander.idle && window.palisander.idleWaits > m, {}, n);
      await settled(0);
      await page.keyboard.press('Digit1');
      await settled(1);
      await new Promise((r) => setTimeout(r, 300));
      await page.screenshot({ path: path.join(out, shot.file) });
      await context.close();
      console.log(path.join(out, shot.file));
    }
  } finally {
    await browser.close();
    server.kill('SIGTERM');
  }
})().catch((e) => { console.error(e); process.exit(1); });
