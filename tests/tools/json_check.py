"""Checks that each file named holds one valid JSON document: strict JSON
(no NaN or Infinity), and no object that repeats a key (a JSON reader keeps
only the last). Prints one line per bad file; exit status 1 if any."""
import json
import sys


def unique_pairs(pairs):
    keys = [key for key, _ in pairs]
    repeated = sorted({key for key in keys if keys.count(key) > 1})
    if repeated:
        raise ValueError("repeated keys: " + ", ".join(repeated))
    return dict(pairs)


def refuse_constant(name):
    raise ValueError("not JSON: " + name)


bad = 0
for path in sys.argv[1:]:
    try:
        with open(path, encoding="utf-8") as file:
            json.load(file, object_pairs_hook=unique_pairs, parse_constant=refuse_constant)
    except (ValueError, UnicodeDecodeError) as error:
        print(f"{path}: {error}")
        bad += 1
sys.exit(1 if bad else 0)
