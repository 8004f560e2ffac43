#!/usr/bin/python3
"""An independent dBASE reader and writer for the interoperability tests.

  dbf_interop.py probe          exit 0 when python3-dbf can be imported
  dbf_interop.py names TABLE    the field names, tab-separated, lower case
  dbf_interop.py read TABLE     one line per row: D or L (deleted or live),
                                then each field value, tab-separated; text
                                at its full width, numbers as integers or
                                with two decimals, blank numbers as '-';
                                backslash, tab, CR and LF inside a value
                                escaped as \\\\, \\t, \\r and \\n
  dbf_interop.py write TABLE    a dBASE III table of parts with a deleted row

python3-dbf opens only tables named .dbf: any other table (.DDB, .PDB, .TIM)
is read through a copy so named in a temporary directory.
"""
import datetime
import os
import shutil
import sys
import tempfile


def value_text(value):
    if value is None:
        return "-"
    if isinstance(value, bool):
        return "T" if value else "F"
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        return "%.2f" % value
    if isinstance(value, datetime.date):
        return value.strftime("%Y%m%d")
    return escaped(str(value))


def escaped(text):
    """Backslash, tab, CR and LF written as \\\\, \\t, \\r and \\n: one row a line."""
    return (text.replace("\\", "\\\\").replace("\t", "\\t")
            .replace("\r", "\\r").replace("\n", "\\n"))


def read(dbf, what, path):
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    if what == "names":
        print("\t".join(table.field_names))
    else:
        for record in table:
            fields = ["D" if dbf.is_deleted(record) else "L"]
            fields += [value_text(value) for value in record]
            print("\t".join(fields))
    table.close()
    return 0


def main():
    import dbf

    if sys.argv[1] == "probe":
        return 0
    path = sys.argv[2]
    if sys.argv[1] in ("read", "names"):
        if not path.lower().endswith(".dbf"):
            scratch = tempfile.mkdtemp(prefix="tessary-dbf-")
            copy = os.path.join(scratch, "table.dbf")
            shutil.copyfile(path, copy)
            try:
                return read(dbf, sys.argv[1], copy)
            finally:
                shutil.rmtree(scratch, ignore_errors=True)
        return read(dbf, sys.argv[1], path)
    if sys.argv[1] == "write":
        table = dbf.Table(path, "NAME C(10); QTY N(5,0); PRICE N(7,2); WHEN D", dbf_type="db3")
        table.open(dbf.READ_WRITE)
        table.append(("Hex bolt", 12, 3.5, datetime.date(1993, 4, 1)))
        table.append(("Washer", -7, 0.25, None))
        table.append(("Nut", None, None, datetime.date(2001, 12, 31)))
        table.append(("Gone", 1, 1.0, None))
        dbf.delete(table[3])
        table.close()
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main())
