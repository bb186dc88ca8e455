#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Works the program with key presses alone (xdotool key, to whichever window
# has the focus) and checks, step by step, what Orca spoke: the lines
# "language<TAB>text" that speech-dispatcher's output module wrote.
#   orca_check.py wait-orca SPEECH_FILE TIMES
#   orca_check.py spanish|english SPEECH_FILE
#   orca_check.py log-spanish|log-english ORCA_DEBUG_FILE
import re
import subprocess
import sys
import time

failures = []
START = re.compile(r"Lector de pantalla activado\.|Screen reader on\.")


def fail(what):
    failures.append(what)
    print("orca_check: FAIL: " + what, flush=True)


class Speech:
    def __init__(self, path):
        self.path = path
        # From Orca's first words on: the walk before on the same file is done.
        got = self.lines()
        starts = [i for i, (_, text) in enumerate(got) if START.match(text)]
        self.seen = starts[-1] + 1 if starts else len(got)

    def lines(self):
        with open(self.path, encoding="utf-8", errors="replace") as f:
            return [line.rstrip("\n").split("\t", 1) for line in f if "\t" in line]

    def new(self):
        """What was spoken since the last call, as (language, text)."""
        got = self.lines()
        fresh, self.seen = got[self.seen:], len(got)
        return fresh


def norm(text):
    return " ".join(text.split())


def echo(text):
    # Orca echoes each key by its name followed by a blank ("tab ", "intro "):
    # what the keys themselves say, not what the program says.
    return text.endswith(" ")


def matches(want, got):
    return bool(want.fullmatch(got)) if isinstance(want, re.Pattern) else want == got


def listen(speech, count, timeout=30.0, quiet=1.2):
    """Utterances (less key echoes) until `count` have come and then none for
    `quiet` seconds, or until `timeout`."""
    heard = []
    end = time.monotonic() + timeout
    last = time.monotonic()
    while time.monotonic() < end:
        fresh = speech.new()
        if fresh:
            last = time.monotonic()
            heard += [(lang, norm(text)) for lang, text in fresh if not echo(text)]
        elif len(heard) >= count and time.monotonic() - last >= quiet:
            break
        time.sleep(0.1)
    return heard


def press(keys, gap):
    for k in keys:
        subprocess.run(["xdotool", "key", k], check=True)
        time.sleep(gap)


class Walk:
    def __init__(self, speech, language):
        self.speech = speech
        self.language = language

    def show(self, name, heard):
        print("%s:" % name, flush=True)
        for lang, text in heard:
            print("    [%s] %s" % (lang, text), flush=True)

    def listen(self, count, quiet=1.2):
        return listen(self.speech, count, quiet=quiet)

    def check_language(self, name, heard):
        for lang, text in heard:
            if self.language and not lang.startswith(self.language):
                fail("%s: %r spoken in %r, not %r" % (name, text, lang, self.language))

    def step(self, name, keys, want, gap=0.6):
        """Keys, then exactly the utterances `want`, in that order."""
        press(keys, gap)
        heard = self.listen(len(want))
        self.show(name, heard)
        self.check_language(name, heard)
        texts = [t for _, t in heard]
        if len(texts) != len(want) or not all(matches(w, t) for w, t in zip(want, texts)):
            fail("%s: heard %r, wanted %r" % (name, texts, [getattr(w, "pattern", w) for w in want]))
        return texts

    def burst(self, name, keys, each, last, gap=0.05):
        """A run of keys: at most one utterance per key, each like `each`, and
        the last one, said once the keys stop, is `last`."""
        press(keys, gap)
        heard = self.listen(1, quiet=2.0)
        self.show(name, heard)
        self.check_language(name, heard)
        texts = [t for _, t in heard]
        if not texts or texts[-1] != last:
            fail("%s: the last utterance is %r, not %r" % (name, texts[-1] if texts else None, last))
        if len(texts) > len(keys):
            fail("%s: %d utterances for %d keys" % (name, len(texts), len(keys)))
        for t in texts:
            if not matches(each, t):
                fail("%s: %r is not like %r" % (name, t, each.pattern))


ELIPS = "Simulación de Elipsómetro ZOLT Ver. 2002"
LAUNCHER = "Simulación de experimentos ZOLT 1999"
KEYS = "Alt L abre el banco de lente delgada y Alt E el elipsómetro."


# The panels and the trace after a run of "Polarizador y Retardador" on the first values, as each takes the focus.
INCIDENT = ["Panel del campo incidente lienzo.",
            "Campo incidente, luz polarizada lineal a 45,00 grados del eje x, intensidad 2,00. El panel dibuja el "
            "eje y hacia abajo, y en él se ve una recta que baja hacia la derecha."]
