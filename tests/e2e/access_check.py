#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Reads the running program as a screen reader does, through AT-SPI (pyatspi),
# while both experiments are worked with key presses alone (xdotool key, to
# whichever window has the focus). Prints what a screen reader is told.
#   access_check.py   (DISPLAY and the session bus of the program set)
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []
announced = []


def fail(what):
    failures.append(what)
    print("access_check: FAIL: " + what, flush=True)


def pump(seconds=0.0):
    """Runs the main loop, so that AT-SPI events arrive, for a while."""
    ctx = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while ctx.pending():
            ctx.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def keys(*names):
    """One key at a time, reading the events after each as a screen reader would."""
    for name in names:
        subprocess.run(["xdotool", "key", name], check=True)
        pump(0.06)
    pump(0.2)


def on_event(event):
    try:
        src = event.source
        role, name = src.getRoleName(), src.name
    except Exception:
        return
    kind = event.type.split(":")[-1]
    value = src.description if kind == "accessible-description" else ""
    announced.append((kind, role, name, value))


def children(acc):
    for i in range(acc.childCount):
        c = acc.getChildAtIndex(i)
        if c is not None:
            yield c


def walk(acc):
    yield acc
    for c in children(acc):
        yield from walk(c)


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def wait_for(what, find, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.1)
        found = find()
        if found:
            return found
    fail("timed out waiting for " + what)
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app.name == "optica":
            return app
    return None


def frame(app, title):
    for f in children(app):
        if f.getRoleName() == "frame" and f.name == title and showing(f):
            return f
    return None


def active(app, title):
    """The window once it has the keyboard: keys sent before would go elsewhere."""
    f = frame(app, title)
    return f if f is not None and f.getState().contains(pyatspi.STATE_ACTIVE) else None


def named(root, role, name):
    for a in walk(root):
        if a.getRoleName() == role and a.name == name:
            return a
    return None


def extents(acc):
    e = acc.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    return e.x, e.y


def beside(root, caption):
    """The label to the right of the label `caption`, on the same row: a readout."""
    head = named(root, "label", caption)
    if head is None:
        fail("no label %r" % caption)
        return None
    hx, hy = extents(head)
    best = None
    for a in walk(root):
        if a.getRoleName() != "label" or a is head:
            continue
        x, y = extents(a)
        if abs(y - hy) <= 4 and x > hx and (best is None or x < best[0]):
            best = (x, a)
    return best[1] if best else None


def focused(root):
    for a in walk(root):
        if a.getState().contains(pyatspi.STATE_FOCUSED):
            return a
    return None


def expect(what, got, want):
    print("  %-34s %r" % (what, got), flush=True)
    if got != want:
        fail("%s is %r, not %r" % (what, got, want))


def check_names(window):
    """Every object of a window has a Spanish accessible name."""
    for a in walk(window):
        if not a.name.strip():
            fail("a %s in %r has no accessible name" % (a.getRoleName(), window.name))


def show_announcements(title):
    print(title, flush=True)
    for kind, role, name, value in announced:
        if kind == "accessible-name":
            print("  [%s] %r" % (role, name), flush=True)
        elif kind == "accessible-description":
            print("  [%s] %s: %s" % (role, name, value), flush=True)
    announced.clear()


