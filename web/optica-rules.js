// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// How the page's events become the layer's terms, each rule once and the
// same as the desktop's (Platform/Qt): pure functions of an event's fields,
// with the constants of OpticaTable (made from the C++ headers). The page's
// script (optica-web.js) uses them; tests/web/rules_test.mjs holds them to a
// table of cases.
'use strict';

var OpticaRules = (function (T) {
  const ss = T.Shift;

  // The modifier keys of a mouse event, as the desktop's: Shift, Alt, Ctrl
  // (Meta is not among them there), and the buttons held. A finger or a pen
  // on the screen presses as the left button does.
  function mouseShift(e) {
    let s = 0;
    if (e.shiftKey) s |= ss.ssShift;
    if (e.altKey) s |= ss.ssAlt;
    if (e.ctrlKey) s |= ss.ssCtrl;
    if (e.buttons & 1) s |= ss.ssLeft;
    if (e.buttons & 2) s |= ss.ssRight;
    if (e.buttons & 4) s |= ss.ssMiddle;
    return s;
  }

  // The modifier keys of a key, as the desktop's: Meta too, no buttons.
  function keyShift(e) {
    let s = 0;
    if (e.shiftKey) s |= ss.ssShift;
    if (e.altKey) s |= ss.ssAlt;
    if (e.ctrlKey) s |= ss.ssCtrl;
    if (e.metaKey) s |= ss.ssMeta;
    return s;
  }

  // The keys the program handles itself; every other is Other.
  function keyOf(e) {
    switch (e.key) {
    case 'ArrowLeft': return T.Key.Left;
    case 'ArrowRight': return T.Key.Right;
    case 'ArrowUp': return T.Key.Up;
    case 'ArrowDown': return T.Key.Down;
    case 'Enter': return e.code === 'NumpadEnter' ? T.Key.Enter : T.Key.Return;
    case ' ': return T.Key.Space;
    default: return T.Key.Other;
    }
  }

  // Tab, by its name or by its place: WebKitGTK names Shift+Tab "Unidentified".
  function isTab(e) {
    return e.key === 'Tab' || e.code === 'Tab';
  }

  // A pointer event's button (0 left, 1 middle, 2 right) as the layer's;
  // undefined for any other (a mouse's back and forward buttons), which the
  // desktop does not hand on either.
  function buttonOf(button) {
    return [T.Button.mbLeft, T.Button.mbMiddle, T.Button.mbRight][button];
  }

  // As the desktop turns a pointer's place into a pixel: to the nearest,
  // halves away from zero (Qt's QPointF::toPoint).
  function nearest(v) {
    return v < 0 ? -Math.round(-v) : Math.round(v);
  }

  // A client point on a surface shown in rect (the canvas's box on the page,
  // scaled when the window is) with width x height pixels, as a pixel of the
  // surface. Multiplied before divided: at a scale of a binary fraction a
  // point half way between two pixels is exactly half way.
  function surfacePoint(clientX, clientY, rect, width, height) {
    const x = clientX - rect.left, y = clientY - rect.top;
    return [nearest(rect.width ? x * width / rect.width : x), nearest(rect.height ? y * height / rect.height : y)];
  }

  // A caption with '&' marks as the desktop shows it: '&&' is one '&', and
  // '&' before another character underlines it (a '&' at the end is
  // dropped). The accelerator is the first underlined character, upper
  // case, or null. parts: [text, underlined] pairs in order.
  function caption(text) {
    const parts = [];
    let plain = '', shortcut = null;
    for (let i = 0; i < text.length; ++i) {
      if (text[i] !== '&') {
        plain += text[i];
        continue;
      }
      if (++i >= text.length) break;
      if (text[i] === '&') {
        plain += '&';
        continue;
      }
      if (plain) parts.push([plain, false]);
      plain = '';
      parts.push([text[i], true]);
      if (shortcut === null) shortcut = text[i].toUpperCase();
    }
    if (plain) parts.push([plain, false]);
    return {parts, shortcut, shown: parts.map((p) => p[0]).join('')};
  }

  return {mouseShift, keyShift, keyOf, isTab, buttonOf, nearest, surfacePoint, caption};
})(OpticaTable);