OUTGOING = ["Panel del campo resultante lienzo.",
            "Campo resultante, luz polarizada circular a derechas, intensidad 2,00. A derechas quiere decir en "
            "sentido horario para quien mira hacia la fuente con el eje y hacia arriba. El panel dibuja el eje y "
            "hacia abajo, y en él se ve un círculo que gira en sentido antihorario."]
TRACE = ["Traza del analizador rotante lienzo.",
         re.compile(r"Analizador rotante\. La traza muestra frente al tiempo el módulo del campo resultante, .*"
                    r"(Va por la columna [0-9]+ de 592|Ya está completa, con 592 columnas)\.")]


# The edit boxes as Tab reaches each (after Ex, which takes the focus with the window): the group box
# entered, the box's name, its value (selected, as Tab leaves it) and its description.
BOXES = [([], "Ey", "1", "amplitud del campo incidente en y."),
         ([], "Fase", "0", "fase de la componente y respecto de la x, en grados."),
         (["Polarizador panel."], "Angulo respecto a eje X", "45", "en grados."),
         (["Placa retardadora panel."], "Angulo", "90", "eje rápido de la placa retardadora, en grados desde el eje x."),
         ([], "Retardo", "90", "retardo de la placa, en grados.")]
BUTTONS = ["Solo Polarizador", "Solo Retardador", "Regresa", "Polarizador y Retardador"]
POINTER = re.compile(r"Cursor del teclado en el eje, a [0-9]+ píxeles a la derecha de la lente\. Un foco aquí "
                     r"da una lente convergente\.")
POINTER_100 = ("Cursor del teclado en el eje, a 100 píxeles a la derecha de la lente. Un foco aquí da una lente "
               "convergente.")
IMAGE = re.compile(r"Objeto .*\. Lente convergente, distancia focal 100 píxeles\.")
IMAGE_LAST = ("Objeto a 200 píxeles a la izquierda de la lente, altura 40 píxeles. Imagen real, con rayos rojos, "
              "invertida y del mismo tamaño, a 200,00 píxeles a la derecha de la lente, altura menos 40,00 píxeles. "
              "Aumento menos 1,00. Lente convergente, distancia focal 100 píxeles.")
STOKES = ("Stokes de salida S0 2,00 S1 0,00 S2 0,00 S3 2,00 y campo resultante Ex 1,00 Ey 1,00 "
          "fase 90,00 grados")


def walk(w, said):
    """The walk of both experiments by keys, on the desktop and on the page: the same keys, step by step,
    each with exactly what Orca says there. `said` gives what differs: Orca's words for a window ("marco"
    on the desktop), an edit box ("texto" and its value apart on the desktop, "entrada" on the page), the
    bench's description, and the steps whose utterances vary from run to run ("loads", "drawn": a
    function that checks them in order, the last one last, among others)."""
    said.get("loads", w.step)("the launcher", [], said["launcher"])
    w.step("Alt+E opens the ellipsometer", ["alt+e"], said["elips"])
    for panel, name, value, described in BOXES:
        w.step("Tab", ["Tab"], panel + said["box"](name, value) + [described])
    for button in BUTTONS:
        w.step("Tab", ["Tab"], [button + " botón de pulsación."])
    # The results without any review command, in one sentence.
    w.step("Space runs Polarizador y Retardador", ["space"], [said["stokes"]])
    # The panels and the trace after the buttons, described with the focus.
    w.step("Tab to the incident panel", ["Tab"], INCIDENT)
    w.step("Tab to the outgoing panel", ["Tab"], OUTGOING)
    said.get("drawn", w.step)("Tab to the trace", ["Tab"], TRACE)
    w.step("Alt+R back to the launcher", ["alt+r"], said["back"])
    w.step("Alt+L opens the lens bench", ["alt+l"],
           [said["lens"], re.compile(r"Con el teclado, Tab lleva al banco óptico\..*"), "Regresa botón de pulsación."])
    w.step("Tab", ["Tab"], ["Reset Datos botón de pulsación."])
    w.step("Tab to the bench", ["Tab"], ["Banco óptico lienzo.", said["bench"]])
    w.burst("Shift+Right ten times", ["shift+Right"] * 10, POINTER, POINTER_100)
    w.step("Return sets the focus", ["Return"], ["Lente convergente, distancia focal 100 píxeles. Sin objeto todavía."])
    w.burst("the object tip dragged by keys", ["shift+Left"] * 30 + ["shift+Up"] * 4, IMAGE, IMAGE_LAST)


