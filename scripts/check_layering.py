#!/usr/bin/env python3
"""Holds the code against the layering of docs/architecture.md.

Two rules, both read from the table "Who may include whom":
  * a file includes headers only from its own folder and from the folders its
    row names (an include from a floor above fails);
  * every library and program links exactly the project libraries whose
    headers its own files include (an unused link fails, and so does an
    include of a library that is not linked), and packages only where its
    row names them.

The build's libraries and programs, with their sources and links, come from
the list that CMake writes at configure time (cmake/LayeringCheck.cmake).

usage: check_layering.py SOURCE_DIR TARGET_LIST
"""
import os
import re
import sys

TABLE_TITLE = "## Who may include whom"
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
HEADER_SUFFIXES = (".h", ".hpp")
SOURCE_SUFFIXES = (".cpp", ".cc", ".c")


def read_table(doc_path):
    """Returns {folder: (allowed folders, allowed packages)} from the table."""
    rows = {}
    in_section = False
    with open(doc_path, encoding="utf-8") as doc:
        for line in doc:
            if line.startswith("## "):
                in_section = line.strip() == TABLE_TITLE
                continue
            if not in_section or not line.startswith("|"):
                continue
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
            names = re.findall(r"`([^`]+)`", cells[0])
            if len(cells) < 2 or not names:
                continue  # the heading and its rule
            granted = cells[1].split("never")[0]  # "...; never `app/`" names what is barred
            allowed = [n for n in re.findall(r"`([^`]+)`", granted) if n.endswith("/")]
            packages = re.findall(r"`([^`]+)`", cells[2]) if len(cells) > 2 else []
            rows[names[0]] = (set(allowed), packages)
    if not rows:
        sys.exit(f"{doc_path}: no table under '{TABLE_TITLE}'")
    return rows


def row_of(path, rows):
    """The table row whose folder holds the file: the longest that prefixes it."""
    best = None
    for folder in rows:
        if path.startswith(folder) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def read_targets(list_path, source_dir):
    """Returns [(name, [source paths relative to the root], [links])]."""
    targets = []
    with open(list_path, encoding="utf-8") as listing:
        for line in listing:
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 3:
                continue
            name, sources, links = parts
            relative = [os.path.relpath(s, source_dir) for s in sources.split(";") if s]
            targets.append((name, relative, [l for l in links.split(";") if l]))
    return targets


def includes_of(source_dir, path):
    """The project includes of one file, as (line number, included path)."""
    found = []
    with open(os.path.join(source_dir, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE_LINE.match(line)
            if match and os.path.isfile(os.path.join(source_dir, match.group(1))):
                found.append((number, match.group(1)))
    return found


def project_files(source_dir, rows):
    files = []
    for folder in rows:
        top = os.path.join(source_dir, folder)
        for root, _, names in os.walk(top):
            for name in names:
                if name.endswith(HEADER_SUFFIXES + SOURCE_SUFFIXES):
                    path = os.path.relpath(os.path.join(root, name), source_dir)
                    if row_of(path, rows) == folder:
                        files.append(path)
    return sorted(files)


def owners(files, targets):
    """Which target each file belongs to. A source belongs to the target that
    compiles it; a header to the target compiling its .cpp twin, else to the
    target with the most sources in its folder (or the nearest folder above)."""
    owner = {}
    by_dir = {}
    for name, sources, _ in targets:
        for source in sources:
            owner.setdefault(source, name)
            counts = by_dir.setdefault(os.path.dirname(source), {})
            counts[name] = counts.get(name, 0) + 1
    for path in files:
        if path in owner:
            continue
        stem = os.path.splitext(path)[0]
        twin = next((owner[stem + s] for s in SOURCE_SUFFIXES if stem + s in owner), None)
        if twin:
            owner[path] = twin
            continue
        folder = os.path.dirname(path)
        while folder and folder not in by_dir:
            folder = os.path.dirname(folder)
        if folder in by_dir:
            counts = by_dir[folder]
            owner[path] = max(sorted(counts), key=lambda n: counts[n])
    return owner


def package_allowed(link, packages):
    plain = re.sub(r"[^a-z0-9]", "", link.lower())
    return any(re.sub(r"[^a-z0-9]", "", p.lower()) in plain for p in packages)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source_dir, list_path = sys.argv[1], sys.argv[2]
    doc = "docs/architecture.md"
    rows = read_table(os.path.join(source_dir, doc))
    targets = read_targets(list_path, source_dir)
    target_names = {name for name, _, _ in targets}
    files = project_files(source_dir, rows)
    owner = owners(files, targets)
    errors = []
    used = {name: {} for name in target_names}  # target -> {linked target: first include}

    for path in files:
        row = row_of(path, rows)
        allowed = rows[row][0]
        for number, included in includes_of(source_dir, path):
            included_row = row_of(included, rows)
            where = f"{path}:{number}: #include \"{included}\""
            if included_row is None:
                errors.append(f"{where}: {included} lies in no folder of the table in {doc}")
                continue
            if included_row != row and included_row not in allowed:
                names = ", ".join(sorted(allowed)) or "no other folder"
                errors.append(f"{where}: {row} may include only {names} ({doc}); "
                              f"{included_row} is not among them (a lower floor reaches "
                              f"a higher one through a port that app/ wires)")
                continue
            mine, theirs = owner.get(path), owner.get(included)
            if mine and theirs and mine != theirs:
                used[mine].setdefault(theirs, where)

    for name, _, links in targets:
        linked = set(links)
        for needed, where in sorted(used[name].items()):
            if needed not in linked:
                errors.append(f"{where}: {name} uses {needed} but does not link it: "
                              f"add {needed} to the links of {name}")
        row = None
        for path, target in owner.items():
            if target == name:
                row = row_of(path, rows)
                break
        packages = rows[row][1] if row else []
        for link in links:
            if link in target_names:
                if link not in used[name]:
                    errors.append(f"{name} links {link}, but no file of {name} includes a "
                                  f"header of {link}: remove the unused link")
            elif not package_allowed(link, packages):
                names = ", ".join(packages) or "none"
                errors.append(f"{name} links the package {link}, which the row of {row} in "
                              f"{doc} does not name (it names: {names})")

    if errors:
        print(f"The layering of {doc} is broken ({len(errors)}):")
        for error in errors:
            print("  " + error)
        return 1
    print(f"Layering holds: {len(files)} files, {len(targets)} libraries and programs.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
