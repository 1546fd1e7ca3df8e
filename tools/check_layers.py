#!/usr/bin/env python3
"""Checks that the folders of src/ depend on each other one way only.

Every folder of src/ is a library named quorvil_<folder>; the build writes
which library links which into layers.txt. A file may include headers of its
own folder (written without a folder) and of the folders whose libraries its
library links, directly or through others (written with their folder); an
include of any other folder runs up a layer or sideways.
The links themselves must have no cycle.

    check_layers.py <src dir> <layers.txt>
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def read_graph(path):
    links, folders = {}, {}
    for line in pathlib.Path(path).read_text().splitlines():
        head, _, deps = line.partition(":")
        target, folder = head.split()
        links[target] = [d.strip() for d in deps.split(";") if d.strip().startswith("quorvil_")]
        folders[folder] = target
    return links, folders


def find_cycle(links):
    state = {}

    def visit(node, path):
        state[node] = "open"
        for dep in links.get(node, []):
            if state.get(dep) == "open":
                return path + [node, dep]
            if dep not in state:
                cycle = visit(dep, path + [node])
                if cycle:
                    return cycle
        state[node] = "done"
        return None

    for node in links:
        if node not in state:
            cycle = visit(node, [])
            if cycle:
                return cycle
    return None


def reachable(links, start):
    seen, todo = set(), [start]
    while todo:
        node = todo.pop()
        for dep in links.get(node, []):
            if dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


def main():
    src, graph = pathlib.Path(sys.argv[1]), sys.argv[2]
    links, folders = read_graph(graph)
    problems = []
    cycle = find_cycle(links)
    if cycle:
        problems.append("the libraries link in a cycle: " + " -> ".join(cycle))

    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.parent == src:
            continue
        folder = path.parent.relative_to(src).as_posix()
        library = folders.get(folder)
        if library is None:
            problems.append(f"{path.relative_to(src)}: folder {folder} has no library")
            continue
        allowed = reachable(links, library)
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if "/" not in included:
                # Only a header of the file's own folder goes without one.
                if not (path.parent / included).is_file():
                    problems.append(f"{path.relative_to(src)} includes {included} without its "
                                    f"folder, and {folder} has no such header")
                continue
            target_folder = included.rsplit("/", 1)[0]
            target = folders.get(target_folder)
            if target is None or target == library:
                continue
            if target not in allowed:
                problems.append(f"{path.relative_to(src)} includes {included}, but {library} "
                                f"does not link {target}: the include runs up or sideways")

    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"{len(folders)} folders, {sum(len(v) for v in links.values())} links, "
          "no cycle and no include against them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