def spanish(speech):
    w = Walk(speech, "es")
    walk(w, {"launcher": [LAUNCHER + " marco.", KEYS, "Fin botón de pulsación."],
             "elips": [ELIPS + " marco.", "Campo incidente panel.", "Ex texto.", "1.", "amplitud del campo incidente en x."],
             "box": lambda name, value: [name + " texto.", value + " seleccionado."],
             "stokes": STOKES + ".",
             "back": [LAUNCHER + " marco.", KEYS, "Fin botón de pulsación."], "lens": "Lens marco.",
             "bench": "Banco óptico vacío, todavía no se ha definido el foco. Cursor del teclado en el eje, sobre el "
                      "plano de la lente."})
    # Orca's flat review, line by line from the top: the hints under the
    # drawing are gone ("Foco (-)", "Foco (+)", the shapes' "Indicación").
    press(["KP_Home"] * 6, 0.6)
    listen(speech, 0)
    press(["KP_Prior"] * 6, 0.6)
    heard = listen(speech, 1)
    w.show("flat review, line by line", heard)
    lines = [t for _, t in heard]
    if not any("Dist. Focal" in t for t in lines):
        fail("flat review did not reach the readouts: %r" % lines)
    for t in lines:
        if re.search(r"\bFoco\b|Indicación", t):
            fail("flat review reads a covered hint: %r" % t)
    w.step("Alt+R back to the launcher", ["alt+r"], [LAUNCHER + " marco.", KEYS, "Fin botón de pulsación."])
    press(["alt+f"], 0.1)


def english(speech):
    # Orca speaks its own words in English; the program's texts stay Spanish and
    # its numbers follow the desktop (a decimal point).
    w = Walk(speech, None)
    w.step("the launcher", [], [LAUNCHER + " frame.", KEYS, "Fin push button."])
    w.step("Alt+E opens the ellipsometer", ["alt+e"],
           [ELIPS + " frame.", "Campo incidente panel.", "Ex text.", "1.", "amplitud del campo incidente en x."])
    w.step("Shift+Tab to the trace", ["shift+Tab"],
           ["Traza del analizador rotante canvas.", re.compile(r"Analizador rotante\b.*")])
    press(["shift+Tab"] * 2, 0.6)
    listen(speech, 4)
    w.step("Shift+Tab to Polarizador y Retardador", ["shift+Tab"], ["Polarizador y Retardador push button."])
    # English speech-dispatcher spaces out the point: "2 .00".
    w.step("Space runs it", ["space"],
           [re.compile(r"Stokes de salida S0 2 ?\.00 S1 0 ?\.00 S2 0 ?\.00 S3 2 ?\.00 y campo resultante "
                       r"Ex 1 ?\.00 Ey 1 ?\.00 fase 90 ?\.00 grados\.")])
    w.step("Alt+R back to the launcher", ["alt+r"], [LAUNCHER + " frame.", KEYS, "Fin push button."])
    press(["alt+f"], 0.1)


# Orca's own words on the page, left out of the steps' utterances: as it changes between browse mode and
# focus mode, and the landmark and the window it says as the focus comes into them (or not, when the
# element that had the focus was gone before Orca read the new one).
ORCA_OWN = {"Modo foco", "Modo navegación", "contenido principal optica", ELIPS + " diálogo"}


class PageWalk(Walk):
    def listen(self, count, quiet=1.2):
        return [(lang, t) for lang, t in listen(self.speech, count, quiet=quiet) if t not in ORCA_OWN]

    def has(self, name, keys, want, gap=0.6, last=True):
        """Keys, then the utterances `want` among those said, in that order, and (`last`) the last of them last."""
        press(keys, gap)
        heard = self.listen(len(want), quiet=2.0)
        self.show(name, heard)
        self.check_language(name, heard)
        texts = [t for _, t in heard]
        rest = iter(texts)
        for w in want:
            if not any(matches(w, t) for t in rest):
                fail("%s: %r not heard in order in %r" % (name, getattr(w, "pattern", w), texts))
                break
        if last and texts and want and not matches(want[-1], texts[-1]):
            fail("%s: %r said after %r" % (name, texts[-1], getattr(want[-1], "pattern", want[-1])))
        return texts


