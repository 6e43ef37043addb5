#!/usr/bin/env python3
"""Checks the include lines of the tree against the layers of docs/ARCHITECTURE.md.

    check_layering.py SOURCE_DIR            check; exit 1 on a broken rule
    check_layering.py SOURCE_DIR --matrix   print the include matrix of game/ folders (Markdown)
    check_layering.py --self-test           each rule, broken once in a scratch tree, fails

Rules:
  - engine/ includes nothing from game/ or app/;
  - the headers of engine/scene and engine/input include only engine/core,
    engine/scene and engine/input (the runtime includes them, not the reverse);
  - game/ includes nothing from app/;
  - nothing in engine/ or game/ includes SDL or OpenGL (app/window and app/web do);
  - only app/, tests, bench and fuzz include game/scenes (game/scenes may include itself);
  - game/persistence includes neither game/board nor game/goals;
  - an include from one game/ folder into another is one of ALLOWED_GAME_EDGES below.

The edge list is the game's folder graph as it stands. A new edge fails until
it is added here on purpose; an edge that is gone is reported, so the list can
be trimmed with it.
"""
import os
import re
import sys

# (from, to): game/<from> includes a header of game/<to>. Keep in step with the
# matrix in docs/ARCHITECTURE.md (--matrix prints it).
ALLOWED_GAME_EDGES = {
    ("board", "core"), ("board", "goals"), ("board", "persistence"), ("board", "services"),
    ("board", "ui"),
    ("camera", "board"), ("camera", "core"), ("camera", "persistence"), ("camera", "ui"),
    ("core", "board"), ("core", "camera"), ("core", "goals"), ("core", "levels"),
    ("core", "persistence"), ("core", "services"),
    ("devtools", "core"), ("devtools", "levels"), ("devtools", "persistence"),
    ("goals", "board"), ("goals", "core"), ("goals", "levels"), ("goals", "persistence"),
    ("goals", "services"), ("goals", "ui"),
    ("levels", "camera"), ("levels", "core"), ("levels", "persistence"), ("levels", "services"),
    ("persistence", "camera"),
    ("scenes", "board"), ("scenes", "camera"), ("scenes", "core"), ("scenes", "devtools"),
    ("scenes", "goals"), ("scenes", "levels"), ("scenes", "persistence"), ("scenes", "services"),
    ("scenes", "ui"),
    ("services", "goals"), ("services", "levels"), ("services", "persistence"),
    ("ui", "board"), ("ui", "camera"), ("ui", "core"), ("ui", "goals"), ("ui", "levels"),
    ("ui", "persistence"), ("ui", "services"),
}

ENGINE_LEAVES = ("scene", "input")  # engine folders whose headers the runtime's header includes
SCANNED = ("engine", "game", "app", "tests", "bench", "fuzz")
SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
WINDOW_SYSTEM = re.compile(r"^(SDL2?/|SDL[._]|GL/|GLES\d?/|EGL/|imgui|emscripten)")
LIST_AT = "ALLOWED_GAME_EDGES in tests/layering/check_layering.py"


def sources(root):
    for top in SCANNED:
        for d, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(x for x in dirs if x not in ("corpus", "fixtures", "node_modules"))
            for f in sorted(files):
                if f.endswith(SUFFIXES):
                    yield os.path.relpath(os.path.join(d, f), root)


def resolve(root, src, name):
    """The tree path of a quoted include, or None for one outside the tree."""
    for base in (os.path.dirname(src), "", "game"):
        p = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(root, p)):
            return p
    return None


def includes(root, src):
    with open(os.path.join(root, src), encoding="utf-8", errors="replace") as f:
        for n, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield n, m.group(1), m.group(2)


def folder(path):
    """('game', 'board') for game/board/X.h, ('engine', 'core') for engine/core/x.h …"""
    parts = path.split(os.sep)
    return parts[0], (parts[1] if len(parts) > 2 else "")


def game_edges(root):
    """{(from, to): [(file, line, target)]} for includes between game/ folders."""
    edges = {}
    for src in sources(root):
        top, sub = folder(src)
        if top != "game":
            continue
        for n, kind, name in includes(root, src):
            if kind != '"':
                continue
            target = resolve(root, src, name)
            if not target:
                continue
            ttop, tsub = folder(target)
            if ttop == "game" and tsub != sub:
                edges.setdefault((sub, tsub), []).append((src, n, target))
    return edges


