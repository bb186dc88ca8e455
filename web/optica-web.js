// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The page's side of the web backend (Platform/Web/WebBackend.cpp): windows,
// controls, timers and the error box as elements of the document, thin
// primitives over the DOM called by name with typed arguments; every state
// the program has (texts, timers, the tab chain) is the C++ side's. Ids are
// the addresses of the C++ peers. The constants are OpticaTable's (made from
// the C++ headers), the rules of input OpticaRules' (optica-rules.js). Tests and tools find things by data-name
// (windows and controls, by their layout names) and data-part (title,
// surface, error). The assets (fonts, pictures) come from optica-assets.js.
'use strict';

var OpticaWeb = (function () {
  const windows = new Map();  // id: {el, title, client, canvas, ctx, image, w, h, ...}
  const controls = new Map(); // id: {el, kind, window, ...}
  const timers = new Map();   // id: {handle, single}
  let ended = false;
  let zTop = 10;
  let postScheduled = false;
  let scratch = null;
  let firstFrame = false;
  let full = null; // the window shown alone on the whole screen

  const Kind = OpticaTable.Kind;
  const rules = OpticaRules;

  function desk() { return document.getElementById('optica-desk'); }
  function css(colour) { return '#' + (colour >>> 0 & 0xFFFFFF).toString(16).padStart(6, '0'); }
  function font(family, size, bold) { return (bold ? 'bold ' : '') + size + 'px "' + family + '"'; }

  // A text of the C++ side: n bytes of UTF-8 at p, whatever they hold. A
  // short one of ASCII (a readout, at every move of a drag) is read here:
  // the decoder costs more than such a text.
  const utf8 = new TextDecoder();
  function text(p, n) {
    if (n > 32) return utf8.decode(HEAPU8.subarray(p, p + n));
    let s = '';
    for (let i = p; i < p + n; ++i) {
      const b = HEAPU8[i];
      if (b >= 0x80) return utf8.decode(HEAPU8.subarray(p, p + n));
      s += String.fromCharCode(b);
    }
    return s;
  }

  // The window activated last (shown, pressed or given the focus).
  let active = null;

  function toFront(w) {
    w.el.style.zIndex = String(++zTop);
    markFront();
  }

  // The window in front carries data-front: the one printed.
  function markFront() {
    const front = topWindow();
    for (const v of windows.values()) v.el.toggleAttribute('data-front', v === front);
  }

  // The caption shown with its accelerator underlined; the accelerator.
  function setCaption(el, caption) {
    const c = rules.caption(caption);
    el.textContent = '';
    // (No destructuring in the loop's head: Emscripten's minifier mangles it.)
    for (const part of c.parts) {
      if (!part[1]) {
        el.append(part[0]);
        continue;
      }
      const u = document.createElement('u');
      u.textContent = part[0];
      el.append(u);
    }
    return c.shortcut;
  }

  function windowCreate(id) {
    const el = document.createElement('section');
    el.className = 'optica-window';
    el.hidden = true;
    el.setAttribute('role', 'dialog');
    el.tabIndex = -1; // the focus while it is activated
    const bar = document.createElement('div');
    bar.className = 'optica-titlebar';
    const title = document.createElement('span');
    title.dataset.part = 'title';
    const close = document.createElement('button');
    close.dataset.part = 'close';
    close.className = 'optica-close';
    close.type = 'button';
    close.tabIndex = -1;
    close.setAttribute('aria-label', 'Cerrar');
    close.textContent = '\u00d7';
    bar.append(title, fullScreenControl(id), close);
    const client = document.createElement('div');
    client.className = 'optica-client';
    // The controls an application's: a screen reader says every focus that
    // lands on one. (Orca 43 in browse mode took the letter of Alt+E released
    // after Alt for its own key of entries, and then said nothing of the
    // control that the window gave the focus to, only the window.)
    client.setAttribute('role', 'application');
    const canvas = document.createElement('canvas');
    canvas.dataset.part = 'surface';
    canvas.width = 1;
    canvas.height = 1;
    client.append(canvas);
    el.append(bar, client);
    desk().append(el);
    const w = {id, el, title, client, canvas, ctx: canvas.getContext('2d'), w: 0, h: 0,
               shown: false, shortcuts: [], keys: []};
    canvas.opticaWindow = w;
    windows.set(id, w);
    el.setAttribute('aria-labelledby', title.id = 'optica-title-' + id);

    close.addEventListener('click', () => { if (!ended) Module._optica_web_close(id); });
    // Moved by the title bar.
    bar.addEventListener('pointerdown', (e) => {
      if (e.target.closest('button') || e.button !== 0 || w === full) return;
      // No selection: WebKit starts one from the nearest text it may select
      // when the press is on text it may not.
      e.preventDefault();
      bar.setPointerCapture(e.pointerId);
      const [left, top] = cornerOf(w), x0 = e.clientX - left, y0 = e.clientY - top;
      const move = (m) => place(w, m.clientX - x0, m.clientY - y0, true);
      const up = () => {
        bar.removeEventListener('pointermove', move);
        bar.removeEventListener('pointerup', up);
        bar.removeEventListener('pointercancel', up);
      };
      bar.addEventListener('pointermove', move);
      bar.addEventListener('pointerup', up);
      bar.addEventListener('pointercancel', up);
    });
    // A press anywhere on a window activates it, as a desktop window's: a
    // press on its title bar, which takes no focus itself, too.
    el.addEventListener('pointerdown', () => {
      toFront(w);
      if (!ended && !w.el.contains(document.activeElement)) activate(w);
    }, true);
    el.addEventListener('focusin', (e) => {
      active = w;
      if (e.target !== el) w.lastFocus = e.target;
      follow(e.target);
    });
    // The mouse on the surface, captured while a button is held: moves keep
    // coming outside the window, with negative coordinates too. The canvas's
    // place as shown, the window's scale in it.
    const at = (e) => rules.surfacePoint(e.clientX, e.clientY, canvas.getBoundingClientRect(), canvas.width,
                                         canvas.height);
    // One pointer drives the bench, as the one mouse of a desktop: while a
    // finger (or the mouse) is down, another finger's press, moves and
    // release are ignored. With none down, every pointer's moves go on (a
    // mouse moving over the window).
    canvas.addEventListener('pointerdown', (e) => {
      if (ended) return;
      e.preventDefault();
      if (w.pointer !== undefined && w.pointer !== e.pointerId) return;
      const b = rules.buttonOf(e.button);
      if (b === undefined) return;
      w.pointer = e.pointerId;
      canvas.setPointerCapture(e.pointerId);
      const [x, y] = at(e);
      Module._optica_web_mouse_down(id, b, rules.mouseShift(e), x, y);
    });
    canvas.addEventListener('pointermove', (e) => {
      if (ended || (w.pointer !== undefined && w.pointer !== e.pointerId)) return;
      const [x, y] = at(e);
      Module._optica_web_mouse_move(id, rules.mouseShift(e), x, y);
    });
    // A cancelled pointer (button -1) ends its drag as a release of the left button.
    const up = (e) => {
      if (ended || w.pointer !== e.pointerId) return;
      w.pointer = undefined;
      const b = rules.buttonOf(e.button < 0 ? 0 : e.button);
      if (b === undefined) return;
      const [x, y] = at(e);
      Module._optica_web_mouse_up(id, b, rules.mouseShift(e), x, y);
    };
    canvas.addEventListener('pointerup', up);
    canvas.addEventListener('pointercancel', up);
    // Captured no longer without a release (the window hidden meanwhile): the next press is free.
    canvas.addEventListener('lostpointercapture', (e) => { if (w.pointer === e.pointerId) w.pointer = undefined; });
    // The drawing's own menu: its picture copied or saved. The edit boxes
    // keep the browser's (for pasting).
    client.addEventListener('contextmenu', (e) => {
      if (e.target.closest('input')) return;
      e.preventDefault();
      if (!ended && pictureKey(w)) pictureMenu(w, e.clientX, e.clientY);
    });
  }

  function windowName(id, name) { windows.get(id).el.dataset.name = name; }
  function windowTitle(id, title) { windows.get(id).title.textContent = title; }
  function windowDescription(id, description) { windows.get(id).el.setAttribute('aria-description', description); }

  function windowFont(id, family, size, bold, colour) {
    const w = windows.get(id);
    w.client.style.font = font(family, size, bold);
    w.client.style.color = css(colour);
  }

  function windowSize(id, width, height) {
    const w = windows.get(id);
    w.client.style.width = width + 'px';
    w.client.style.height = height + 'px';
    if (w.w !== width || w.h !== height) {
      w.w = width;
      w.h = height;
      w.canvas.width = width;
      w.canvas.height = height;
      w.canvas.style.width = width + 'px';
      w.canvas.style.height = height + 'px';
      fit(w, false);
    }
  }

  function windowHide(id) {
    const w = windows.get(id);
    deactivate(w);
    w.el.hidden = true;
    markFront();
    if (w === full) fullScreen(w);
  }

  function windowShow(id) {
    const w = windows.get(id);
    const appears = w.el.hidden;
    w.el.hidden = false;
    // Centred on the page the first time, where it was left afterwards.
    fit(w, !w.shown);
    w.shown = true;
    toFront(w);
    activate(w, appears);
  }

  // A window shown or brought to the front takes the focus, as an activated
  // desktop window: first the window itself, whose title and description a
  // screen reader then says, a moment later the control that had the focus
  // last, else its first in the tab order. (Orca 43 in browse mode takes
  // Alt+L and Alt+E for its own keys of lists and entries and then says no
  // focus move to a button or a drawing, but always one to a dialog; and it
  // drops a focus move that another follows before it has read it, so the
  // control waits.) Once the program's call has returned, so that the
  // focus's own handlers do not run inside it; a window that appears, once
  // it has been laid out.
  function activate(w, appears) {
    // The window keys go to from now on, before the focus gets there: keys
    // typed at once after a show are the new window's, as on the desktop; an
    // activation still on its way to a window activated since gives up.
    active = w;
    const frame = (f) => requestAnimationFrame(() => requestAnimationFrame(f));
    (appears ? frame : queueMicrotask)(() => {
      if (ended || active !== w || w.el.hidden || errorShown() || w.el.contains(document.activeElement)) return;
      w.el.focus();
      setTimeout(() => {
        if (ended || active !== w || w.el.hidden || errorShown() || document.activeElement !== w.el) return;
        const last = w.lastFocus;
        const first = controls.get(Module._optica_web_tab(w.id, 0, 0));
        const target = last && last.isConnected && last.tabIndex >= 0 && w.client.contains(last) ? last
                                                                                                : first && first.el;
        if (target) target.focus();
      }, 300);
    });
  }

  // A window hidden keeps no focus: the window then in front takes it, as a
  // window manager gives it.
  function deactivate(w) {
    if (!w.el.contains(document.activeElement)) return;
    // Not blurred first: a screen reader would say the page behind.
    queueMicrotask(() => {
      const next = frontWindow();
      if (next) activate(next);
    });
  }

  function windowDestroy(id) {
    const w = windows.get(id);
    if (w) w.el.remove();
    windows.delete(id);
  }

  // The window's pixels, already R G B A in memory as the canvas takes them,
  // into the canvas: only the rectangles that changed. False when the canvas
  // is not of their size and took none.
  function windowPresent(id, pixels, width, height, rects, n) {
    const w = windows.get(id);
    if (!w || w.w !== width || w.h !== height) return false;
    // For the start-up benchmark (bench/web): the launcher's first frame.
    if (!firstFrame) {
      firstFrame = true;
      performance.mark('optica-first-frame');
    }
    // A view of the program's memory, made anew when the memory has grown
    // (and moved) or the pixels are elsewhere since the last frame.
    let image = w.pixels;
    if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== pixels || image.width !== width ||
        image.height !== height) {
      image = w.pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, 4 * width * height), width, height);
    }
    for (let i = 0, r = rects >> 2; i < n; ++i, r += 4)
      w.ctx.putImageData(image, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
    return true;
  }

  function controlCreate(windowId, id, parentId, kind, name, text, family, size, bold, colour, picture) {
    const w = windows.get(windowId);
    const parent = parentId ? controls.get(parentId) : null;
    let el;
    const c = {id, kind, window: w, shortcut: null, inner: null};
    switch (kind) {
    case Kind.Edit:
      el = document.createElement('input');
      el.type = 'text';
      el.value = text;
      el.spellcheck = false;
      el.autocomplete = 'off';
      // A touch keyboard with the digits, the decimal separator and the
      // minus sign: "decimal" gives that where the keyboard shown for it has
      // the minus (Android's own keyboard, the iPad's, whose number layer
      // has it). The iPhone's decimal pad has digits and the separator only,
      // and its "numeric" pad digits only: there the boxes keep the text
      // keyboard, whose number layer has all three. type="number" would
      // bring them everywhere but cleans the text ("1,5" read as ""), and
      // the program must see it as typed.
      if (!/\b(iPhone|iPod)\b/.test(navigator.userAgent)) el.inputMode = 'decimal';
      break;
    case Kind.Button:
      el = document.createElement('button');
      el.type = 'button';
      c.shortcut = setCaption(el, text);
      break;
    case Kind.SpeedButton: {
      el = document.createElement('button');
      el.type = 'button';
      el.tabIndex = -1; // never takes the focus, as on the desktop
      el.className = 'optica-speed';
      const img = document.createElement('img');
      img.alt = '';
      img.draggable = false;
      img.src = OpticaAssets.pictures[picture] || '';
      el.append(img);
      break;
    }
    case Kind.GroupBox: {
      // The frame with its caption; the children in a box of their own, so
      // that the frame's text is its caption only.
      el = document.createElement('div');
      el.className = 'optica-group';
      el.setAttribute('role', 'group');
      el.textContent = text;
      el.setAttribute('aria-label', text);
      c.inner = document.createElement('div');
      c.inner.className = 'optica-group-inner';
      // Screen readers see the children inside their group.
      c.inner.id = 'optica-group-' + id;
      el.setAttribute('aria-owns', c.inner.id);
      break;
    }
    case Kind.Label:
      el = document.createElement('div');
      // At form level the glyphs are in the surface: this element holds the
      // caption for tools and screen readers and lets the mouse through.
      el.className = parent ? 'optica-label-boxed' : 'optica-label';
      el.textContent = text;
      break;
    default:
      el = document.createElement('div');
      el.className = 'optica-placeholder';
      break;
    }
    if (name) el.dataset.name = name;
    if (kind === Kind.Edit || kind === Kind.Button || kind === Kind.GroupBox || (kind === Kind.Label && parent)) {
      el.style.font = font(family, size, bold);
      el.style.color = css(colour);
    } else if (kind === Kind.Label) {
      el.style.font = font(family, size, bold);
      el.dataset.fontSize = String(size);
      c.glyphs = {family, size, bold, colour};
    }
    if (kind === Kind.Button || kind === Kind.SpeedButton) {
      el.addEventListener('click', () => { if (!ended) Module._optica_web_click(id); });
    }
    if (c.shortcut) w.shortcuts.push({id, letter: c.shortcut});
    adopt(c, el, parent);
  }

  function adopt(c, el, parent) {
    c.el = el;
    el.opticaControl = c.id;
    controls.set(c.id, c);
    (parent ? parent.inner : c.window.client).append(el);
    if (c.inner) c.window.client.append(c.inner);
  }

  // Over a drawing: the keyboard and screen readers' side of it; the mouse
  // goes through to the surface.
  function areaCreate(windowId, id, name, accessibleName) {
    const el = document.createElement('div');
    el.className = 'optica-area';
    // A widget that takes its own keys: screen readers in browse mode pass
    // the arrows, Enter and Space to it (Orca 43 in Chromium does so for a
    // toolbar, not for an application region, which it takes for a document
    // of its own and leaves unspoken). Said as the desktop says a drawing.
    el.setAttribute('role', 'toolbar');
    el.setAttribute('aria-roledescription', 'lienzo');
    el.tabIndex = -1;
    if (name) el.dataset.name = name;
    if (accessibleName) el.setAttribute('aria-label', accessibleName);
    const held = document.createElement('div');
    held.hidden = true;
    held.id = 'optica-described-' + id;
    el.addEventListener('keydown', (e) => {
      if (ended || e.altKey) return;
      if (Module._optica_web_key(id, rules.keyOf(e), rules.keyShift(e))) {
        e.preventDefault();
        e.stopPropagation();
      }
    });
    const c = {id, kind: null, window: windows.get(windowId), held};
    el.addEventListener('focus', () => {
      if (ended) return;
      Module._optica_web_focus(id, 1);
      holdDescription(c);
    });
    el.addEventListener('blur', () => {
      if (!ended) Module._optica_web_focus(id, 0);
      releaseDescription(c);
    });
    adopt(c, el, null);
    el.after(held);
  }

  // The keyboard's pointer (its size OpticaTable.KeyCursorSize, in the page's style).
  function keyCursorCreate(windowId, id) {
    const el = document.createElement('div');
    el.className = 'optica-key-cursor';
    el.setAttribute('aria-hidden', 'true');
    el.hidden = true;
    adopt({id, kind: null, window: windows.get(windowId)}, el, null);
  }

  function controlRect(id, x, y, width, height) {
    const c = controls.get(id);
    for (const el of c.inner ? [c.el, c.inner] : [c.el]) {
      el.style.left = x + 'px';
      el.style.top = y + 'px';
      if (width > 0 || c.kind !== Kind.Label) {
        el.style.width = width + 'px';
        el.style.height = height + 'px';
      }
    }
    if (c.glyphs) {
      c.cell = [x, y, width, height];
      sharpLabel(c, null);
    }
  }

  function controlText(id, value) {
    const c = controls.get(id);
    if (!c) return;
    if (c.kind === Kind.Edit) c.el.value = value;
    else if (c.kind === Kind.Button) {
      const old = c.shortcut;
      c.shortcut = setCaption(c.el, value);
      if (old !== c.shortcut) {
        c.window.shortcuts = c.window.shortcuts.filter((s) => s.id !== id);
        if (c.shortcut) c.window.shortcuts.push({id, letter: c.shortcut});
      }
    } else if (c.kind === Kind.GroupBox) {
      c.el.firstChild ? (c.el.firstChild.data = value) : (c.el.textContent = value);
      c.el.setAttribute('aria-label', value);
    } else if (c.kind !== Kind.SpeedButton) {
      // A readout changes at every move of a drag: its one text node
      // changed in place costs the page's layout less than a new one.
      const t = c.el.firstChild;
      if (t && t.nodeType === Node.TEXT_NODE && !t.nextSibling && value) t.data = value;
      else c.el.textContent = value;
    }
    if (c.glyphs) sharpLabel(c, null);
    follow(c.el);
  }

  // A screen reader speaks the whole description of the focused element each
  // time it changes, which a drag by keys (or an animation) does again and
  // again: while a drawing has the focus, screen readers read the
  // description it had as it took the focus (an element of its own, c.held),
  // and the changes made with the focus are announced once the keys rest.
  // The attribute itself stays up to date for tools.
  function holdDescription(c) {
    c.held.textContent = c.el.getAttribute('aria-description') || '';
    c.el.setAttribute('aria-describedby', c.held.id);
  }

  function releaseDescription(c) { c.el.removeAttribute('aria-describedby'); }

  function controlName(id, name) {
    const c = controls.get(id), el = c.el;
    if (name) el.setAttribute('aria-label', name);
    else el.removeAttribute('aria-label');
    // A named shape is a picture (a hint on the bench), as on the desktop.
    if (c.kind === Kind.Shape) name ? el.setAttribute('role', 'img') : el.removeAttribute('role');
  }

  function controlDescription(id, description) {
    const el = controls.get(id).el;
    if (description) el.setAttribute('aria-description', description);
    else el.removeAttribute('aria-description');
  }

  function controlCovered(id, covered) {
    const el = controls.get(id).el;
    if (covered) el.setAttribute('aria-hidden', 'true');
    else el.removeAttribute('aria-hidden');
  }

  function controlToolTip(id, tip) { controls.get(id).el.title = tip; }

  // Whether Tab stops at it (the C++ side keeps the chain).
  function controlFocusable(id, on) {
    const c = controls.get(id);
    if (c.kind === Kind.Edit || c.kind === Kind.Button || c.kind === null) c.el.tabIndex = on ? 0 : -1;
  }

  // The keyboard's pointer centred on a client point, or hidden.
  function keyCursorShow(id, x, y) {
    const el = controls.get(id).el, half = OpticaTable.KeyCursorSize >> 1;
    el.style.left = (x - half) + 'px';
    el.style.top = (y - half) + 'px';
    el.hidden = false;
    follow(el);
  }

  function keyCursorHide(id) { controls.get(id).el.hidden = true; }

  // What the user left in an edit box.
  function editText(id) {
    const c = controls.get(id);
    return c ? c.el.value : '';
  }

  function controlFocused(id) {
    const c = controls.get(id);
    return c && document.activeElement === c.el ? 1 : 0;
  }

  // Alt with this letter clicks the control.
  function controlShortcut(id, letter) {
    const c = controls.get(id);
    c.window.shortcuts = c.window.shortcuts.filter((s) => s.id !== id);
    c.window.shortcuts.push({id, letter});
    c.el.setAttribute('aria-keyshortcuts', 'Alt+' + letter);
  }

  function controlDestroy(id) {
    const c = controls.get(id);
    if (!c) return;
    c.el.remove();
    if (c.inner) c.inner.remove();
    if (c.sharp) c.sharp.remove();
    if (c.held) c.held.remove();
    controls.delete(id);
  }

  // The reading order of screen readers' browse mode follows the tab chain
  // where it can: b right after a when they share a box. (Tab itself goes by
  // the C++ side's chain, whatever the boxes.)
  function tabOrder(a, b) {
    const ca = controls.get(a), cb = controls.get(b);
    if (ca && cb && ca.el.parentNode === cb.el.parentNode) ca.el.after(cb.el);
  }

  // A timer started anew from now (the C++ side decides when).
  function timerStart(id, interval, single) {
    timerStop(id);
    const t = {handle: 0, single};
    const tick = () => {
      if (t.single) timers.delete(id);
      if (!ended) Module._optica_web_tick(id);
    };
    t.handle = single ? setTimeout(tick, interval) : setInterval(tick, interval);
    timers.set(id, t);
  }

  function timerStop(id) {
    const t = timers.get(id);
    if (!t) return;
    (t.single ? clearTimeout : clearInterval)(t.handle);
    timers.delete(id);
  }

  // One canvas for laying captions out and drawing their glyphs; its font
  // is set only when it changes (setting it parses the text anew).
  let scratchFont = '';
  function ctx2d(f) {
    if (!scratch) scratch = document.createElement('canvas').getContext('2d', {willReadFrequently: true});
    if (f !== scratchFont) scratch.font = scratchFont = f;
    return scratch;
  }

  // What the browser's text rendering measures, kept: a caption's width, a
  // font's ascent and descent (the same for every text in it).
  const widths = new Map(), ascents = new Map(), descents = new Map();
  function measure(f, text) {
    const key = f + '\n' + text;
    let width = widths.get(key);
    if (width === undefined) {
      const m = ctx2d(f).measureText(text);
      width = m.width;
      if (!ascents.has(f)) {
        ascents.set(f, Math.ceil(m.fontBoundingBoxAscent));
        descents.set(f, Math.ceil(m.fontBoundingBoxDescent));
      }
      if (widths.size >= 4096) widths.clear();
      widths.set(key, width);
    }
    return width;
  }

  // A caption's width and its font's ascent and descent.
  function captionLayOut(text, family, size, bold) {
    const f = font(family, size, bold);
    return [measure(f, text), ascents.get(f), descents.get(f)];
  }

  function textWidth(text, family, size, bold) { return measure(font(family, size, bold), text); }

  // A caption's glyphs in font f (the context's font) with the top left
  // corner of its cell at x, y: the surface's and the sharp labels' one rule.
  function captionGlyphs(g, f, text, colour, x, y) {
    measure(f, text);
    g.fillStyle = css(colour);
    g.textBaseline = 'alphabetic';
    g.fillText(text, x, y + ascents.get(f));
  }

  // A canvas shown over el at a zoom, for the eye only (screen readers and
  // the mouse go to what it covers).
  function overlay(el, className) {
    const s = document.createElement('canvas');
    s.className = className;
    s.setAttribute('aria-hidden', 'true');
    el.after(s);
    return s;
  }

  // At a zoom other than 100 % (screen pixels per surface pixel other than
  // 1: the browser's zoom times the window's scale) the surface is enlarged or reduced as it is, and each graphic label whose cell the
  // surface shows as the label painted it (its caption on the face colour,
  // nothing drawn over it since) has its caption drawn anew at the screen's
  // resolution on a canvas of its own over the cell. The surface keeps its
  // pixels; at 100 % the labels' canvases are hidden. Whether the surface
  // shows the cell so is known when its pixels are presented (pixels, valid
  // during that call only); otherwise the label's canvas stays shown or
  // hidden as it was until then.
  let sharpScratch = null;
  function sharpLabel(c, pixels) {
    const r = screenScale(c.window);
    if (r === 1 || !c.cell || !c.cell[2] || !c.cell[3]) {
      if (c.sharp) c.sharp.hidden = true;
      return;
    }
    const [x, y, width, height] = c.cell;
    const caption = c.el.textContent;
    const key = [caption, r, x, y, width, height].join('\n');
    if (c.sharpKey !== key) {
      c.sharpKey = key;
      const face = css(OpticaTable.Face);
      // The cell as the label paints it into the surface.
      if (!sharpScratch) sharpScratch = document.createElement('canvas').getContext('2d', {willReadFrequently: true});
      const g = sharpScratch;
      if (g.canvas.width < width || g.canvas.height < height) {
        g.canvas.width = Math.max(g.canvas.width, width);
        g.canvas.height = Math.max(g.canvas.height, height);
      }
      const f = font(c.glyphs.family, c.glyphs.size, c.glyphs.bold);
      g.font = f;
      g.fillStyle = face;
      g.fillRect(0, 0, width, height);
      captionGlyphs(g, f, caption, c.glyphs.colour, 0, 0);
      // As the page's copy of the surface holds them (R G B A in memory).
      c.painted = new Uint32Array(g.getImageData(0, 0, width, height).data.buffer.slice(0));
      if (!c.sharp) c.sharp = overlay(c.el, 'optica-label-sharp');
      const s = c.sharp;
      s.style.left = x + 'px';
      s.style.top = y + 'px';
      s.style.width = width + 'px';
      s.style.height = height + 'px';
      s.width = Math.max(1, Math.round(width * r));
      s.height = Math.max(1, Math.round(height * r));
      const h = s.getContext('2d');
      h.setTransform(s.width / width, 0, 0, s.height / height, 0, 0);
      h.font = f;
      h.fillStyle = face;
      h.fillRect(0, 0, width, height);
      captionGlyphs(h, f, caption, c.glyphs.colour, 0, 0);
      s.hidden = true;
    }
    if (pixels !== null) c.sharp.hidden = !labelShown(c, pixels);
  }

  // Does the surface being presented (its pixels at this address, in the
  // canvas's order, of the window's size) show the label's cell as the
  // label paints it?
  function labelShown(c, pixels) {
    const w = c.window, [x, y, width, height] = c.cell, sw = w.w, sh = w.h;
    if (x < 0 || y < 0 || x + width > sw || y + height > sh) return false;
    const heap = HEAPU32, base = pixels >> 2;
    for (let row = 0; row < height; ++row)
      for (let k = 0, d = base + (y + row) * sw + x, p = row * width; k < width; ++k)
        if (heap[d + k] !== c.painted[p + k]) return false;
    return true;
  }

  function sharpLabels(w, pixels) {
    for (const c of controls.values()) if (c.glyphs && c.window === w) sharpLabel(c, pixels);
  }

  // Below 100 % (or a window scaled down to fit) the browser's own reduction of the surface keeps only some
  // of its pixels (the nearest with pixelated; with smoothing too, in the
  // middle of a canvas of odd width), which drops lines of one pixel: the
  // surface is shown instead through a copy at the screen's resolution, each
  // screen pixel the mean of those it covers; the surface stays under it for
  // the mouse.
  function reduce(w) {
    const r = screenScale(w);
    if (r >= 1 || !w.w || !w.h) {
      if (w.reduced) w.reduced.hidden = true;
      return;
    }
    if (!w.reduced) w.reduced = overlay(w.canvas, 'optica-reduced');
    // Whole screen pixels, the surface's pixels r of them each (at 50 % each
    // its 2 x 2 block's mean); an odd size leaves half a pixel over the edge.
    const s = w.reduced;
    const width = Math.ceil(w.w * r), height = Math.ceil(w.h * r);
    if (s.width !== width || s.height !== height) {
      s.width = width;
      s.height = height;
    }
    // In the window's own pixels, which its scale then shows at the screen's.
    s.style.width = width / r + 'px';
    s.style.height = height / r + 'px';
    const g = s.getContext('2d');
    // Down to 50 % the linear filter takes in every pixel (at 50 % each
    // block's exact mean); below, the reductions by halves (mipmaps) keep
    // them, which at an odd size also blur across.
    g.imageSmoothingEnabled = true;
    g.imageSmoothingQuality = r >= 0.5 ? 'low' : 'medium';
    g.drawImage(w.canvas, 0, 0, w.w * r, w.h * r);
    s.hidden = false;
  }

  // --- Windows that fit the browser's window, and the projector's full screen.

  // The visible area, in CSS pixels.
  function viewArea() {
    const d = document.documentElement;
    return [d.clientWidth || window.innerWidth, d.clientHeight || window.innerHeight];
  }

  // Screen pixels per surface pixel.
  function screenScale(w) { return (window.devicePixelRatio || 1) * (w.scale || 1); }

  // The scale a window is shown at: 1 where it fits; where it does not, as
  // large as fits in steps of 1/64 (binary fractions: the pointer's mapping
  // stays exact). In full screen as large as fits: each surface pixel a whole
  // number of screen pixels where the screen has room for the window twice
  // as large (every line then as thick as every other), else in those steps.
  function fitScale(w) {
    const [vw, vh] = viewArea();
    const width = w.el.offsetWidth, height = w.el.offsetHeight;
    if (!width || !height) return 1;
    const most = Math.min(vw / width, vh / height);
    if (w === full) {
      const r = window.devicePixelRatio || 1, whole = Math.floor(most * r + 1e-9);
      if (whole >= 2) return whole / r;
    } else if (most >= 1) return 1;
    return Math.max(1, Math.floor(most * 64 + 1e-9)) / 64;
  }

  // Where the window's top left corner is, in CSS pixels (offsetLeft would round them).
  function cornerOf(w) { return [parseFloat(w.el.style.left) || 0, parseFloat(w.el.style.top) || 0]; }

  // The window's top left corner at left, top, or as near as keeps it wholly
  // inside the visible area (at its scale it fits), on whole CSS pixels.
  // Dragged by the user (byBar), it may go down past the bottom edge as far
  // as its title bar stays inside.
  function place(w, left, top, byBar) {
    const [vw, vh] = viewArea(), s = w.scale || 1;
    const bar = w.el.firstElementChild;
    const high = byBar ? bar.offsetTop + bar.offsetHeight : w.el.offsetHeight;
    const inside = (at, room) => Math.max(0, Math.min(Math.round(at), Math.floor(room + 1e-6)));
    w.el.style.left = inside(left, vw - w.el.offsetWidth * s) + 'px';
    w.el.style.top = inside(top, vh - high * s) + 'px';
  }

  // A shown window at its scale and inside the visible area: centred when
  // asked (its first show) and in full screen, else where it is while it fits
  // there, moved in as little as needed when not.
  function fit(w, centre) {
    if (w.el.hidden) return;
    const s = fitScale(w);
    if (s !== (w.scale || 1)) {
      w.scale = s;
      w.el.style.transform = s === 1 ? '' : `scale(${s})`;
      // The reduced copy and the labels at the new scale: the surface presented anew.
      reduce(w);
      sharpLabels(w, null);
      if (!ended) Module._optica_web_expose(w.id);
    }
    if (centre || w === full) {
      const [vw, vh] = viewArea();
      place(w, Math.floor((vw - w.el.offsetWidth * s) / 2), Math.floor((vh - w.el.offsetHeight * s) / 2));
    } else place(w, ...cornerOf(w));
  }

  function fitAll() { for (const w of windows.values()) fit(w, false); }

  const fullScreenElement = () => document.fullscreenElement || document.webkitFullscreenElement || null;
  const fullScreenEnabled = () => !!(document.fullscreenEnabled || document.webkitFullscreenEnabled);
  const fullScreenName = (on) => (on ? 'Salir de la pantalla completa (Esc)' : 'Pantalla completa (Alt+Intro)');
  function fullScreenNamed(w, on) {
    const b = w.el.querySelector('[data-part="fullscreen"]');
    b.setAttribute('aria-label', fullScreenName(on));
    b.title = fullScreenName(on);
  }

  // The title bar's control: the window alone on the whole screen, or back.
  // Not there where the browser has no full screen for a page (an iPhone's).
  function fullScreenControl(id) {
    const b = document.createElement('button');
    b.dataset.part = 'fullscreen';
    b.className = 'optica-fullscreen';
    b.type = 'button';
    b.tabIndex = -1;
    b.setAttribute('aria-label', fullScreenName(false));
    b.title = fullScreenName(false);
    b.hidden = !fullScreenEnabled();
    b.addEventListener('click', () => { if (!ended) fullScreen(windows.get(id)); });
    return b;
  }

  // The window w alone on the whole screen, as large as fits (the projector's
  // view), or, when it is there already, back where it was. The page in full
  // screen, not the window's element: the browser would force its box to the
  // screen's and take its scale off.
  function fullScreen(w) {
    if (full) {
      const exit = document.exitFullscreen || document.webkitExitFullscreen;
      if (fullScreenElement() && exit) Promise.resolve(exit.call(document)).catch(() => {});
      else fullScreenEnded();
      return;
    }
    if (!w || w.el.hidden || !fullScreenEnabled()) return;
    const root = document.documentElement;
    const enter = root.requestFullscreen || root.webkitRequestFullscreen;
    full = w;
    w.before = cornerOf(w);
    desk().dataset.full = w.el.dataset.name || '';
    w.el.dataset.full = '';
    fullScreenNamed(w, true);
    toFront(w);
    fit(w, true);
    Promise.resolve(enter.call(root)).catch(() => fullScreenEnded());
  }

  // Out of full screen (Escape, the control, the window hidden, a refusal):
  // the window at its own scale where it was.
  function fullScreenEnded() {
    const w = full;
    if (!w) return;
    full = null;
    delete desk().dataset.full;
    delete w.el.dataset.full;
    fullScreenNamed(w, false);
    fit(w, false);
    place(w, ...w.before);
  }

  function fullScreenChanged() {
    if (!fullScreenElement()) fullScreenEnded();
    fitAll();
  }

  // Alt+Intro: the front window in full screen, or back (Escape too).
  function fullScreenKey(e) {
    if (ended || errorShown() || !e.altKey || e.ctrlKey || e.metaKey || e.shiftKey) return;
    if (e.code !== 'Enter' && e.code !== 'NumpadEnter' && e.key !== 'Enter') return;
    e.preventDefault();
    fullScreen(full || frontWindow());
  }

  // The surface on the page, then over it at a zoom the reduced copy and the labels.
  function present(id, pixels, width, height, rects, n) {
    if (!windowPresent(id, pixels, width, height, rects, n)) return false;
    const w = windows.get(id);
    if (screenScale(w) !== 1) {
      reduce(w);
      sharpLabels(w, pixels);
    }
    return true;
  }

  // A zoom fires no event of its own: the media query of the present ratio
  // stops matching.
  function watchZoom() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => {
      for (const w of windows.values()) {
        fit(w, false);
        reduce(w);
        sharpLabels(w, null);
        if (!ended) Module._optica_web_expose(w.id);
      }
      watchZoom();
    }, {once: true});
  }

  // The glyphs drawn by the browser on the face colour, which is what the
  // surface holds under the caption inside the clip: the clip's w x h pixels
  // as the canvas has them (R G B A) into out, the caption's corner at x, y
  // from the clip's.
  function captionPaint(text, family, size, bold, colour, face, out, x, y, w, h) {
    const f = font(family, size, bold);
    measure(f, text);
    const g = ctx2d(f);
    if (g.canvas.width < w || g.canvas.height < h) {
      g.canvas.width = Math.max(g.canvas.width, w);
      g.canvas.height = Math.max(g.canvas.height, h);
      g.font = f; // a new size resets the context
    }
    // Only the clip's pixels at the corner are read back: what the glyphs
    // put beyond them stays in the scratch canvas.
    g.fillStyle = css(face);
    g.fillRect(0, 0, w, h);
    captionGlyphs(g, f, text, colour, x, y);
    HEAPU8.set(g.getImageData(0, 0, w, h).data, out);
  }

  // One-character glyphs side by side, each in a block w wide, starting
  // margin + its phase into it: the blocks' pixels as the canvas has them into out.
  function glyphsPaint(chars, phases, family, size, bold, colour, face, out, margin, w, h) {
    const f = font(family, size, bold), n = chars.length;
    measure(f, chars[0]);
    const g = ctx2d(f);
    if (g.canvas.width < n * w || g.canvas.height < h) {
      g.canvas.width = Math.max(g.canvas.width, n * w);
      g.canvas.height = Math.max(g.canvas.height, h);
      g.font = f;
    }
    g.fillStyle = css(face);
    g.fillRect(0, 0, n * w, h);
    for (let i = 0; i < n; ++i) captionGlyphs(g, f, chars[i], colour, i * w + margin + phases[i], 0);
    HEAPU8.set(g.getImageData(0, 0, n * w, h).data, out);
  }

  function post() {
    if (postScheduled || ended) return;
    postScheduled = true;
    setTimeout(() => {
      postScheduled = false;
      if (!ended) Module._optica_web_posted();
    }, 0);
  }

  // The program has ended: nothing answers any more; a reload starts it again.
  function ended_(code) {
    ended = true;
    for (const t of timers.values())
      if (t.handle) (t.single ? clearTimeout : clearInterval)(t.handle);
    timers.clear();
    for (const w of windows.values()) w.el.hidden = true;
    closeMenu();
    pictureNote(null);
    const note = document.getElementById('optica-ended');
    note.hidden = false;
    // The focus on the note: a screen reader says the program has ended.
    note.focus();
    document.documentElement.dataset.ended = String(code);
  }

  // --- The drawing as a picture: Ctrl+C (the window's own key, which the
  // program registers), the drawing's menu, and the note when the browser
  // refuses the clipboard.

  function windowShortcut(id, modifiers, letter, shortcut) {
    windows.get(id).keys.push({modifiers, letter, shortcut});
  }

  // The key that copies the window's picture, if it has one.
  function pictureKey(w) { return w.keys.find((k) => k.modifiers === OpticaTable.Shift.ssCtrl && k.letter === 'C'); }

  // The files saved are named after the experiment.
  const pictureFiles = {Lens: 'optica-lente.png', Elips: 'optica-elipsometro.png'};
  function pictureFile(w) { return pictureFiles[w.el.dataset.name] || 'optica.png'; }

  // The program's picture of window w (its copy key's handler), then what
  // was asked: 'copy' onto the clipboard, 'save' to a file.
  function askPicture(w, what) {
    const key = pictureKey(w);
    if (!key) return;
    w.pictureAsked = what;
    try {
      Module._optica_web_shortcut(w.id, key.shortcut);
    } finally {
      w.pictureAsked = undefined;
    }
  }

  function windowPicture(id, pixels, width, height) {
    const w = windows.get(id);
    const c = document.createElement('canvas');
    c.width = width;
    c.height = height;
    c.getContext('2d').putImageData(
      new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, 4 * width * height), width, height), 0, 0);
    const png = new Promise((done, fail) => c.toBlob((b) => (b ? done(b) : fail(new Error('png'))), 'image/png'));
    if (w.pictureAsked === 'save') {
      png.then((b) => save(b, pictureFile(w)));
      return;
    }
    // Written while the key's event lasts (Safari asks it), the picture
    // itself given when it is made.
    let written;
    try {
      written = navigator.clipboard.write([new ClipboardItem({'image/png': png})]);
    } catch (e) {
      written = Promise.reject(e);
    }
    written.then(() => { pictureNote(null); },
                 () => { pictureNote(w, png); });
  }

  function save(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }

  // One line at the foot of the page: the clipboard was refused, the picture
  // can be saved instead. null hides it.
  function pictureNote(w, png) {
    const note = document.getElementById('optica-note');
    if (!w) {
      note.hidden = true;
      return;
    }
    const link = note.querySelector('a');
    if (link.href) URL.revokeObjectURL(link.href);
    link.removeAttribute('href');
    link.download = pictureFile(w);
    link.textContent = 'Guardar ' + pictureFile(w);
    png.then((b) => { link.href = URL.createObjectURL(b); });
    note.hidden = false;
  }

  // The drawing's menu at a point of the page: copy or save its picture.
  function pictureMenu(w, x, y) {
    const menu = document.getElementById('optica-menu');
    const [copy, keep] = menu.querySelectorAll('[role="menuitem"]');
    keep.textContent = 'Guardar imagen como ' + pictureFile(w);
    menu.hidden = false;
    menu.style.zIndex = String(zTop + 1);
    const r = menu.getBoundingClientRect();
    menu.style.left = Math.max(0, Math.min(x, window.innerWidth - r.width)) + 'px';
    menu.style.top = Math.max(0, Math.min(y, window.innerHeight - r.height)) + 'px';
    menu.window = w;
    copy.focus();
  }

  function menuShown() { return !document.getElementById('optica-menu').hidden; }

  function closeMenu() {
    const menu = document.getElementById('optica-menu');
    if (menu.hidden) return;
    menu.hidden = true;
    const area = menu.window && menu.window.client.querySelector('.optica-area');
    menu.window = null;
    if (area && menu.contains(document.activeElement)) area.focus();
  }

  function setUpMenu() {
    const menu = document.getElementById('optica-menu');
    const items = [...menu.querySelectorAll('[role="menuitem"]')];
    items[0].addEventListener('click', () => { const w = menu.window; closeMenu(); if (w && !ended) askPicture(w, 'copy'); });
    items[1].addEventListener('click', () => { const w = menu.window; closeMenu(); if (w && !ended) askPicture(w, 'save'); });
    menu.addEventListener('keydown', (e) => {
      if (e.key === 'Escape' || rules.isTab(e)) {
        e.preventDefault();
        closeMenu();
      } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
        e.preventDefault();
        items[(items.indexOf(document.activeElement) + 1) % items.length].focus();
      }
      e.stopPropagation();
    });
    document.addEventListener('pointerdown', (e) => { if (!menu.contains(e.target)) closeMenu(); }, true);
    window.addEventListener('blur', closeMenu);
    const note = document.getElementById('optica-note');
    note.querySelector('button').addEventListener('click', () => { note.hidden = true; });
    // Printed: the window in front, whole, on one page (the style sheet's print rules).
    window.addEventListener('beforeprint', markFront);
  }

  // Ctrl (Cmd on Apple's systems) with a letter: the key of the window in
  // front (shown or pressed last, whatever kept the focus), unless the focus
  // is on text selected (the browser copies that).
  const apple = /Mac|iPhone|iPad|iPod/.test(navigator.platform || '');
  function windowKey(e) {
    if (!(e.ctrlKey || (apple && e.metaKey)) || e.altKey || e.shiftKey) return false;
    const letter = /^[a-z]$/i.test(e.key) ? e.key.toUpperCase() : e.code.indexOf('Key') === 0 ? e.code.slice(3) : '';
    const w = topWindow();
    const key = w && w.keys.find((k) => k.modifiers === OpticaTable.Shift.ssCtrl && k.letter === letter);
    if (!key) return false;
    const el = document.activeElement;
    if (el && el.tagName === 'INPUT' && el.selectionStart !== el.selectionEnd) return false;
    if (!(el && el.tagName === 'INPUT') && String(window.getSelection())) return false;
    e.preventDefault();
    if (key === pictureKey(w)) askPicture(w, 'copy');
    else Module._optica_web_shortcut(w.id, key.shortcut);
    return true;
  }

  function errorShown() { return document.getElementById('optica-error').open; }

  // The error box: modal (nothing else takes input while it is open), one at a time.
  // The box takes the focus itself first, so that a screen reader says its
  // title and message once (Orca 43 says nothing of a focus that goes
  // straight to the button of a dialog that has just appeared), and OK a
  // moment later, as the desktop's.
  function error(title, text) {
    if (errorShown() || ended) return;
    const box = document.getElementById('optica-error');
    box.querySelector('[data-part="message"]').textContent = text;
    box.setAttribute('aria-label', title);
    box.dataset.title = title;
    // What was announced before is not said again as the page comes back from under the box.
    silence();
    box.showModal();
    box.focus();
    setTimeout(() => {
      if (errorShown() && document.activeElement === box) box.querySelector('input').focus();
    }, 300);
  }

  // The separator of the browser's first language, asked again only when
  // the user changes the languages (the formatter asks at every readout).
  let separator = 0;
  window.addEventListener('languagechange', () => { separator = 0; });
  function decimalSeparator() {
    if (separator) return separator;
    const lang = (navigator.languages && navigator.languages[0]) || navigator.language || 'es';
    let sep = '.';
    try {
      const part = new Intl.NumberFormat(lang).formatToParts(1.5).find((p) => p.type === 'decimal');
      if (part && part.value.length === 1 && part.value.charCodeAt(0) < 128) sep = part.value;
    } catch (e) {}
    return (separator = sep.charCodeAt(0));
  }

  function icon(picture) {
    const src = OpticaAssets.pictures[picture];
    if (!src) return;
    const link = document.createElement('link');
    link.rel = 'icon';
    link.href = src;
    document.head.append(link);
  }

  // Every announcement of the program goes through the one polite live
  // region; a new one replaces one not yet made.
  let pending = 0;
  function announce(id, text) {
    const live = document.getElementById('optica-live');
    silence();
    pending = setTimeout(() => {
      pending = 0;
      live.textContent = text;
    }, 50);
  }

  function silence() {
    clearTimeout(pending);
    pending = 0;
    document.getElementById('optica-live').textContent = '';
  }

  // Follow the keyboard: what the keys moved or wrote (the keyboard's
  // pointer, the control with the focus, a readout), brought into view when
  // it is off the screen, as at a high zoom. Once a frame, the readouts
  // first and then the pointer or the focus, so those are surely in view.
  let byKeys = false;
  const followed = new Set();
  function follow(el) {
    if (!byKeys || ended) return;
    if (!followed.size) requestAnimationFrame(scrollToFollowed);
    followed.add(el);
  }

  function scrollToFollowed() {
    const all = [...followed];
    followed.clear();
    const keys = (el) => el === document.activeElement || el.classList.contains('optica-key-cursor');
    for (const el of [...all.filter((el) => !keys(el)), ...all.filter(keys)]) intoView(el);
  }

  // The desk never scrolls (it clips): what is off the screen in a window
  // (one dragged down by its title bar) comes back with its window, moved
  // in as little as makes it wholly inside, as it fits at its scale.
  function intoView(el) {
    if (!el.isConnected || el.hidden || el.closest('[hidden]')) return;
    const r = el.getBoundingClientRect();
    if (r.left >= 0 && r.top >= 0 && r.right <= window.innerWidth && r.bottom <= window.innerHeight) return;
    const w = [...windows.values()].find((v) => v.el.contains(el));
    if (w) place(w, ...cornerOf(w));
    else el.scrollIntoView({block: 'nearest', inline: 'nearest'});
  }

  // Alt with a letter: the accelerator of the window that has the focus, or
  // of the front window when the focus is on no window.
  function keyDown(e) {
    if (ended) return;
    if (errorShown()) {
      // Alt with a letter is the program's even then: never the browser's menu.
      if (e.altKey && !e.ctrlKey && !e.metaKey && e.code.indexOf('Key') === 0) e.preventDefault();
      return errorKey(e);
    }
    if (menuShown() || windowKey(e)) return;
    if (rules.isTab(e) && !e.altKey && !e.ctrlKey && !e.metaKey) return tabKey(e);
    if (!e.altKey || e.ctrlKey || e.metaKey || e.code.indexOf('Key') !== 0) return;
    // Alt with a letter is the program's, whatever window is in front: never the browser's menu.
    e.preventDefault();
    const letter = e.code.slice(3);
    const w = frontWindow();
    const hit = w && w.shortcuts.find((s) => s.letter === letter);
    if (hit) Module._optica_web_click(hit.id);
  }

  // The error box as the desktop's: Enter and Space close it whatever in it
  // has the focus (its text, its title, the backdrop), and Tab stays on OK,
  // its one button. Closed here, not by the button's own activation, so
  // that no key of this press reaches what takes the focus back.
  function errorKey(e) {
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    const box = document.getElementById('optica-error');
    const ok = box.querySelector('input');
    if (e.key === 'Enter' || e.key === ' ' || e.code === 'Enter' || e.code === 'NumpadEnter' || e.code === 'Space') {
      e.preventDefault();
      box.close();
    } else if (e.key === 'Tab' || e.code === 'Tab') {
      e.preventDefault();
      ok.focus();
    }
  }

  // The window shown last or pressed last: the desktop's active window.
  function topWindow() {
    const shown = [...windows.values()].filter((v) => !v.el.hidden);
    return shown.sort((a, b) => Number(b.el.style.zIndex) - Number(a.el.style.zIndex))[0];
  }

  function frontWindow() {
    if (active && !active.el.hidden) return active;
    const focused = [...windows.values()].find((v) => !v.el.hidden && v.el.contains(document.activeElement));
    if (focused) return focused;
    return topWindow();
  }

  // Tab goes round the controls of one window by the C++ side's chain, as on the desktop.
  function tabKey(e) {
    const w = frontWindow();
    if (!w) return;
    const at = document.activeElement;
    const from = at && w.client.contains(at) && at.opticaControl ? at.opticaControl : 0;
    const next = controls.get(Module._optica_web_tab(w.id, from, e.shiftKey ? 1 : 0));
    if (!next) return;
    e.preventDefault();
    // An edit box's whole value selected, as Tab leaves it on the desktop:
    // selected before the focus comes, which restores it, so that a screen
    // reader hears the box and then its value, not a selection change first.
    if (next.el.tagName === 'INPUT') next.el.setSelectionRange(0, next.el.value.length);
    next.el.focus();
  }

  function setUp() {
    // The face colour and the keyboard pointer's size, for the page's style.
    const root = document.documentElement.style;
    root.setProperty('--optica-face', css(OpticaTable.Face));
    root.setProperty('--optica-key-cursor', OpticaTable.KeyCursorSize + 'px');
    root.setProperty('--optica-key-centre', (OpticaTable.KeyCursorSize >> 1) + 'px');
    document.addEventListener('keydown', keyDown);
    document.addEventListener('keydown', () => { byKeys = true; }, true);
    document.addEventListener('pointerdown', () => { byKeys = false; }, true);
    document.addEventListener('keydown', fullScreenKey);
    window.addEventListener('resize', fitAll);
    document.addEventListener('fullscreenchange', fullScreenChanged);
    document.addEventListener('webkitfullscreenchange', fullScreenChanged);
    watchZoom();
    const box = document.getElementById('optica-error');
    box.querySelector('input').addEventListener('click', () => box.close());
    setUpMenu();
  }

  // The window of this layout name resized to this client size (the
  // benchmark's way to a large bench; the page offers no handle for it).
  function resize(name, width, height) {
    for (const w of windows.values()) {
      if (w.el.dataset.name === name && !ended) Module._optica_web_resize(w.id, width, height);
    }
  }

  return {text, windowCreate, windowName, windowTitle, windowDescription, windowFont, windowSize,
          windowShow, windowHide, windowDestroy, windowPresent: present, windowShortcut, windowPicture, controlCreate,
          areaCreate, keyCursorCreate, controlRect, controlText, controlName, controlDescription, controlCovered,
          controlToolTip, controlFocusable, keyCursorShow, keyCursorHide, editText, controlFocused,
          controlShortcut, controlDestroy, tabOrder, timerStart, timerStop, captionLayOut, textWidth, captionPaint, glyphsPaint, post,
          ended: ended_, error, decimalSeparator, icon, announce, setUp, resize};
})();

// The fonts are in the page: the first caption is laid out only once they are loaded.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  addRunDependency('optica-fonts');
  OpticaWeb.setUp();
  const loads = OpticaAssets.fonts.map((f) => {
    const face = new FontFace('Liberation Sans', f.data, {weight: f.weight});
    document.fonts.add(face);
    return face.load();
  });
  Promise.all(loads).then(() => removeRunDependency('optica-fonts'),
                          (e) => { console.error('optica: fonts', e); removeRunDependency('optica-fonts'); });
});
