// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The page's rules of input (web/optica-rules.js) on a table of cases, each
// as the desktop's backend maps it (Platform/Qt): the modifier keys of a
// mouse event and of a key, the keys, Tab, the buttons, the pointer's pixel and
// the '&' marks of a caption. With the constants the build made from the
// C++ headers:   node rules_test.mjs OPTICA_TABLE_JS OPTICA_RULES_JS
import fs from 'node:fs';
import vm from 'node:vm';
import { check, finish } from './manifest.mjs';

const [tableFile, rulesFile] = process.argv.slice(2);
const context = vm.createContext({});
vm.runInContext(fs.readFileSync(tableFile, 'utf8') + fs.readFileSync(rulesFile, 'utf8') +
                '\nglobalThis.T = OpticaTable; globalThis.R = OpticaRules;', context);
const {T, R} = context;
const S = T.Shift;
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// The modifiers and buttons of a mouse event: Meta is not among them (the
// desktop's mouse events leave it out); keys have Meta and no buttons.
const e = (mods, buttons = 0) => ({shiftKey: mods.includes('S'), altKey: mods.includes('A'),
                                   ctrlKey: mods.includes('C'), metaKey: mods.includes('M'), buttons});
for (const [mods, buttons, mouse, key] of [
  ['', 0, 0, 0],
  ['S', 0, S.ssShift, S.ssShift],
  ['A', 0, S.ssAlt, S.ssAlt],
  ['C', 0, S.ssCtrl, S.ssCtrl],
  ['M', 0, 0, S.ssMeta],
  ['M', 1, S.ssLeft, S.ssMeta],
  ['SACM', 7, S.ssShift | S.ssAlt | S.ssCtrl | S.ssLeft | S.ssRight | S.ssMiddle, S.ssShift | S.ssAlt | S.ssCtrl | S.ssMeta],
  ['', 2, S.ssRight, 0],
  ['', 4, S.ssMiddle, 0],
  ['S', 8, S.ssShift, S.ssShift], // a mouse's back button held: no button of the program's
]) {
  check(R.mouseShift(e(mods, buttons)) === mouse, `mouse shift ${mods} buttons ${buttons}: ${R.mouseShift(e(mods, buttons))}, want ${mouse}`);
  check(R.keyShift(e(mods, buttons)) === key, `key shift ${mods} buttons ${buttons}: ${R.keyShift(e(mods, buttons))}, want ${key}`);
}

for (const [key, code, want] of [
  ['ArrowLeft', 'ArrowLeft', 'Left'], ['ArrowRight', 'ArrowRight', 'Right'], ['ArrowUp', 'ArrowUp', 'Up'],
  ['ArrowDown', 'ArrowDown', 'Down'], ['Enter', 'Enter', 'Return'], ['Enter', 'NumpadEnter', 'Enter'],
  [' ', 'Space', 'Space'], ['a', 'KeyA', 'Other'], ['Tab', 'Tab', 'Other'], ['Unidentified', 'Tab', 'Other'],
  ['Left', 'ArrowLeft', 'Other']]) {
  check(R.keyOf({key, code}) === T.Key[want], `key ${JSON.stringify(key)} ${code}: ${R.keyOf({key, code})}, want ${want}`);
}

// Tab by its name or its place (WebKitGTK's Shift+Tab has no name; a
// keyboard on a screen may give no place).
for (const [key, code, want] of [['Tab', 'Tab', true], ['Unidentified', 'Tab', true], ['Tab', '', true],
                                 ['Unidentified', 'KeyA', false], ['t', 'KeyT', false]]) {
  check(R.isTab({key, code}) === want, `Tab ${JSON.stringify(key)} ${code}: ${R.isTab({key, code})}, want ${want}`);
}

for (const [button, want] of [[0, 'mbLeft'], [1, 'mbMiddle'], [2, 'mbRight'], [3, null], [4, null], [-1, null]]) {
  const got = R.buttonOf(button);
  check(want === null ? got === undefined : got === T.Button[want], `button ${button}: ${got}, want ${want}`);
}

// The pointer's pixel: to the nearest, halves away from zero, as Qt's
// QPointF::toPoint; on a canvas shown at its size and at half its size.
const box = {left: 10, top: 20, width: 100, height: 50};
const half = {left: 10, top: 20, width: 50, height: 25};
for (const [rect, cx, cy, want] of [
  [box, 10, 20, [0, 0]], [box, 10.4, 20.6, [0, 1]], [box, 10.5, 20.5, [1, 1]], [box, 11.49, 69.5, [1, 50]],
  [box, 9.6, 19.4, [0, -1]], [box, 9.5, 19.5, [-1, -1]], [box, 8.5, 2.5, [-2, -18]], [box, 200.5, 20, [191, 0]],
  [half, 10.2, 20.3, [0, 1]], [half, 10.25, 20.75, [1, 2]], [half, 9.75, 20, [-1, 0]],
  [{left: 0, top: 0, width: 0, height: 0}, 3.5, -3.5, [4, -4]]]) {
  const got = R.surfacePoint(cx, cy, rect, 100, 50).map((v) => v + 0); // -0 is 0 for the program
  check(same(got, want), `pointer at ${cx}, ${cy} on ${rect.width} x ${rect.height}: ${got}, want ${want}`);
}

// Captions: '&&' is one '&' and no accelerator; '&' marks the next
// character (the first marked is the accelerator); a '&' at the end goes.
for (const [text, shown, shortcut, parts] of [
  ['Fin', 'Fin', null, [['Fin', false]]],
  ['&Regresa', 'Regresa', 'R', [['R', true], ['egresa', false]]],
  ['Reset &Datos', 'Reset Datos', 'D', [['Reset ', false], ['D', true], ['atos', false]]],
  ['A && B', 'A & B', null, [['A & B', false]]],
  ['&&&x', '&x', 'X', [['&', false], ['x', true]]],
  ['&&x&', '&x', null, [['&x', false]]],
  ['P&ol&ar', 'Polar', 'O', [['P', false], ['o', true], ['l', false], ['a', true], ['r', false]]],
  ['&', '', null, []], ['', '', null, []], ['&ñu', 'ñu', 'Ñ', [['ñ', true], ['u', false]]]]) {
  const got = R.caption(text);
  check(got.shown === shown && got.shortcut === shortcut && same(got.parts, parts),
        `caption ${JSON.stringify(text)}: ${JSON.stringify(got)}`);
}

// The table is the C++ headers': the kinds and keys the page sends are the layer's.
check(same(Object.keys(T.Kind), ['Button', 'Edit', 'GroupBox', 'Label', 'Shape', 'SpeedButton', 'Timer']) &&
      T.Kind.Label === 0 && T.Key.Other === 7 && T.Face === 0xEFEFEF && T.KeyCursorSize % 2 === 1,
      'the table: ' + JSON.stringify(T));
finish();
