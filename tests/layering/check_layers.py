#!/usr/bin/env python3
"""Checks that the layers of the source tree hold, in the includes and in
the link lines:

- no file includes a header of a layer above its own, subsystems use one
  another only as the table below allows, and a model never includes a view;
- platform, core, resources, every model and every document include no GUI
  header (Qt Gui, Widgets or PrintSupport, a uic form, or the toolkit);
- platform, core, resources and every model library link no GUI module and
  no view, toolkit or application library.

Prints one line per finding ("file:line: what is wrong") and a count, and
exits 1 when there is a finding, 0 when there is none, 2 when it cannot run.
"""
import argparse
import os
import re
import sys

SUBSYSTEMS = ("settings", "printing", "services", "gopherplus", "directory",
              "documents", "bookmarks", "history")
RANK = {"platform": 0, "core": 1, "resources": 1, "toolkit": 2,
        **{s: 3 for s in SUBSYSTEMS}, "app": 4}
# The subsystems each subsystem may use. Whatever two of them share belongs
# in core instead, so the table stays small and must stay free of cycles.
USES = {
    "settings": (),
    "printing": (),
    "services": ("printing", "settings"),
    "gopherplus": (),
    "bookmarks": (),
    "history": ("printing", "settings"),
    "directory": ("printing", "services", "settings"),
    "documents": ("printing", "services", "settings"),
}
CORE_ONLY = ("platform", "core", "resources")

GUI_MODULES = ("QtGui", "QtWidgets", "QtPrintSupport", "QtOpenGL",
               "QtOpenGLWidgets", "QtSvg", "QtSvgWidgets")
REQUIRED_MODULES = GUI_MODULES[:3]
GUI_LIBRARY = re.compile(r"Qt6?::(Gui|Widgets|PrintSupport|OpenGL|OpenGLWidgets|Svg|SvgWidgets)(Private)?")
GUI_TARGET = re.compile(r"tarnwick_(\w+_view|toolkit|app)|tarnwick")
QT_HEADER_DIRS = ("/usr/include/x86_64-linux-gnu/qt6", "/usr/include/qt6",
                  "/usr/local/include/qt6")

SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".cpp", ".cc", ".cxx", ".inl")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]', re.M)
DOCUMENT = re.compile(r"\bclass\s+\w+[^;{]*?:[^;{]*\b(CTarnwickDoc|CDocument)\b")


class SetupError(Exception):
    pass


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def check_uses_table():
    """Refuses to run on a table of uses with a cycle: it would allow what
    the layering forbids."""
    def visit(name, path):
        if name in path:
            raise SetupError("the table of subsystem uses has a cycle: "
                             + " -> ".join(path[path.index(name):] + [name]))
        for used in USES.get(name, ()):
            visit(used, path + [name])
    for name in USES:
        visit(name, [])


def gui_headers(qt_dir):
    """Every header name the GUI modules install, read from the installed Qt
    so that a class added in a later Qt is caught too."""
    if qt_dir is None:
        qt_dir = next((d for d in QT_HEADER_DIRS
                       if os.path.isdir(os.path.join(d, "QtGui"))), None)
        if qt_dir is None:
            raise SetupError("no Qt headers found; name their folder with --qt-headers")
    names = set()
    for module in GUI_MODULES:
        folder = os.path.join(qt_dir, module)
        if not os.path.isdir(folder):
            if module in REQUIRED_MODULES:
                raise SetupError(f"{folder} is missing; name the Qt header folder with --qt-headers")
            continue
        names.update(n for n in os.listdir(folder)
                     if os.path.isfile(os.path.join(folder, n)))
    core = os.path.join(qt_dir, "QtCore")
    if os.path.isdir(core):
        names.difference_update(os.listdir(core))
    return names


def blank_comments(text):
    """The C++ text with every comment turned into spaces, so that line
    numbers stay and a commented-out include counts for nothing."""
    out, i, n = [], 0, len(text)
    while i < n:
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
        elif text[i] == '"':
            raw = re.compile(r'"([^()\\\s]{0,16})\(').match(text, i) if text[i - 1:i] == "R" else None
            if raw:
                end = text.find(")" + raw.group(1) + '"', raw.end())
                j = n if end < 0 else end + len(raw.group(1)) + 2
            else:
                m = re.compile(r'"(\\.|[^\\"\n])*"?').match(text, i)
                j = m.end()
            out.append(text[i:j])
        elif text[i] == "'":
            m = re.compile(r"'(\\.|[^\\'\n]){1,8}'").match(text, i)
            j = m.end() if m else i + 1
            out.append(text[i:j])
        else:
            m = re.compile(r"[^/\"']+|.", re.S).match(text, i)
            j = m.end()
            out.append(text[i:j])
        i = j
    return "".join(out)


def unit_of(rel):
    """The layer of a path inside the tree, and for a subsystem whether it
    is the model or the view side; None outside the layers. Loose files of a
    subsystem count as model, the stricter side."""
    parts = rel.split("/")
    if len(parts) < 2 or parts[0] not in RANK:
        return None
    part = None
    if parts[0] in SUBSYSTEMS:
        part = parts[1] if len(parts) > 2 and parts[1] in ("model", "view") else "model"
    return parts[0], part


