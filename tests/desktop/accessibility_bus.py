#!/usr/bin/python3
"""Reads Nidarel through a real accessibility bus, as a screen reader does.

Starts a private session bus, the AT-SPI bus and an X server (Xvfb), starts the program on a
generated breeding, then checks from the accessibility tree that the main window, the menu
panel's entries and the record screen's controls are there under their French names.

    accessibility_bus.py PROGRAM MAKEBREEDING

Exits 77 (skipped) with the reason when the machine lacks Xvfb, dbus-daemon, the AT-SPI bus
launcher or the AT-SPI Python bindings.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIP)


def fail(reason):
    print("FAIL: " + reason)
    sys.exit(1)


def wait_for(what, predicate, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = predicate()
        if found:
            return found
        time.sleep(0.2)
    fail(what)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, makebreeding = sys.argv[1:]
    for tool in ("Xvfb", "dbus-daemon"):
        if not shutil.which(tool):
            skip(tool + " is not installed")
    if not os.access(LAUNCHER, os.X_OK):
        skip(LAUNCHER + " is not installed (at-spi2-core)")
    try:
        import gi
        gi.require_version("Atspi", "2.0")
    except (ImportError, ValueError) as error:
        skip("no AT-SPI bindings for Python (gir1.2-atspi-2.0): %s" % error)

    processes = []
    work = tempfile.TemporaryDirectory(prefix="nidarel-atspi-")

    def stop_all():
        for p in reversed(processes):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()

    try:
        home = os.path.join(work.name, "home")
        breedings = os.path.join(home, "MesElevages")
        os.makedirs(breedings)
        subprocess.run([makebreeding, "--seasons", "1", "--seed", "7",
                        os.path.join(breedings, "Pigeons__Cauchois.sqlite")],
                       check=True, stdout=subprocess.DEVNULL)

        # X server: it tells its display number on a pipe once ready.
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                                 "-nolisten", "tcp"], pass_fds=(write_end,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.append(xvfb)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            display = ":" + pipe.readline().strip()

        # A session bus of our own; the accessibility bus is found through it.
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, text=True)
        processes.append(bus)
        address = bus.stdout.readline().strip()
        env = dict(os.environ, DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=address,
                   XDG_RUNTIME_DIR=work.name, HOME=work.name)
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("WAYLAND_DISPLAY", None)
        os.environ.update(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=address, XDG_RUNTIME_DIR=work.name)
        launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"], env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.append(launcher)

        from gi.repository import Atspi
        Atspi.init()
        desktop = Atspi.get_desktop(0)

        program_env = dict(env, NIDAREL_SPLASH_MS="0", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_QPA_PLATFORM="xcb", NIDAREL_SILENT="1", LANG="fr_FR.UTF-8")
        nidarel = subprocess.Popen([program, "--home", home, "--breeding", "Pigeons/Cauchois"],
                                   env=program_env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   text=True)
        processes.append(nidarel)

        def application():
            if nidarel.poll() is not None:
                fail("the program ended (%s): %s" % (nidarel.returncode, nidarel.stderr.read()))
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app and (app.get_name() or "").lower().startswith("nidarel"):
                    return app
            return None

        def walk(node, depth=0):
            yield node, depth
            if depth > 40:
                return
            for i in range(node.get_child_count()):
                child = node.get_child_at_index(i)
                if child is not None:
                    yield from walk(child, depth + 1)

        def find(root, role, name):
            for node, _ in walk(root):
                if node.get_role_name() == role and (node.get_name() or "").strip() == name:
                    return node
            return None

        def names(root, roles, showing=True):
            """The names of the controls of these roles (only those on screen when showing)."""
            return {(node.get_name() or "").strip() for node, _ in walk(root)
                    if node.get_role_name() in roles
                    and (not showing or node.get_state_set().contains(Atspi.StateType.SHOWING))}

        app = wait_for("the program never appeared on the accessibility bus", application, 30)
        if os.environ.get("NIDAREL_ATSPI_DUMP"):
            for node, depth in walk(app):
                print("  " * depth + "%s %r" % (node.get_role_name(), node.get_name()))
        checks = CHECKS(app, find, names, wait_for)
        for line in checks:
            print(line)
        print("OK")
        return 0
    finally:
        stop_all()
        work.cleanup()


def press(node):
    if node.get_n_actions() < 1:
        fail("%s %r cannot be pressed" % (node.get_role_name(), node.get_name()))
    node.do_action(0)


TOOLBAR = {"Creation", "Fiches Individuelles", "Prophylaxie", "Cahier d'élevage", "Statistiques", "Impressions",
           "Préférences", "Arbre Généalogique"}
MENUS = {"Logiciel", "Utilitaires", "Musique", "Aide"}
CREATION_ENTRIES = {"Nouvelle Fiche", "Nouveau Couple", "Ponte", "Eclosions", "Resultat d'exposition"}
RECORD_BUTTONS = {"NOUVELLE FICHE", "SUPPRIMER", "RECHERCHER", "IMPRIMER", "QUITTER", "CHARGER UNE RECHERCHE"}
RECORD_BOXES = {"N° Bague", "Jour de naissance", "Mois de naissance", "Commentaires"}
RECORD_OPTIONS = {"Male", "Femelle", "?"}


def CHECKS(app, find, names, wait_for):
    title = "Elevage de Pigeons pour la race  Cauchois"
    frame = wait_for("no main window named %r" % title, lambda: find(app, "frame", title), 20)
    yield "main window: %r" % title

    # The opening reminder asks first; it is answered through its button, as a screen reader does.
    alert = find(app, "alert", "Attention !")
    if alert is not None:
        press(wait_for("the reminder has no button Non", lambda: find(alert, "push button", "Non"), 5))
        yield "opening reminder answered: Non"

    def missing(root, roles, expected, showing=True):
        return sorted(expected - names(root, roles, showing))

    # Without a window manager the window keeps its first size: the last toolbar buttons may
    # wait behind the toolbar's arrow, still in the tree.
    lacking = missing(frame, {"push button"}, TOOLBAR, showing=False)
    if lacking:
        fail("toolbar buttons missing: %s" % lacking)
    lacking = missing(frame, {"menu item"}, MENUS, showing=False)
    if lacking:
        fail("menus missing: %s" % lacking)
    yield "toolbar and menus: %d buttons, %d menus" % (len(TOOLBAR), len(MENUS))

    press(find(frame, "push button", "Creation"))
    wait_for("the menu panel never showed the Creation entries %s" % sorted(CREATION_ENTRIES),
             lambda: not missing(frame, {"push button"}, CREATION_ENTRIES), 10)
    yield "menu panel entries: %s" % ", ".join(sorted(CREATION_ENTRIES))

    press(find(frame, "push button", "Fiches Individuelles"))
    wait_for("the record screen's buttons never showed: %s" % missing(frame, {"push button"}, RECORD_BUTTONS),
             lambda: not missing(frame, {"push button"}, RECORD_BUTTONS), 15)
    lacking = missing(frame, {"text"}, RECORD_BOXES)
    if lacking:
        fail("record screen boxes missing: %s (boxes read as %s)" % (lacking, sorted(names(frame, {"text"}))))
    lacking = missing(frame, {"radio button"}, RECORD_OPTIONS)
    if lacking:
        fail("record screen options missing: %s" % lacking)
    position = [n for n in names(frame, {"label"}) if n.startswith("Enregistrement N°")]
    if not position:
        fail("the record screen shows no record position")
    yield "record screen: %s; boxes %s; %s" % (", ".join(sorted(RECORD_BUTTONS)), ", ".join(sorted(RECORD_BOXES)),
                                               position[0])


if __name__ == "__main__":
    sys.exit(main())