def check(root):
    faults = []
    for src in sources(root):
        top, sub = folder(src)
        for n, kind, name in includes(root, src):
            where = f"{src}:{n}"
            if kind == "<":
                if top in ("engine", "game") and WINDOW_SYSTEM.match(name):
                    faults.append(f"{where}: includes <{name}>: only app/window and app/web touch the window system")
                continue
            target = resolve(root, src, name)
            if not target:
                continue
            ttop, tsub = folder(target)
            if top == "engine" and ttop in ("game", "app"):
                faults.append(f"{where}: includes {target}: edge engine -> {ttop}; the engine knows nothing of the game or the app")
            elif (top == "engine" and sub in ENGINE_LEAVES and src.endswith((".h", ".hpp")) and ttop == "engine"
                  and tsub not in ENGINE_LEAVES + ("core",)):
                faults.append(f"{where}: includes {target}: edge engine/{sub} header -> engine/{tsub}; "
                              "objects and input know nothing of the runtime in their headers (engine/loop/runtime.h includes them)")
            elif top == "game" and ttop == "app":
                faults.append(f"{where}: includes {target}: edge game -> app; the game never includes the front ends")
            elif ttop == "game" and tsub == "scenes" and top in ("engine", "game") and sub != "scenes":
                faults.append(f"{where}: includes {target}: edge {top}/{sub} -> game/scenes; only app/ and tests put the scenes together")
            elif top == "game" and sub == "persistence" and ttop == "game" and tsub in ("board", "goals"):
                faults.append(f"{where}: includes {target}: edge persistence -> {tsub}; each subsystem owns its snapshot writer, persistence includes neither board nor goals")
    edges = game_edges(root)
    faulted = {f.split(": ", 1)[0] for f in faults}  # one fault per include line
    for (a, b), uses in sorted(edges.items()):
        if (a, b) in ALLOWED_GAME_EDGES:
            continue
        for src, n, target in uses:
            if f"{src}:{n}" in faulted:
                continue
            faults.append(f"{src}:{n}: includes {target}: new edge game/{a} -> game/{b}, not in {LIST_AT}; "
                          "add it there (and to the matrix in docs/ARCHITECTURE.md) if it is meant")
    return faults, edges


def matrix(edges):
    names = sorted({a for a, _ in edges} | {b for _, b in edges})
    rows = ["| from \\ to | " + " | ".join(names) + " |", "|---|" + "---|" * len(names)]
    for a in names:
        cells = [("" if a == b else str(len(edges.get((a, b), [])) or "")) for b in names]
        rows.append(f"| **{a}** | " + " | ".join(cells) + " |")
    return "\n".join(rows)


# (file written into a scratch tree, its include line, what the fault must name)
SELF_TEST_CASES = [
    ("engine/core/x.cpp", '#include "game/board/GridManager.h"', "edge engine -> game"),
    ("engine/core/x.cpp", '#include "app/run.h"', "edge engine -> app"),
    ("engine/scene/x.h", '#include "engine/loop/runtime.h"', "edge engine/scene header -> engine/loop"),
    ("game/board/X.cpp", '#include "app/run.h"', "edge game -> app"),
    ("game/board/X.cpp", "#include <SDL2/SDL.h>", "window system"),
    ("game/ui/X.cpp", '#include "scenes/GameScene.h"', "edge game/ui -> game/scenes"),
    ("game/persistence/X.cpp", '#include "board/GridManager.h"', "edge persistence -> board"),
    ("game/persistence/X.cpp", '#include "goals/TargetManager.h"', "edge persistence -> goals"),
    ("game/levels/X.cpp", '#include "board/GridManager.h"', "new edge game/levels -> game/board, not in " + LIST_AT),
]


def self_test():
    import tempfile

    failed = 0
    for path, line, expected in SELF_TEST_CASES:
        with tempfile.TemporaryDirectory(prefix="coinstack-layering-") as root:
            for header in ("game/board/GridManager.h", "game/goals/TargetManager.h", "game/scenes/GameScene.h",
                           "app/run.h", "engine/loop/runtime.h"):
                os.makedirs(os.path.join(root, os.path.dirname(header)), exist_ok=True)
                open(os.path.join(root, header), "w").close()
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write("// scratch\n" + line + "\n")
            faults, _ = check(root)
            ok = len(faults) == 1 and faults[0].startswith(path + ":2: ") and expected in faults[0]
            print(("ok   " if ok else "FAIL ") + f"{path}: {line} -> {faults}")
            failed += not ok
    # the scenes may include themselves, and app/ and tests may include them
    with tempfile.TemporaryDirectory(prefix="coinstack-layering-") as root:
        for path in ("game/scenes/GameScene.h", "game/scenes/A.cpp", "app/a.cpp", "tests/game/a.cpp"):
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write('#include "scenes/GameScene.h"\n' if path.endswith(".cpp") else "")
        faults, _ = check(root)
        print(("ok   " if not faults else "FAIL ") + f"allowed includes of game/scenes -> {faults}")
        failed += bool(faults)
    return 1 if failed else 0


def main(argv):
    if "--self-test" in argv:
        return self_test()
    if len(argv) < 2:
        print(__doc__)
        return 2
    root = argv[1]
    faults, edges = check(root)
    if "--matrix" in argv:
        print(matrix(edges))
        return 0
    for a, b in sorted(ALLOWED_GAME_EDGES - set(edges)):
        print(f"layering: note: the edge game/{a} -> game/{b} in {LIST_AT} is no longer used; it can leave the list")
    for f in faults:
        print("layering: " + f)
    n = sum(len(v) for v in edges.values())
    if faults:
        print(f"layering: {len(faults)} fault(s)")
        return 1
    print(f"layering: ok ({len(list(sources(root)))} files, {n} includes between game/ folders over {len(edges)} edges)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