def page(speech, kind=PageWalk):
    """The desktop walk's keys on the page in Chromium, then the plain arrows, an error and the end."""
    w = kind(speech, "es")
    # A window that takes the focus is read with its title and its text (placeholders and readouts): not the
    # desktop's words ("marco"), so only its title is checked. A dialog's role is not said.
    window = lambda title: re.compile(re.escape(title) + " .*")
    launcher = [LAUNCHER + ".", KEYS, "Fin botón de pulsación."]
    walk(w, {
        # As the page loads Orca reads it (its own "Cargando", the landmarks, the launcher's text), more or
        # less of it, before or after the launcher's button takes the focus, as the page is ready sooner or
        # later: the end of the loading and the button, in that order.
        "loads": lambda name, keys, want: w.has(name, keys, want, last=False), "launcher": ["Fin de la carga de optica.", "Fin botón de pulsación."],
        "elips": [window(ELIPS), "Campo incidente panel.", "Ex entrada 1.", "amplitud del campo incidente en x."],
        "box": lambda name, value: [name + " entrada " + value + " seleccionado."],
        # The live region's text, which has no full stop.
        "stokes": STOKES,
        # The trace's description changes as it is drawn: one taken a frame before the focus may be said again.
        "drawn": w.has,
        "back": launcher, "lens": window("Lens"),
        # The description as the bench took the focus; the pointer's place comes with the first key.
        "bench": "Banco óptico vacío, todavía no se ha definido el foco."})
    # The plain arrows reach the bench in browse mode: there and back, the tip where it was.
    w.step("Right and Left three times each", ["Right"] * 3 + ["Left"] * 3,
           ["Punta del objeto a 200 píxeles a la izquierda de la lente y 40 píxeles por encima del eje."], gap=0.05)
    w.step("Alt+R back to the launcher", ["alt+r"], launcher)

    # An error: the message once, the focus back where it was, nothing said before said again.
    # The ellipsometer as it was left: the focus back on the trace (still, its run stopped by "Regresa").
    w.step("Alt+E, the ellipsometer as it was left", ["alt+e"],
           [window(ELIPS), "Traza del analizador rotante lienzo.", re.compile(r"Analizador rotante\. .*")])
    w.step("Tab x4", ["Tab"] * 4, ["Campo incidente panel.", "Ex entrada 1 seleccionado.",
                                   "amplitud del campo incidente en x."] +
           [t for panel, name, value, described in BOXES[:3] for t in panel + [name + " entrada " + value +
                                                                               " seleccionado.", described]])
    press(["a", "b", "c"], 0.2)
    w.listen(0)
    w.step("Tab x3 to Solo Polarizador", ["Tab"] * 3,
           ["Placa retardadora panel.", "Angulo entrada 90 seleccionado.",
            "eje rápido de la placa retardadora, en grados desde el eje x.", "Retardo entrada 90 seleccionado.",
            "retardo de la placa, en grados.", "Solo Polarizador botón de pulsación."])
    # The box takes the focus (its message said), then OK. (Orca leaves out the opening quote.)
    w.step("Space: the error box", ["space"], ["abc' is not a valid floating point value.", "OK botón de pulsación."])
    # The focus back on the button, in its window; the last results not said again.
    w.step("Escape closes it", ["Escape"], ["Solo Polarizador botón de pulsación."])
    # Alt with a letter the ellipsometer does not use: nothing, not the browser's menu.
    w.step("Alt+F with the ellipsometer in front", ["alt+f"], [])
    w.step("Alt+R back to the launcher", ["alt+r"], launcher)
    w.step("Alt+F ends the program", ["alt+f"], ["optica ha terminado. Vuelva a cargar la página para empezar de nuevo."])


class Unchecked(PageWalk):
    """Keys, and what was said after each shown, unchecked."""

    def step(self, name, keys, want, gap=0.6):
        press(keys, 0.05 if len(keys) > 3 else gap)
        self.show(name, self.listen(1, quiet=2.0))

    has = step

    def burst(self, name, keys, each, last, gap=0.05):
        self.step(name, keys, None, gap)


def explore(speech):
    """The page walk's keys, with what was said after each, unchecked."""
    page(speech, Unchecked)


def wait_orca(path, starts):
    """Until Orca has started `starts` times on this file (its first words)."""
    end = time.monotonic() + 60
    while time.monotonic() < end:
        with open(path, encoding="utf-8", errors="replace") as f:
            if len(START.findall(f.read())) >= starts:
                time.sleep(1.0)
                return
        time.sleep(0.2)
    fail("Orca said nothing in 60 s")


def orca_log(path, part):
    with open(path, encoding="utf-8", errors="replace") as f:
        log = f.read()
    bad = [line for line in log.splitlines() if "bad content" in line]
    for line in bad:
        fail("Orca's log: " + line.strip())
    # The edit boxes say their texts are Spanish; Orca 43 logs the language it
    # was asked for but keeps the voice of the desktop.
    asked = re.findall(r"voice requested with language='(\w*)'", log)
    print("orca_check: %s: Orca asked for language 'es' %d times" % (part, asked.count("es")), flush=True)
    if "es" not in asked:
        fail("no text of the program reached Orca as Spanish")


def main():
    what, path = sys.argv[1], sys.argv[2]
    if what == "wait-orca":
        wait_orca(path, int(sys.argv[3]))
    elif what.startswith("log-"):
        orca_log(path, what[4:])
    else:
        speech = Speech(path)
        {"spanish": spanish, "english": english, "page": page, "explore": explore}[what](speech)
        # Nothing more said as the program ends.
        time.sleep(1.0)
        for lang, text in speech.new():
            if not echo(text):
                print("    after the walk: [%s] %s" % (lang, text), flush=True)


if __name__ == "__main__":
    main()
    if failures:
        sys.exit(1)
    print("orca_check: %s passed" % sys.argv[1], flush=True)
