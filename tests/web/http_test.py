"""tessary-web over HTTP: statuses, content types, the JSON of each endpoint,
the same search results as da-ruve search, and hostile requests."""
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import time
import unittest
import urllib.error
import urllib.parse

sys.path.insert(0, os.path.dirname(__file__))
import web_office  # noqa: E402

HEADER = ["DWGNAME", "PROJECT", "LOOKUP", "DESCRIPT", "NOTES", "DWGPATH"]


def prepare(directory, name):
    rows = [[f"B{n:03d}", "BULK", f"Bulk sheet {n}", "Bulk drawing", "", "C:\\BULK\\"] for n in range(150)]
    rows += [
        ["ESCAPE", "ODD", "Caf\u00e9 <b>&amp; \"x\"", "<script>alert(1)</script>", "", "C:\\ODD\\"],
        ["PASSWD", "ODD", "Climbs out", "", "", "C:\\..\\..\\..\\..\\etc\\"],
        ["NODRIVE", "ODD", "Unmapped drive", "", "", "Q:\\X\\"],
        ["RELATIVE", "ODD", "Relative path", "", "", "..\\..\\..\\..\\etc\\"],
        ["LINKED", "ODD", "Symbolic link out", "", "", "C:\\ODD\\"],
        ["BROKEN", "ODD", "Unreadable drawing", "", "", "C:\\ODD\\"],
    ]
    web_office.import_rows(name, HEADER, rows)
    odd = os.path.join(directory, "ODD")
    os.makedirs(odd, exist_ok=True)
    os.symlink("/etc/hostname", os.path.join(odd, "LINKED.DWG"))
    with open(os.path.join(odd, "BROKEN.DWG"), "wb") as broken:
        broken.write(b"AC1009" + b"\xff" * 200)
    # A drawing without its wallet image: its thumbnail is drawn.
    shutil.copy(os.path.join(directory, "PLANS", "SCHOOL", "SC-200.DWG"), os.path.join(odd, "ESCAPE.DWG"))
    # A snapshot of SC-200 copied from DOS in lower case.
    school = os.path.join(directory, "PLANS", "SCHOOL")
    shutil.copy(os.path.join(school, "SC-200.FV0"), os.path.join(school, "sc-200.fv3"))
    # SC-102 (record 2) checked out at a station since 1993-06-14.
    with open(name + ".CIO", "wb") as check_out:
        check_out.write(b"SCHOOL  \0SC-102  \0" + struct.pack("<iI", 740000000, 2))


def da_ruve_search(name, kind, field, text, every=False):
    """(record, score or None, entry text) lines of da-ruve search."""
    words = [web_office.DA_RUVE, "search", name, "--" + kind, text, "--field", str(field)]
    if every:
        words.append("--all")
    output = subprocess.run(words, capture_output=True, check=True).stdout.decode("cp437")
    results = []
    for line in output.splitlines():
        parts = line.split("\t")
        if kind == "soft":
            results.append((int(parts[0]), int(parts[1]), parts[2]))
        else:
            results.append((int(parts[0]), None, parts[1]))
    return results


class WebCatalogueTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.context = web_office.office_and_server(prepare)
        cls.directory, cls.name, cls.server = cls.context.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.context.__exit__(None, None, None)

    def get_json(self, path):
        status, kind, body = self.server.get(path)
        self.assertEqual(kind, "application/json", path)
        return status, json.loads(body)

    def record_of(self, drawing_name):
        status, found = self.get_json("/api/search?kind=hard&field=0&q=" + drawing_name)
        self.assertEqual(status, 200)
        return next(r["record"] for r in found["results"] if r["name"] == drawing_name)

    def test_statuses_and_content_types(self):
        cases = [
            ("/", 200, "text/html", b"<!DOCTYPE html>"),
            ("/project?code=SCHOOL", 200, "text/html", b"<!DOCTYPE html>"),
            ("/search?kind=hard&field=1&q=SCH", 200, "text/html", b"<!DOCTYPE html>"),
            ("/record/1", 200, "text/html", b"<!DOCTYPE html>"),
            ("/record/1/drawing", 200, "text/html", b"<!DOCTYPE html>"),
            ("/record/1/thumbnail.png", 200, "image/png", b"\x89PNG\r\n\x1a\n"),
            ("/record/1/view/0.png", 200, "image/png", b"\x89PNG\r\n\x1a\n"),
            ("/record/1/drawing.svg", 200, "image/svg+xml", b"<svg"),
            ("/record/1/drawing.dwg", 200, "application/acad", b"AC10"),
            ("/record/1/drawing.dxf", 200, "image/vnd.dxf", b"  0\r\nSECTION"),
            ("/record/1/drawing.plt", 200, "application/vnd.hp-hpgl", b"\x1b."),
            ("/record/1/drawing.pdf", 200, "application/pdf", b"%PDF-"),
            ("/static/style.css", 200, "text/css", b"body"),
            ("/static/drawing.js", 200, "text/javascript", b"//"),
            ("/api/office", 200, "application/json", b"{"),
            ("/nothing", 404, "text/html", b"<!DOCTYPE html>"),
            ("/api/nothing", 404, "application/json", b"{"),
            ("/record/0", 404, "text/html", b"<!DOCTYPE html>"),
            ("/record/99999", 404, "text/html", b"<!DOCTYPE html>"),
            ("/api/record/99999", 404, "application/json", b"{"),
            ("/record/1/view/21.png", 404, "text/html", b"<!DOCTYPE html>"),
            ("/search?kind=hard&field=3&q=1", 400, "text/html", b"<!DOCTYPE html>"),
            ("/api/search?kind=sideways&field=0&q=A", 400, "application/json", b"{"),
        ]
        for path, status, kind, start in cases:
            with self.subTest(path=path):
                got_status, got_kind, body = self.server.get(path)
                self.assertEqual(got_status, status)
                self.assertTrue(got_kind.startswith(kind), got_kind)
                self.assertTrue(body.startswith(start) or (start == b"  0\r\nSECTION" and body.startswith(b"  0\nSECTION")),
                                body[:40])

    def test_office_and_project_json(self):
        status, office = self.get_json("/api/office")
        self.assertEqual(status, 200)
        counts = {p["code"]: p["drawings"] for p in office["projects"]}
        self.assertEqual(counts["SCHOOL"], 9)
        self.assertEqual(counts["BULK"], 150)
        status, page = self.get_json("/api/project?code=BULK&page=1")
        self.assertEqual(status, 200)
        self.assertEqual([d["name"] for d in page["drawings"]], [f"B{n:03d}" for n in range(50, 100)])
        self.assertTrue(page["more"])
        status, last = self.get_json("/api/project?code=BULK&page=2")
        self.assertFalse(last["more"])
        self.assertEqual(len(last["drawings"]), 50)
        status, school = self.get_json("/api/project?code=school")
        names = [d["name"] for d in school["drawings"]]
        self.assertEqual(names, sorted(names))
        self.assertEqual(school["name"], "St Anne's primary school refit")

    def test_record_json(self):
        status, record = self.get_json("/api/record/1")
        self.assertEqual(status, 200)
        self.assertEqual(len(record["fields"]), 13)
        labels = [f["label"] for f in record["fields"]]
        self.assertEqual(labels[0], "DWG File")
        self.assertEqual(labels[10], "Revision Level")
        values = {f["name"]: f["value"] for f in record["fields"]}
        self.assertEqual(values["drawing_name"], "SC-200")
        self.assertEqual(values["path"], "C:\\PLANS\\SCHOOL\\SC-200.DWG")
        self.assertEqual(record["total_time"], "9:00:00")
        self.assertFalse(record["checkout"]["checked_out"])
        status, checked_out = self.get_json("/api/record/2")
        self.assertTrue(checked_out["checkout"]["checked_out"])
        self.assertEqual(checked_out["checkout"]["since"], 740000000)
        self.assertIn("1993", checked_out["checkout"]["since_text"])
        self.assertIn(b"Checked out since", self.server.get("/record/2")[2])
        self.assertEqual([s["file"] for s in record["snapshots"]], [".FV0", ".FV3"])
        self.assertEqual(self.server.get(record["snapshots"][1]["url"])[1], "image/png")
        status, drawing = self.get_json("/api/record/1/drawing")
        self.assertEqual(status, 200)
        self.assertIn("WALLS", drawing["layers"])
        self.assertGreater(drawing["path_count"], 0)
        self.assertEqual(len(drawing["extents"].split()), 4)

    def test_searches_match_da_ruve(self):
        queries = [
            ("hard", 0, "S"), ("hard", 1, "sch"), ("hard", 2, "Pro"), ("hard", 11, "B"),
            ("hard", 0, "ZZZ"), ("soft", 4, "ground floor plan"), ("soft", 2, "layout"),
            ("soft", 6, "okafor"), ("soft", 9, "1993"), ("soft", 4, "bulk drawing"),
        ]
        for kind, field, text in queries:
            with self.subTest(kind=kind, field=field, text=text):
                expected = da_ruve_search(self.name, kind, field, text)
                status, found = self.get_json(
                    f"/api/search?kind={kind}&field={field}&q=" + urllib.parse.quote(text))
                self.assertEqual(status, 200)
                got = [(r["record"], r.get("score"), r["entry"]) for r in found["results"]]
                self.assertEqual(got, [(r, s, e.rstrip()) for r, s, e in expected])

    def test_hard_search_pages_as_the_results_list(self):
        every = [r for r, _, _ in da_ruve_search(self.name, "hard", 1, "BULK", every=True)]
        self.assertEqual(len(every), 150)
        for start, shown in [(0, every[0:100]), (50, every[50:150]), (120, every[50:150])]:
            with self.subTest(start=start):
                status, found = self.get_json(f"/api/search?kind=hard&field=1&q=BULK&from={start}")
                self.assertEqual(found["match_count"], 150)
                self.assertEqual([r["record"] for r in found["results"]], shown)
        status, kind, page = self.server.get("/search?kind=hard&field=1&q=BULK&from=0")
        self.assertIn(b"from=50\">Down</a>", page)

    def test_texts_converted_and_escaped(self):
        record = self.record_of("ESCAPE")
        status, kind, page = self.server.get(f"/record/{record}")
        self.assertEqual(status, 200)
        text = page.decode("utf-8")
        self.assertIn("Caf\u00e9 &lt;b&gt;&amp;amp; &quot;x&quot;", text)
        self.assertNotIn("<script>alert", text)
        self.assertIn("&lt;script&gt;alert(1)&lt;/script&gt;", text)
        status, found = self.get_json(f"/api/record/{record}")
        values = {f["name"]: f["value"] for f in found["fields"]}
        self.assertEqual(values["lookup_name"], "Caf\u00e9 <b>&amp; \"x\"")

    def test_a_drawing_without_a_wallet_image_gets_a_drawn_thumbnail(self):
        record = self.record_of("ESCAPE")
        status, kind, body = self.server.get(f"/record/{record}/thumbnail.png")
        self.assertEqual((status, kind), (200, "image/png"))
        # The wallet image's size: 161 x 121 pixels.
        self.assertEqual(struct.unpack(">II", body[16:24]), (161, 121))
        status, found = self.get_json(f"/api/record/{record}")
        self.assertEqual(found["snapshots"], [])

    def test_files_outside_the_drives_are_not_served(self):
        for drawing in ["PASSWD", "NODRIVE", "RELATIVE", "LINKED"]:
            record = self.record_of(drawing)
            for suffix in ["drawing.dwg", "drawing.dxf", "drawing.svg", "drawing.plt", "drawing.pdf", "thumbnail.png"]:
                with self.subTest(drawing=drawing, suffix=suffix):
                    status, _, body = self.server.get(f"/record/{record}/{suffix}")
                    self.assertEqual(status, 404)
                    self.assertNotIn(b"root:", body)

    def test_unreadable_drawing_is_reported_and_the_server_goes_on(self):
        record = self.record_of("BROKEN")
        status, _, page = self.server.get(f"/record/{record}/drawing")
        self.assertEqual(status, 200)
        self.assertIn(b"The drawing cannot be shown", page)
        self.assertEqual(self.server.get(f"/record/{record}/drawing.svg")[0], 422)
        self.assertEqual(self.server.get(f"/record/{record}/thumbnail.png")[0], 404)
        self.assertEqual(self.server.get(f"/record/{record}")[0], 200)
        self.assertEqual(self.server.get("/record/1/drawing.svg")[0], 200)

    def test_odd_bytes_and_traversal_in_every_parameter(self):
        odd_values = ["../../../etc/passwd", "..%2F..%2Fetc%2Fpasswd", "%00", "%ff%fe%80", "%01%02%7f",
                      "<script>x</script>", "%27%20OR%201=1", "-1", "99999999999999999999", "1e3", ""]
        templates = ["/search?kind={}&field=0&q=S", "/search?kind=hard&field={}&q=S", "/search?kind=hard&field=0&q={}",
                     "/search?kind=hard&field=0&q=S&from={}", "/project?code={}", "/project?code=BULK&page={}",
                     "/record/{}", "/record/{}/drawing", "/record/{}/thumbnail.png", "/record/1/view/{}.png",
                     "/api/search?kind=soft&field=4&q={}", "/api/record/{}", "/static/{}"]
        for template in templates:
            for value in odd_values:
                path = template.format(value)
                with self.subTest(path=path):
                    status, kind, body = self.server.get(path)
                    self.assertIn(status, (200, 400, 404))
                    if kind.startswith("text/html"):
                        self.assertNotIn(b"<script>x", body)
                    self.assertNotIn(b"root:", body)
        self.assertTrue(self.server.alive())

    def test_a_query_of_ten_thousand_characters(self):
        for path in ["/search?kind=hard&field=0&q=" + "S" * 10000, "/api/search?kind=soft&field=4&q=" + "plan%20" * 1500]:
            with self.subTest(length=len(path)):
                try:
                    status, _, _ = self.server.get(path)
                except (urllib.error.URLError, ConnectionError):
                    status = None  # refused while the client still sent: the server closed early
                self.assertIn(status, (200, 400, 414, None))
        status, found = self.get_json("/api/search?kind=hard&field=0&q=" + "S" * 2000)
        self.assertEqual(status, 200)
        self.assertEqual(len(found["query"]), 40)
        self.assertTrue(self.server.alive())

    def test_a_client_that_never_finishes_its_request(self):
        stalled = socket.create_connection(("127.0.0.1", self.server.port))
        stalled.sendall(b"GET /api/office HTTP/1.1\r\nHost: 127.0.0.1\r\n")
        started = time.monotonic()
        for _ in range(3):
            self.assertEqual(self.server.get("/api/office", timeout=5)[0], 200)
        stalled.settimeout(20)
        try:
            while stalled.recv(4096):
                pass
        except ConnectionResetError:
            pass
        self.assertLess(time.monotonic() - started, 15)
        stalled.close()
        self.assertEqual(self.server.get("/api/office")[0], 200)

    def test_the_labels_of_the_configuration_given(self):
        config = os.path.join(self.directory, "OTHER.CFG")
        with open(os.path.join(self.directory, "DEMO.CFG"), "rb") as demo:
            text = demo.read().replace(b"FLD1: Assembly        ", b"FLD1: Package         ")
        with open(config, "wb") as other:
            other.write(text)
        server = web_office.Server(self.name, "C=" + self.directory, ["--config", config])
        try:
            status, _, body = server.get("/api/record/1")
            labels = [f["label"] for f in json.loads(body)["fields"]]
            self.assertEqual(labels[5], "Package")
            self.assertIn(b">Package</option>", server.get("/")[2])
        finally:
            server.stop()
        missing = subprocess.run([web_office.TESSARY_WEB, self.name, "--config", config + ".GONE"],
                                 capture_output=True, text=True, timeout=10)
        self.assertEqual(missing.returncode, 2)
        self.assertIn("OTHER.CFG.GONE", missing.stderr)

    def test_the_log_has_one_line_per_request(self):
        server = web_office.Server(self.name, "C=" + self.directory)
        try:
            server.get("/record/1")
            server.get("/record/1%0Aforged%20line")
        finally:
            server.stop()
        log = [line for line in server.log if line]
        self.assertEqual(len(log), 2, log)
        self.assertRegex(log[0], r"^127\.0\.0\.1 GET /record/1 200 \d+ [\d.]+ ms$")
        self.assertIn("%0Aforged", log[1])

    def test_a_database_that_cannot_be_opened(self):
        done = subprocess.run([web_office.TESSARY_WEB, os.path.join(self.directory, "MISSING"), "--listen", "127.0.0.1:0"],
                              capture_output=True, text=True, timeout=10)
        self.assertEqual(done.returncode, 2)
        self.assertIn("MISSING.DDB", done.stderr)
        self.assertIn("cannot be opened", done.stderr)



if __name__ == "__main__":
    unittest.main()
