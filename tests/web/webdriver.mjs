// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// A W3C WebDriver (classic) client over node's fetch, enough for the page's
// tests: a driver started on 127.0.0.1 at a free port, one session, scripts,
// element rectangles, screenshots and input by W3C Actions (real pointer and
// key events from the browser's own input code). No package: this is a dozen
// requests, and the npm clients of classic WebDriver (selenium-webdriver,
// webdriverio) bring managers that look for and download browsers and drivers.
import { spawn } from 'node:child_process';
import net from 'node:net';

// The keys of the Actions API by their code points.
export const Key = {Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
                    Escape: '\uE00C', Backspace: '\uE003', Left: '\uE012', Right: '\uE014'};

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function request(base, method, path, body) {
  const r = await fetch(base + path, {method, headers: {'content-type': 'application/json; charset=utf-8'},
                                      body: body === undefined ? undefined : JSON.stringify(body)});
  const j = await r.json();
  if (!r.ok) throw new Error(`WebDriver ${method} ${path}: ${j.value.error}: ${j.value.message}`);
  return j.value;
}

// startDriver(program, args, env): the driver on 127.0.0.1 at a free port,
// once it answers /status; stop() ends it.
export async function startDriver(program, args = [], env = process.env) {
  const port = await freePort();
  const child = spawn(program, [`--port=${port}`, '--host=127.0.0.1', ...args], {env, stdio: ['ignore', 'ignore', 'pipe']});
  let log = '';
  child.stderr.on('data', (d) => { log = (log + d).slice(-4000); });
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; ; ++i) {
    if (child.exitCode !== null) throw new Error(`${program} ended (${child.exitCode}): ${log}`);
    try {
      if ((await request(base, 'GET', '/status')).ready) break;
    } catch (e) {
      if (i > 300) throw new Error(`${program} does not answer on ${base}: ${log}`);
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  return {
    base,
    log: () => log,
    stop: () => new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.on('exit', resolve);
      child.kill('SIGTERM');
    }),
  };
}

// A script's source from a function of the page's side and its arguments.
const call = (fn) => `return (${fn.toString()}).apply(null, arguments);`;

export class Session {
  static async open(driver, capabilities) {
    const s = await request(driver.base, 'POST', '/session', {capabilities: {alwaysMatch: capabilities}});
    return new Session(driver.base, s.sessionId, s.capabilities);
  }
  constructor(base, id, capabilities) {
    this.base = base;
    this.path = '/session/' + id;
    this.capabilities = capabilities;
  }
  send(method, path, body) { return request(this.base, method, this.path + path, body); }
  close() { return this.send('DELETE', ''); }
  navigate(url) { return this.send('POST', '/url', {url}); }
  setWindowRect(rect) { return this.send('POST', '/window/rect', rect); }
  // fn runs in the page with args (JSON values); a promise it returns is awaited.
  run(fn, ...args) { return this.send('POST', '/execute/sync', {script: call(fn), args}); }
  async screenshot() { return Buffer.from(await this.send('GET', '/screenshot'), 'base64'); }
  // The viewport rectangle of the first element that matches a selector.
  rect(selector) {
    return this.run((sel) => {
      const el = document.querySelector(sel);
      if (!el) return null;
      const r = el.getBoundingClientRect();
      return {x: r.x, y: r.y, width: r.width, height: r.height};
    }, selector);
  }
  async waitFor(fn, what, timeout = 30000, ...args) {
    const end = Date.now() + timeout;
    for (;;) {
      const v = await this.run(fn, ...args);
      if (v) return v;
      if (Date.now() > end) throw new Error('timed out waiting for ' + what);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  // Input by the Actions API. The input state (a button held) lasts from
  // one sequence to the next, as a drag needs.
  actions(sources) { return this.send('POST', '/actions', {actions: sources}); }
  pointer(steps) { return this.actions([{type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'}, actions: steps}]); }
  keys(steps) { return this.actions([{type: 'key', id: 'keyboard', actions: steps}]); }
  // Whole viewport pixels: the Actions API's coordinates are integers.
  static move(x, y) { return {type: 'pointerMove', origin: 'viewport', x: Math.floor(x), y: Math.floor(y), duration: 0}; }
  async clickAt(x, y) {
    await this.pointer([Session.move(x, y), {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}]);
  }
  // A click in the middle of an element.
  async click(selector) {
    const r = await this.rect(selector);
    if (!r) throw new Error('no element ' + selector);
    await this.clickAt(r.x + r.width / 2, r.y + r.height / 2);
  }
  // A key with modifiers held, each pressed and released in order.
  press(key, ...modifiers) {
    return this.keys([...modifiers.map((m) => ({type: 'keyDown', value: m})), {type: 'keyDown', value: key},
                      {type: 'keyUp', value: key}, ...modifiers.reverse().map((m) => ({type: 'keyUp', value: m}))]);
  }
  // Characters typed one key at a time.
  type(text) { return this.keys([...text].flatMap((c) => [{type: 'keyDown', value: c}, {type: 'keyUp', value: c}])); }
}
