"""Loads DXF files with ezdxf, audits them and counts their entities.

One line per file: path, errors, fixes, then TYPE=count pairs over model
space, paper space and every block (ATTRIB, VERTEX and SEQEND included).
Fixes that ezdxf also makes to a Release 12 file of its own are not
counted: they are ezdxf's, not the file's.
"""
import re
import sys
import tempfile

import ezdxf


def normal(message):
    return re.sub(r"#\w+", "#", message)


def own_fixes():
    doc = ezdxf.new("R12")
    block = doc.blocks.new("PART")
    block.add_polyline2d([(0, 0), (1, 1)])
    block.add_attdef("TAG", (0, 0))
    doc.modelspace().add_blockref("PART", (0, 0)).add_attrib("TAG", "1", (0, 0))
    doc.modelspace().add_polyline3d([(0, 0, 0), (1, 1, 1)])
    with tempfile.NamedTemporaryFile(suffix=".dxf") as file:
        doc.saveas(file.name)
        again = ezdxf.readfile(file.name)
    return {normal(fix.message) for fix in again.audit().fixes}


def counts(doc):
    found = {}

    def add(kind, n=1):
        found[kind] = found.get(kind, 0) + n

    for block in doc.blocks:
        for entity in block:
            add(entity.dxftype())
            if entity.dxftype() == "INSERT" and len(entity.attribs):
                add("ATTRIB", len(entity.attribs))
                add("SEQEND")
            if entity.dxftype() == "POLYLINE" and len(entity.vertices):
                add("VERTEX", len(entity.vertices))
                add("SEQEND")
    return found


def main(paths):
    tolerated = own_fixes()
    for path in paths:
        try:
            doc = ezdxf.readfile(path)
            auditor = doc.audit()
        except Exception as error:  # a file ezdxf cannot load at all
            print("%s\tnot loaded" % path)
            print("#\t%s\t%s: %s" % (path, type(error).__name__, error))
            continue
        fixes = [fix for fix in auditor.fixes if normal(fix.message) not in tolerated]
        line = [path, "errors=%d" % len(auditor.errors), "fixes=%d" % len(fixes)]
        line += ["%s=%d" % item for item in sorted(counts(doc).items())]
        print("\t".join(line))
        for problem in list(auditor.errors) + fixes:
            print("#\t%s\t%s" % (path, problem.message))


if __name__ == "__main__":
    main(sys.argv[1:])