def include_problem(src, dst, spelled):
    """What is wrong with a file of unit src including a header of unit dst,
    or None."""
    (sl, sp), (dl, dp) = src, dst
    model_to_view = sp == "model" and dp == "view"
    if sl != dl:
        if RANK[dl] > RANK[sl]:
            return f"includes {spelled} from {dl}, a layer above {sl}"
        if RANK[dl] == RANK[sl]:
            if sl not in SUBSYSTEMS:
                return f"includes {spelled}: {sl} and {dl} sit side by side and may not include each other"
            if dl not in USES[sl]:
                allowed = ", ".join(USES[sl]) or "none"
                return f"includes {spelled}: {sl} may not use {dl} (allowed: {allowed})"
    if model_to_view:
        return f"includes {spelled}: a model may include models only, never a view"
    return None


def is_gui_include(name, dst, gui_names):
    first = name.split("/")[0]
    if first in GUI_MODULES:
        return True
    if "/" not in name and (name in gui_names or re.fullmatch(r"ui_\w+\.h", name)):
        return True
    return dst is not None and (dst[0] == "toolkit" or dst[1] == "view")


def source_files(root):
    for layer in RANK:
        base = os.path.join(root, layer)
        for dirpath, dirs, files in os.walk(base):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(dirpath, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def check_includes(root, gui_names):
    findings = []
    texts = {rel: blank_comments(read(os.path.join(root, rel))) for rel in source_files(root)}
    # A document's own files stay free of widgets wherever they sit.
    documents = {os.path.splitext(rel)[0] for rel, text in texts.items() if DOCUMENT.search(text)}
    for rel, text in texts.items():
        src = unit_of(rel)
        if src[0] in CORE_ONLY:
            scope = f"the {src[0]} layer"
        elif src[1] == "model":
            scope = "a model"
        elif os.path.splitext(rel)[0] in documents:
            scope = "a document"
        else:
            scope = None
        for m in INCLUDE.finditer(text):
            quote, name = m.group(1), m.group(2).strip()
            spelled = f'"{name}"' if quote == '"' else f"<{name}>"
            target = None
            if quote == '"':
                beside = os.path.normpath(os.path.join(os.path.dirname(rel), name))
                if os.path.isfile(os.path.join(root, beside)):
                    target = beside
            if target is None:
                target = os.path.normpath(name)
            dst = unit_of(target.replace(os.sep, "/"))
            problem = include_problem(src, dst, spelled) if dst else None
            if problem is None and scope and is_gui_include(name, dst, gui_names):
                problem = f"includes {spelled}, a GUI header: {scope} uses Qt Core only"
            if problem:
                findings.append((rel, line_of(text, m.start()), problem))
    return findings


def cmake_calls(text):
    """Every command call of a CMake file as (name, arguments, line), with
    comments dropped and quotes removed."""
    calls, i, n = [], 0, len(text)
    call = re.compile(r"([A-Za-z_]\w*)[ \t]*\(")
    while i < n:
        if text[i] == "#":
            i = skip_cmake_comment(text, i)
            continue
        m = call.match(text, i)
        if not m or (i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_")):
            i += 1
            continue
        args, cur, depth, j = [], None, 1, m.end()
        while j < n and depth:
            c = text[j]
            if c == "#":
                j = skip_cmake_comment(text, j)
                continue
            if c == '"':
                q = re.compile(r'"((\\.|[^\\"])*)"?', re.S).match(text, j)
                cur = (cur or "") + q.group(1)
                j = q.end()
                continue
            if c.isspace() or c in "()":
                if cur is not None:
                    args.append(cur)
                    cur = None
                depth += {"(": 1, ")": -1}.get(c, 0)
            elif c == "\\" and j + 1 < n:
                cur = (cur or "") + text[j:j + 2]
                j += 1
            else:
                cur = (cur or "") + c
            j += 1
        calls.append((m.group(1).lower(), args, line_of(text, i)))
        i = j
    return calls


def skip_cmake_comment(text, i):
    bracket = re.compile(r"#\[(=*)\[").match(text, i)
    if bracket:
        end = text.find("]" + bracket.group(1) + "]", bracket.end())
        return len(text) if end < 0 else end + len(bracket.group(1)) + 2
    end = text.find("\n", i)
    return len(text) if end < 0 else end


def keyword_values(args, multi, single=()):
    """The values of each keyword of a cmake_parse_arguments-style call."""
    values, key, skip = {}, None, False
    for a in args:
        if skip:
            skip = False
        elif a in single:
            skip = True
            key = None
        elif a in multi:
            key = a
            values.setdefault(a, [])
        elif key:
            values[key].append(a)
    return values


def expand(args, variables):
    out = []
    for a in args:
        whole = re.fullmatch(r"\$\{(\w+)\}", a)
        if whole and whole.group(1) in variables:
            out.extend(variables[whole.group(1)])
        else:
            out.append(a)
    return out


def gui_links(libs):
    """The GUI modules and libraries among the items of a link line; a
    generator expression or a ;-list is looked into."""
    found = []
    for item in libs:
        for name in re.findall(r"(?<!\w)(?<!::)(?:Qt6?::\w+|tarnwick\w*)", item):
            if GUI_LIBRARY.fullmatch(name):
                found.append((name, "module"))
            elif GUI_TARGET.fullmatch(name):
                found.append((name, "library"))
    return found


def restricted(target):
    return target in {f"tarnwick_{t}" for t in CORE_ONLY} or re.fullmatch(r"tarnwick_\w+_model", target)


LINK_RULE = "platform, core, resources and every model link Qt Core only"


def check_link_lines(root):
    findings = []
    top = os.path.join(root, "CMakeLists.txt")
    # What the helper functions of the top file add to every layer or model.
    if os.path.isfile(top):
        findings += check_helpers("CMakeLists.txt", cmake_calls(read(top)))
    defined = set()
    for layer in RANK:
        for dirpath, dirs, files in os.walk(os.path.join(root, layer)):
            dirs.sort()
            if "CMakeLists.txt" not in files:
                continue
            rel = os.path.relpath(os.path.join(dirpath, "CMakeLists.txt"), root).replace(os.sep, "/")
            found, made = check_layer_cmake(rel, cmake_calls(read(os.path.join(root, rel))))
            findings += found
            defined |= made
    for layer in CORE_ONLY + SUBSYSTEMS:
        want = f"tarnwick_{layer}" if layer in CORE_ONLY else f"tarnwick_{layer}_model"
        if os.path.isfile(os.path.join(root, layer, "CMakeLists.txt")) and want not in defined:
            findings.append((f"{layer}/CMakeLists.txt", 0,
                             f"defines no {want} the check can read, so its link line goes unchecked"))
    return findings


def check_helpers(rel, calls):
    findings, function = [], None
    for name, args, line in calls:
        if name == "function" and args:
            function = args[0]
            continue
        if name == "endfunction":
            function = None
            continue
        libs = []
        if function == "tarnwick_add_layer" and name == "target_link_libraries":
            libs, who = args[1:], "every layer"
        elif function == "tarnwick_add_subsystem" and args and "_model" in args[0]:
            if name == "tarnwick_add_layer":
                v = keyword_values(args[1:], ("QT", "DEPS"), ("DIR",))
                libs = v.get("QT", []) + v.get("DEPS", [])
            elif name == "target_link_libraries":
                libs = args[1:]
            who = "every model"
        elif function is None and name == "link_libraries":
            libs, who = args, "every target"
        for lib, kind in gui_links(libs):
            findings.append((rel, line, f"{function or name} gives {who} {lib}, a GUI {kind}; {LINK_RULE}"))
    return findings


def check_layer_cmake(rel, calls):
    """The findings of one folder's CMake file, and the targets it makes."""
    findings, made, variables, links = [], set(), {}, []
    function = None
    for name, args, line in calls:
        if name == "function":
            function = args[0] if args else ""
        elif name == "endfunction":
            function = None
        args = expand(args, variables)
        if function is not None or not args:
            continue
        if name == "set":
            variables[args[0]] = args[1:]
        elif name == "tarnwick_add_layer":
            v = keyword_values(args[1:], ("QT", "DEPS"), ("DIR",))
            made.add(f"tarnwick_{args[0]}")
            links.append((f"tarnwick_{args[0]}", v.get("QT", []) + v.get("DEPS", []), line))
        elif name == "tarnwick_add_subsystem":
            v = keyword_values(args[1:], ("MODEL_DEPS", "VIEW_DEPS"))
            made.add(f"tarnwick_{args[0]}_model")
            links.append((f"tarnwick_{args[0]}_model", v.get("MODEL_DEPS", []), line))
        elif name in ("add_library", "add_executable"):
            made.add(args[0])
        elif name == "target_link_libraries":
            links.append((args[0], args[1:], line))
        elif name == "link_libraries":
            links.append(("", args, line))
    for target, libs, line in links:
        targets = [target] if target else sorted(made)
        for t in targets:
            if restricted(t):
                for lib, kind in gui_links(libs):
                    findings.append((rel, line, f"{t} links {lib}, a GUI {kind}; {LINK_RULE}"))
    return findings, made


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("root", nargs="?", default=os.getcwd(), help="top of the source tree")
    parser.add_argument("--qt-headers", help="the folder holding QtGui/, QtWidgets/ and QtPrintSupport/")
    opts = parser.parse_args()
    try:
        check_uses_table()
        gui_names = gui_headers(opts.qt_headers)
        if not os.path.isdir(opts.root):
            raise SetupError(f"{opts.root} is not a folder")
    except SetupError as e:
        print(f"layering: {e}", file=sys.stderr)
        return 2
    findings = check_includes(opts.root, gui_names) + check_link_lines(opts.root)
    for rel, line, problem in sorted(findings):
        print(f"{rel}:{line}: {problem}" if line else f"{rel}: {problem}")
    print(f"layering: {len(findings)} problem(s)")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
