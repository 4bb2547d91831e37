#!/usr/bin/env python3
"""Fails when a folder includes a header of a folder above it, when the
platform or core layer reaches for a GUI module, or when a document (a class
derived from CTarnwickDoc or CDocument) includes a widget header."""
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.getcwd()

# Rank of each folder; a folder may include its own rank or lower ones.
# Subsystems share a rank but may name each other only as listed.
RANK = {"platform": 0, "core": 1, "resources": 1, "toolkit": 2,
        "settings": 3, "printing": 3, "services": 4, "gopherplus": 4,
        "bookmarks": 4, "directory": 5, "documents": 5, "app": 6}
# Same-rank folders a folder may use (no cycles).
ALLOWED_SAME = {("core", "resources"): False, ("resources", "core"): False}
CORE_ONLY = {"platform", "core", "resources"}
GUI = re.compile(r"#\s*include\s*[<\"](Qt(Gui|Widgets|PrintSupport)/|Q(Widget|Dialog|MainWindow|MdiArea|MdiSubWindow|Painter|Pixmap|Image|Icon|Font|Color|Application|GuiApplication|ListView|TreeView|TableView|AbstractItemView|LineEdit|PushButton|Label|MessageBox|Action|Menu|ToolBar|StatusBar|Printer|PrintDialog|Clipboard|ComboBox|CheckBox|TextEdit|PlainTextEdit|ScrollArea|AbstractScrollArea|Layout|BoxLayout|GridLayout|FormLayout|Style|KeyEvent|MouseEvent|PaintEvent|FontMetrics|FontDialog|FileDialog)\b)")
INCLUDE = re.compile(r'#\s*include\s*"([a-z]+)/[^"]+"')
DOCUMENT = re.compile(r"class\s+\w+\s*(final\s*)?:\s*public\s+(CTarnwickDoc|CDocument)\b")

errors = []
for folder, rank in RANK.items():
    base = os.path.join(ROOT, folder)
    if not os.path.isdir(base):
        continue
    for dirpath, _, files in os.walk(base):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, ROOT)
            text = open(path, encoding="utf-8", errors="replace").read()
            for m in INCLUDE.finditer(text):
                target = m.group(1)
                if target not in RANK or target == folder:
                    continue
                trank = RANK[target]
                if trank > rank or (trank == rank and not ALLOWED_SAME.get((folder, target), False)):
                    errors.append(f"{rel}: includes {m.group(0).split(chr(34))[1]} from a layer above or beside it")
            if folder in CORE_ONLY and GUI.search(text):
                errors.append(f"{rel}: the {folder} layer must use Qt Core only")
            if DOCUMENT.search(text) and GUI.search(text):
                errors.append(f"{rel}: a document must include no widget header")
            if DOCUMENT.search(text) and name.endswith(".h"):
                # the document's .cpp must stay free of widgets too
                cpp = path[:-2] + ".cpp"
                if os.path.exists(cpp) and GUI.search(open(cpp, encoding="utf-8", errors="replace").read()):
                    errors.append(f"{os.path.relpath(cpp, ROOT)}: a document must include no widget header")

# The link lines: platform and core link Qt Core only.
for folder in ("platform", "core", "resources"):
    cm = os.path.join(ROOT, folder, "CMakeLists.txt")
    if os.path.exists(cm) and re.search(r"Qt6::(Gui|Widgets|PrintSupport)", open(cm).read()):
        errors.append(f"{folder}/CMakeLists.txt: links a GUI module")

for e in errors:
    print(e)
print(f"layering: {len(errors)} problem(s)")
sys.exit(1 if errors else 0)
