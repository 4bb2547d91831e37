#!/usr/bin/env python3
"""Runs the layering check on a tree made to break one rule. Passes only if
the check prints exactly the tree's expected.txt and exits with 1: a crash,
which also exits with 1 from Python, shows on stderr and fails here.

usage: run_bad_tree.py CHECKER TREE [CHECKER OPTIONS...]"""
import difflib
import os
import subprocess
import sys


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    checker, tree, options = sys.argv[1], sys.argv[2], sys.argv[3:]
    expected_path = os.path.join(tree, "expected.txt")
    if not os.path.isfile(expected_path):
        print(f"{expected_path} is missing: every bad tree says what the check must report")
        return 1
    with open(expected_path, encoding="utf-8") as f:
        expected = f.read()
    run = subprocess.run([sys.executable, checker, tree, *options],
                         capture_output=True, text=True, timeout=60)
    failed = False
    if run.stderr:
        print("the check wrote to stderr:\n" + run.stderr)
        failed = True
    if run.returncode != 1:
        print(f"the check exited with {run.returncode}, not 1")
        failed = True
    if run.stdout != expected:
        print("the check's report differs from expected.txt:")
        sys.stdout.writelines(difflib.unified_diff(
            expected.splitlines(keepends=True), run.stdout.splitlines(keepends=True),
            "expected.txt", "reported"))
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
