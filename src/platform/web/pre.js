// Runs inside the generated module before the game starts: the data folder on the browser's
// storage, the deployment's ad settings, the log in the console, audio unlocked by the first
// touch, the page's query string as the command line, frame times, and drive() for tests.
var autoResumeAudioContext;
// SDL's audio code calls back into the module through this helper, which this emscripten
// version leaves out unless asked; the function table is the module's own.
var dynCall = function (sig, ptr, args) {
  var f = getWasmTableEntry(ptr);
  return args && args.length ? f.apply(null, args) : f();
};
(function () {
  'use strict';
  var params = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');

  // The command line. Assets and the data folder have fixed places in the module's file system.
  var args = ['--assets', '/assets', '--data-dir', '/data', '--config', '/deploy/services.json'];
  if (params.has('drive')) args.push('--drive');
  if (params.get('size')) args.push('--size', params.get('size'));
  if (params.get('region')) args.push('--region', params.get('region'));
  if (params.has('render-every-frame')) args.push('--render-every-frame');
  if (params.get('frame-dt')) args.push('--frame-dt', params.get('frame-dt'));
  Module['arguments'] = args;
  // ?renderer=software draws with SDL's software renderer instead of WebGL (the tests compare
  // the two); the game reads the choice from its environment.
  var renderer = params.get('renderer');
  if (renderer) {
    Module['preRun'] = Module['preRun'] || [];
    Module['preRun'].push(function () { ENV['ORVANTIS_RENDERER'] = renderer; });
  }

  // One log line a console line; warnings as console warnings.
  Module['print'] = function (text) { console.log(text); };
  Module['printErr'] = function (text) {
    if (text.indexOf('Warning: ') === 0) console.warn(text); else console.log(text);
  };

  // The data folder: loaded from IndexedDB before main() runs, copied back after each write.
  var storage = {
    busy: false,
    again: false,
    scheduled: false,
    failures: 0,
    idleWaiters: [],
    flushSoon: function () {
      // After the current task: the write that asked has committed by then.
      if (storage.scheduled) return;
      storage.scheduled = true;
      setTimeout(function () { storage.scheduled = false; storage.flush(); }, 0);
    },
    flush: function () {
      if (storage.busy) { storage.again = true; return; }
      storage.busy = true;
      FS.syncfs(false, function (err) {
        storage.busy = false;
        if (err) {
          storage.failures++;
          console.warn('Warning: the data folder could not be saved to the browser storage (' + err + ')');
        }
        if (storage.again) { storage.again = false; storage.flush(); return; }
        var waiters = storage.idleWaiters;
        storage.idleWaiters = [];
        waiters.forEach(function (w) { w(); });
      });
    },
    // Resolves once every write made so far is in the browser storage.
    idle: function () {
      return new Promise(function (resolve) {
        if (!storage.busy && !storage.scheduled) { resolve(); return; }
        storage.idleWaiters.push(resolve);
      });
    }
  };
  Module['orvantisStorage'] = storage;

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    // The big pictures of the first frames, as rasterised before (the game's raster cache,
    // keyed by each picture's bytes and size): read back in a few milliseconds instead of made
    // again at the screen's pixels. Read with the data folder; written with it.
    FS.mkdir('/rasters');
    FS.mount(IDBFS, {}, '/rasters');
    addRunDependency('orvantis-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('Warning: the saved data could not be read from the browser storage (' + err + '); starting fresh');
      removeRunDependency('orvantis-data');
    });
  });

  // The ad account is the deployment's, never the download's: the operator's ads.json beside
  // the page becomes the "ads" section of the services settings. Without it (or offline) the
  // ads have no key and their start-up fails, as any failed start-up does.
  Module['preRun'].push(function () {
    addRunDependency('orvantis-ads');
    // The page asks for it as it opens (adsSettings), beside the game's own download.
    (Module['adsSettings'] || fetch('ads.json', { cache: 'no-store' })
      .then(function (r) { return r.ok ? r.json() : null; }))
      .catch(function () { return null; })
      .then(function (ads) {
        var config = {};
        try {
          config = JSON.parse(FS.readFile('/assets/Config/services.json', { encoding: 'utf8' }));
        } catch (e) {
          console.warn('Warning: the services settings could not be read (' + e + ')');
        }
        if (ads && typeof ads === 'object' && !Array.isArray(ads)) config.ads = ads;
        else console.log('ads: no ads.json beside the page; ads stay off');
        FS.mkdirTree('/deploy');
        FS.writeFile('/deploy/services.json', JSON.stringify(config));
        removeRunDependency('orvantis-ads');
      });
  });

  // The leaderboard service is the deployment's too: leaderboard.json beside the page,
  // {"url": "https://..."}. Not a query parameter: a link could then send the player's key to
  // any server. Offline, the address last read stands, so runs flown meanwhile wait in
  // prefs.db for it; a page that answers without the file (the operator took it away) has none.
  Module['preRun'].push(function () {
    addRunDependency('orvantis-leaderboard');
    var remembered = 'orvantis-leaderboard-url';
    (Module['boardSettings'] || fetch('leaderboard.json', { cache: 'no-store' })
      .then(function (r) { return r.ok ? r.json().then(function (j) { return j || {}; }, function () { return {}; }) : {}; })
      .catch(function () { return null; }))
      .then(function (settings) {
        try {
          // No answer from the network: the address read last.
          if (settings === null) return localStorage.getItem(remembered) || '';
        } catch (e) { return ''; }
        var url = settings && typeof settings.url === 'string' && /^https?:\/\/[^\s]+$/.test(settings.url)
          ? settings.url : '';
        if (settings && settings.url !== undefined && !url) console.warn('Warning: leaderboard.json: "url" is not an http(s) address');
        try { if (url) localStorage.setItem(remembered, url); else localStorage.removeItem(remembered); } catch (e) { /* private mode */ }
        return url;
      })
      .then(function (url) {
        if (url) Module['arguments'].push('--leaderboard', url);
        removeRunDependency('orvantis-leaderboard');
      });
  });

  // Main-thread time of each frame the browser's loop ran (the game's own work: its logic and
  // the drawing calls it hands to WebGL), the last 2048 of them.
  Module['frameTimes'] = { samples: new Float64Array(2048), count: 0 };

  // Browsers start audio suspended until the player touches the page. SDL's audio code hands
  // its context to this function (newer emscripten versions provide it; this one does not).
  var audioUnlockTypes = ['pointerdown', 'touchend', 'mousedown', 'keydown'];
  var audioContexts = [];
  function unlockAudio() {
    audioContexts.forEach(function (ctx) { if (ctx.state === 'suspended') ctx.resume(); });
  }
  if (typeof document !== 'undefined') {
    audioUnlockTypes.forEach(function (type) { document.addEventListener(type, unlockAudio, true); });
  }
  autoResumeAudioContext = function (ctx) {
    if (ctx && audioContexts.indexOf(ctx) < 0) audioContexts.push(ctx);
  };
  Module['audioContexts'] = audioContexts;

  // The system clipboard for the game (web/WebClipboard.h). A copy goes to navigator.clipboard;
  // where the browser refuses it (a page that is not secure, a permission denied), a box shows
  // the text selected for the player to copy by hand. A paste is asked for in the browser's own
  // text box, where a phone's long press offers its paste: the page may read the clipboard only
  // asynchronously, and the game takes the text when its button is pressed.
  var clipboardWords = {
    en: ['Paste the code here', 'Copy this code', 'OK'],
    ar: ['الصق الرمز هنا', 'انسخ هذا الرمز', 'حسنًا'],
    de: ['Code hier einfügen', 'Diesen Code kopieren', 'OK'],
    es: ['Pega el código aquí', 'Copia este código', 'OK'],
    fr: ['Collez le code ici', 'Copiez ce code', 'OK'],
    it: ['Incolla qui il codice', 'Copia questo codice', 'OK'],
    ja: ['ここにコードを貼り付け', 'このコードをコピー', 'OK'],
    ko: ['여기에 코드를 붙여 넣으세요', '이 코드를 복사하세요', '확인'],
    pt: ['Cole o código aqui', 'Copie este código', 'OK'],
    ru: ['Вставьте код сюда', 'Скопируйте этот код', 'OK'],
    zh: ['在此粘贴代码', '复制此代码', '确定']
  };
  function clipboardText(i) {
    var lang = (typeof navigator !== 'undefined' && navigator.language || 'en').slice(0, 2).toLowerCase();
    return (clipboardWords[lang] || clipboardWords.en)[i];
  }
  function showCopyBox(text) {
    var old = document.getElementById('copy-box');
    if (old) old.remove();
    var box = document.createElement('div');
    box.id = 'copy-box';
    box.setAttribute('role', 'dialog');
    box.style.cssText = 'position:fixed;inset:0;z-index:3;display:flex;flex-direction:column;align-items:center;' +
      'justify-content:center;gap:12px;background:rgba(13,20,48,0.92);color:#f4f1e8;font:18px sans-serif';
    var title = document.createElement('div');
    title.textContent = clipboardText(1);
    var area = document.createElement('textarea');
    area.readOnly = true;
    area.value = text;
    area.style.cssText = 'width:80vw;height:30vh;font:14px monospace;word-break:break-all';
    var ok = document.createElement('button');
    ok.textContent = clipboardText(2);
    ok.style.cssText = 'font:18px sans-serif;padding:8px 32px';
    ok.onclick = function () { box.remove(); };
    box.append(title, area, ok);
    // Keys and touches on the box are the box's: the game's handlers would take Ctrl+C and the
    // long press away from the text.
    ['keydown', 'keyup', 'keypress', 'touchstart', 'touchend', 'mousedown', 'mouseup'].forEach(function (type) {
      box.addEventListener(type, function (e) { e.stopPropagation(); });
    });
    document.body.appendChild(box);
    area.focus();
    area.select();
  }
  Module['orvantisClipboard'] = {
    write: function (text) {
      var refused = function () { showCopyBox(text); };
      try {
        navigator.clipboard.writeText(text).catch(refused);
      } catch (e) {
        refused();
      }
    },
    read: function () {
      var text = window.prompt(clipboardText(0), '');
      return text === null ? null : text;
    }
  };

  // The driver, as on the desktop: one command line in, its JSON answer out.
  Module['drive'] = function (line) {
    return Module['ccall']('orvantis_drive', 'string', ['string'], [String(line)]);
  };
  // After main() has handed the game to the browser's loop: drive() works from here on.
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function () {
    // The pictures made for the first screens reach the storage even when nothing is saved
    // meanwhile; a page put away is saved at once.
    setTimeout(function () { storage.flushSoon(); }, 3000);
    if (typeof document !== 'undefined') {
      document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'hidden') storage.flushSoon();
      });
    }
    Module['orvantisReady'] = true;
    if (typeof window !== 'undefined') window.dispatchEvent(new Event('orvantis-ready'));
  });
})();
