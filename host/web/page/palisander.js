// The page around the game: loads the program, the font and the sets, starts a run of the game
// in a fresh instance of the program, and is the `page` object the program's side calls
// (host/web/page_bridge.cpp): it shows frames, queues keys, and lets the program sleep in the
// event loop until a key comes. Nothing here runs while the game waits for a key.
'use strict';

(() => {
  const Width = 640, Height = 400;
  const BreakBit = 0x80;

  const $ = (id) => document.getElementById(id);
  // The frame as composed, 640 x 400, and the view of it on the page: a whole multiple of it
  // drawn without smoothing, which the browser then fits smoothly where the size on the page is
  // no whole multiple (the 4:3 stretch, a small screen), so the dots stay even.
  const canvas = $('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(Width, Height);
  const view = $('view');
  const viewContext = view.getContext('2d', { alpha: false });
  const MaxViewScale = 4; // beyond it the smooth fit alone looks the same

  function drawView() {
    viewContext.imageSmoothingEnabled = false;
    viewContext.drawImage(canvas, 0, 0, view.width, view.height);
  }

  // What the tests and a curious player can read.
  const status = (window.palisander = {
    state: 'loading', // loading, running, ended, failed
    idle: false,      // the game waits for a key with nothing else to do
    frames: 0,        // frames shown
    idleWaits: 0,     // times the game has settled to wait for a key
    titleMs: null,    // navigation to the first settled screen (the title), in ms
    blinkShown: true, // the blink clock's phase of the frame shown: blinking text visible,
    cursorShown: false, // the cursor drawn (when the screen has one)
    exitStatus: null,
    messages: '',
  });

  const keyTable = new Map(); // KeyboardEvent.code -> PC-98 make code, from the program
  let program = null;         // the compiled WebAssembly module, instantiated once a run
  let font = null;
  let demo = null;            // the site's own sets: [[path, bytes]]
  let files = null;           // what the current run plays
  let run = null;             // the current run's page object

  function say(text) {
    $('loading-text').textContent = text;
    $('loading').hidden = false;
  }

  // ---- One run of the game.

  function makePage() {
    const page = {
      dead: false, // replaced by a newer run: its program never resumes
      keys: [],
      wake: null,
      addKey(code, make) { keyTable.set(code, make); },
      present(rgba, blinkShown, cursorShown) {
        if (page.dead) return;
        status.blinkShown = blinkShown;
        status.cursorShown = cursorShown;
        image.data.set(rgba);
        context.putImageData(image, 0, 0);
        drawView();
        ++status.frames;
      },
      wait(maxMs, idle) {
        if (page.dead) return new Promise(() => {});
        if (page.keys.length) return Promise.resolve();
        if (idle) {
          status.idle = true;
          ++status.idleWaits;
          if (status.titleMs === null) status.titleMs = performance.now();
        }
        return new Promise((resolve) => {
          let timer = null;
          page.wake = () => {
            if (timer !== null) clearTimeout(timer);
            page.wake = null;
            status.idle = false;
            resolve();
          };
          if (maxMs >= 0) timer = setTimeout(page.wake, maxMs);
        });
      },
      takeKey() { return page.keys.length ? page.keys.shift() : -1; },
      ended(exitStatus, messages) {
        if (page.dead) return;
        status.state = 'ended';
        status.idle = false;
        status.exitStatus = exitStatus;
        status.messages = messages;
        $('messages').textContent = messages;
        $('ended').hidden = false;
        $('again').focus();
      },
      post(code) {
        if (page.dead) return;
        page.keys.push(code);
        if (page.wake) page.wake();
      },
    };
    return page;
  }

  function writeFiles(FS, list) {
    FS.mkdir('/palisander');
    FS.writeFile('/palisander/font.bin', font);
    FS.mkdir('/game');
    for (const [path, bytes] of list) {
      const parts = path.split('/');
      let dir = '/game';
      for (const part of parts.slice(0, -1)) {
        dir += '/' + part;
        if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
      }
      FS.writeFile(dir + '/' + parts[parts.length - 1], bytes);
    }
    FS.chdir('/game');
  }

  function start(list) {
    if (run) run.dead = true;
    releaseAll();
    files = list;
    const page = (run = makePage());
    $('ended').hidden = true;
    $('loading').hidden = true;
    $('demo').hidden = list === demo;
    status.state = 'running';
    status.exitStatus = null;
    status.messages = '';
    const config = {
      page,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(program, imports).then((instance) => receive(instance, program));
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    };
    config.preRun = [() => writeFiles(config.FS, list)];
    createQuiz(config).catch((e) => fail('the game could not start: ' + e));
    focusScreen();
  }

  function fail(text) {
    status.state = 'failed';
    say(text);
  }

  // ---- Keys: by position, as the window takes them; a held key is made once.

  const held = new Map(); // code or pointer -> make code

  function press(id, make) {
    if (held.has(id)) return;
    held.set(id, make);
    if (run) run.post(make);
  }

  function release(id) {
    if (!held.has(id)) return;
    const make = held.get(id);
    held.delete(id);
    if (run) run.post(make | BreakBit);
  }

  function releaseAll() {
    for (const id of [...held.keys()]) release(id);
    for (const b of document.querySelectorAll('.key.down')) b.classList.remove('down');
  }

  window.addEventListener('keydown', (e) => {
    const make = keyTable.get(e.code);
    if (make === undefined || e.altKey || e.metaKey) return; // the browser's own
    if (e.ctrlKey && !e.code.startsWith('Control')) return;
    if (status.state !== 'running') return;
    e.preventDefault(); // no button clicked, no page scrolled by a game key
    if (!e.repeat) press('key:' + e.code, make);
  });
  window.addEventListener('keyup', (e) => release('key:' + e.code));
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', () => { if (document.hidden) releaseAll(); });

  // Each on-screen key is the keyboard's key of its name, through the same table.
  for (const button of document.querySelectorAll('.key')) {
    const id = (e) => 'pointer:' + e.pointerId;
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      const make = keyTable.get(button.dataset.code);
      if (make === undefined || status.state !== 'running') return;
      button.setPointerCapture(e.pointerId);
      button.classList.add('down');
      press(id(e), make);
    });
    const up = (e) => {
      button.classList.remove('down');
      release(id(e));
    };
    button.addEventListener('pointerup', up);
    button.addEventListener('pointercancel', up);
    button.addEventListener('lostpointercapture', up);
    button.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  function focusScreen() {
    if (document.activeElement && document.activeElement !== view) document.activeElement.blur();
    view.focus({ preventScroll: true });
  }

  // ---- The screen's size: a whole multiple where one fits, else a smooth fit; square pixels, or
  // the 400 lines at the height of 480.

  function fit() {
    const box = $('stage').getBoundingClientRect();
    const tall = $('aspect').checked ? 480 : 400;
    const fits = Math.min(box.width / Width, box.height / tall);
    const whole = Math.floor(fits);
    const scale = whole >= 1 ? whole : fits;
    const width = Width * scale, height = tall * scale;
    view.style.width = width + 'px';
    view.style.height = height + 'px';
    const ratio = devicePixelRatio || 1;
    const n = Math.min(MaxViewScale, Math.max(1, Math.ceil(Math.max((width * ratio) / Width,
      (height * ratio) / Height) - 1e-6)));
    if (view.width !== Width * n) {
      view.width = Width * n;
      view.height = Height * n;
      drawView();
    }
    // Exactly the view's own dots on the device's: no smoothing needed, none wanted.
    view.classList.toggle('crisp', tall === Height && Math.abs(width * ratio - view.width) < 0.5);
  }
  new ResizeObserver(fit).observe($('stage'));
  $('aspect').addEventListener('change', () => {
    localStorage.setItem('palisander-aspect', $('aspect').checked ? '4:3' : 'square');
    fit();
    focusScreen();
  });
  $('aspect').checked = localStorage.getItem('palisander-aspect') === '4:3';

  // ---- The bar.

  const touch = matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  document.body.classList.toggle('touch', touch);
  $('keys-toggle').addEventListener('click', () => {
    if (touch) document.body.classList.toggle('hide-keys');
    else document.body.classList.toggle('show-keys');
    focusScreen();
  });

  $('fullscreen').addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else $('app').requestFullscreen().catch(() => {});
    focusScreen();
  });

  $('screenshot').addEventListener('click', () => {
    canvas.toBlob((blob) => {
      const d = new Date();
      const two = (n) => String(n).padStart(2, '0');
      const stamp = `${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-` +
        `${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}`;
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = `palisander-${stamp}.png`;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }, 'image/png');
    focusScreen();
  });

  $('again').addEventListener('click', () => start(files));
  $('demo').addEventListener('click', () => start(demo));

  // ---- Opening sets: files, a folder, a zip, by the pickers or dropped on the page.

  // The files a player gave, as [path, bytes], with the folder they share taken off, so that
  // quiz.cfg lands in the game's directory.
  async function collect(entries) {
    let list = [];
    for (const [path, file] of entries) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (entries.length === 1 && /\.zip$/i.test(path)) list.push(...(await Unzip.read(bytes)));
      else list.push([path, bytes]);
    }
    list = list.map(([path, bytes]) => [path.replace(/\\/g, '/').replace(/^\/+/, ''), bytes]);
    // What an archiver of another system adds beside the files is no part of the set.
    list = list.filter(([path]) => !path.startsWith('__MACOSX/') && !/(^|\/)\._/.test(path));
    for (;;) {
      const tops = new Set(list.map(([path]) => (path.includes('/') ? path.split('/')[0] : '')));
      if (tops.size !== 1 || tops.has('')) break;
      list = list.map(([path, bytes]) => [path.slice(path.indexOf('/') + 1), bytes]);
    }
    return list.filter(([path]) => path && !path.split('/').some((p) => p === '..' || p === '.'));
  }

  async function open(entries) {
    if (!entries.length) return;
    try {
      start(await collect(entries));
    } catch (e) {
      if (run) run.dead = true;
      status.state = 'ended';
      status.messages = e instanceof Unzip.ZipError ? e.message : 'the files could not be read: ' + e;
      $('messages').textContent = status.messages;
      $('ended').hidden = false;
    }
  }

  const picked = (input) => () => {
    open([...input.files].map((f) => [f.webkitRelativePath || f.name, f]));
    input.value = '';
  };
  $('files').addEventListener('change', picked($('files')));
  $('folder').addEventListener('change', picked($('folder')));
  $('open').addEventListener('click', () => $('files').click());
  $('open-folder').addEventListener('click', () => $('folder').click());

  async function walk(entry, path, out) {
    if (entry.isFile) {
      out.push([path + entry.name, await new Promise((ok, no) => entry.file(ok, no))]);
    } else if (entry.isDirectory) {
      const reader = entry.createReader();
      for (;;) {
        const batch = await new Promise((ok, no) => reader.readEntries(ok, no));
        if (!batch.length) break;
        for (const child of batch) await walk(child, path + entry.name + '/', out);
      }
    }
  }

  let drags = 0;
  window.addEventListener('dragenter', (e) => { e.preventDefault(); ++drags; $('drop').hidden = false; });
  window.addEventListener('dragleave', () => { if (--drags <= 0) { drags = 0; $('drop').hidden = true; } });
  window.addEventListener('dragover', (e) => e.preventDefault());
  window.addEventListener('drop', async (e) => {
    e.preventDefault();
    drags = 0;
    $('drop').hidden = true;
    const items = [...e.dataTransfer.items].map((i) => i.webkitGetAsEntry && i.webkitGetAsEntry());
    const entries = [];
    if (items.length && items.every(Boolean)) {
      for (const item of items) await walk(item, '', entries);
    } else {
      for (const f of e.dataTransfer.files) entries.push([f.name, f]);
    }
    open(entries);
  });

  // ---- Loading.

  async function fetchBytes(path) {
    const response = await fetch(path);
    if (!response.ok) throw new Error(`${path}: ${response.status} ${response.statusText}`);
    return new Uint8Array(await response.arrayBuffer());
  }

  async function load() {
    const compiled = fetch('quiz.wasm').then(async (response) => {
      if (!response.ok) throw new Error(`quiz.wasm: ${response.status} ${response.statusText}`);
      return WebAssembly.compile(await response.arrayBuffer());
    });
    const names = fetch('game/files.json').then((r) => (r.ok ? r.json() : []));
    [program, font] = await Promise.all([compiled, fetchBytes('font.bin')]);
    const list = await names;
    demo = await Promise.all(list.map(async (n) => [n, await fetchBytes('game/' + encodeURI(n))]));
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.log('offline copy unavailable:', e.message));
  }

  fit();
  load().then(() => start(demo), (e) => fail('The game could not be loaded: ' + e.message));
})();