def main():
    pyatspi.Registry.registerEventListener(
        on_event, "object:property-change:accessible-name", "object:property-change:accessible-description"
    )
    app = wait_for("the program on the accessibility bus", application)
    if app is None:
        return
    ppl = wait_for("the launcher", lambda: frame(app, "Simulación de experimentos    ZOLT  1999"))
    if ppl is None:
        return
    wait_for("the launcher to have the keyboard", lambda: active(app, ppl.name))
    print("launcher:", flush=True)
    for role, name in [("push button", "Banco de lente delgada"), ("push button", "Elipsómetro"), ("push button", "Fin")]:
        a = named(ppl, role, name)
        expect("%s %r" % (role, name), a is not None, True)
    check_names(ppl)

    # The lens bench, with the keyboard alone.
    keys("alt+l")
    lens = wait_for("the lens window", lambda: active(app, "Lens"))
    if lens is None:
        return
    check_names(lens)
    bench = named(lens, "canvas", "Banco óptico")
    expect("bench before any press", bench.description if bench else None,
           "Banco óptico vacío, todavía no se ha definido el foco.")
    f = focused(lens)
    expect("first focus", (f.getRoleName(), f.name) if f else None, ("push button", "Regresa"))
    keys("Tab", "Tab")
    f = focused(lens)
    expect("focus after two Tabs", (f.getRoleName(), f.name) if f else None, ("canvas", "Banco óptico"))
    announced.clear()
    # Focus 100 pixels right of the lens, then the object tip 200 left of it, 40 above the axis.
    keys(*["shift+Right"] * 10, "Return")
    keys(*["shift+Left"] * 30, *["shift+Up"] * 4)
    print("lens bench after the keys:", flush=True)
    expect("btFoco", named(lens, "label", "Dist. Focal =100") is not None, True)
    for caption, want in [("Posicion objeto", "200"), ("Posicion imagen", "  200.00"),
                          ("Altura objeto", "40"), ("Altura imagen", "  -40.00")]:
        r = beside(lens, caption)
        expect(caption, r.name if r else None, want)
        if r is not None:
            t = r.queryText()
            expect(caption + " (text)", t.getText(0, t.characterCount), want)
    want_bench = ("Lente convergente, distancia focal 100 píxeles. Objeto a 200 píxeles a la izquierda de la "
                  "lente, altura 40 píxeles. Imagen real, con rayos rojos, invertida y del mismo tamaño, a 200.00 "
                  "píxeles a la derecha de la lente, altura -40.00 píxeles. Aumento -1.00. Punta del objeto a 200 "
                  "píxeles a la izquierda de la lente y 40 píxeles por encima del eje.")
    expect("bench description", bench.description, want_bench)
    show_announcements("a screen reader is told, for the lens run:")

    # Back to the launcher (Alt+R hides the lens window), then the ellipsometer.
    keys("alt+r")
    wait_for("the lens window to hide", lambda: frame(app, "Lens") is None)
    wait_for("the launcher to have the keyboard", lambda: active(app, ppl.name))
    keys("alt+e")
    elips = wait_for("the ellipsometer", lambda: active(app, "Simulación de Elipsómetro     ZOLT Ver. 2002"))
    if elips is None:
        return
    check_names(elips)
    f = focused(elips)
    expect("first focus", (f.getRoleName(), f.name) if f else None, ("text", "Ex"))
    announced.clear()
    # A quarter-wave plate at 45 degrees on light polarized along x.
    keys("ctrl+a", "1", "Tab", "ctrl+a", "0", "Tab", "ctrl+a", "0", "Tab", "Tab", "ctrl+a", "4", "5",
         "Tab", "ctrl+a", "9", "0", "Tab", "Tab")
    f = focused(elips)
    expect("focus before the run", (f.getRoleName(), f.name) if f else None, ("push button", "Solo Retardador"))
    keys("space")
    salida = named(elips, "panel", "Stokes salida")
    s3 = beside(salida, "S3") if salida else None
    wait_for("etS3s", lambda: s3 is not None and s3.name == "    1.00", 5)
    print("ellipsometer after the keys:", flush=True)
    expect("etS3s", s3.name if s3 else None, "    1.00")
    for caption, want in [("S0", "    1.00"), ("S1", "    0.00"), ("S2", "    0.00")]:
        r = beside(salida, caption)
        expect("Stokes salida " + caption, r.name if r else None, want)
    panel_in = named(elips, "canvas", "Panel del campo incidente")
    panel_out = named(elips, "canvas", "Panel del campo resultante")
    trace = named(elips, "canvas", "Traza del analizador rotante")
    expect("input panel", panel_in.description,
           "Campo incidente, luz polarizada lineal a 0.00 grados del eje x, intensidad 1.00. El panel dibuja el eje "
           "y hacia abajo, y en él se ve una recta horizontal.")
    expect("output panel", panel_out.description,
           "Campo resultante, luz polarizada circular a derechas, intensidad 1.00. A derechas quiere decir en sentido "
           "horario para quien mira hacia la fuente con el eje y hacia arriba. El panel dibuja el eje y hacia abajo, "
           "y en él se ve un círculo que gira en sentido antihorario.")
    print("  %-34s %r" % ("trace", trace.description), flush=True)
    if not trace.description.startswith("Analizador rotante. La traza muestra frente al tiempo"):
        fail("the trace description does not say what it plots")
    show_announcements("a screen reader is told, for the ellipsometer run:")

    # Roles of the kinds of control.
    for role, name in [("text", "Retardo"), ("panel", "Placa retardadora"), ("push button", "Polarizador y Retardador"),
                       ("label", "Analizador rotante")]:
        expect("%s %r" % (role, name), named(elips, role, name) is not None, True)

    # A retardation that is not a number: the error box is read as an alert.
    keys("shift+Tab", "shift+Tab", "ctrl+a", "a", "b", "c", "Tab", "Tab", "space")

    def alert():
        for a in walk(app):
            if a.getRoleName() == "alert" and showing(a):
                return a
        return None

    box = wait_for("the error box", alert, 5)
    if box is not None:
        texts = [a.name for a in walk(box) if a.getRoleName() == "label"]
        print("  %-34s %r %r" % ("alert", box.name, texts), flush=True)
        if "'abc' is not a valid floating point value." not in texts:
            fail("the alert does not read the error")
        keys("Return")
        wait_for("the error box to close", lambda: alert() is None, 5)
        wait_for("the ellipsometer to have the keyboard back", lambda: active(app, elips.name))
    keys("alt+r")
    wait_for("the ellipsometer to hide", lambda: frame(app, "Simulación de Elipsómetro     ZOLT Ver. 2002") is None)
    wait_for("the launcher to have the keyboard", lambda: active(app, ppl.name))
    keys("alt+f")


if __name__ == "__main__":
    main()
    if failures:
        sys.exit(1)
    print("access_check: passed", flush=True)
