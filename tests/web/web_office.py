"""A demo office made by da-ruve and a tessary-web serving it on an ephemeral
loopback port, for the web catalogue's tests."""
import contextlib
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

BINARY_DIR = os.environ.get("TESSARY_BINARY_DIR", os.path.join(os.path.dirname(__file__), "../../build"))
DA_RUVE = os.path.join(BINARY_DIR, "bin", "da-ruve")
TESSARY_WEB = os.path.join(BINARY_DIR, "bin", "tessary-web")


def make_office(directory):
    """The demo office in `directory`; returns the database NAME."""
    subprocess.run([DA_RUVE, "demo", directory], check=True, capture_output=True)
    return os.path.join(directory, "TESSARY")


def import_rows(name, header, rows):
    """Appends drawing rows through da-ruve import (CSV, first row the names)."""
    csv_path = name + "-import.csv"
    with open(csv_path, "w", encoding="cp437", newline="") as csv:
        csv.write(",".join(header) + "\r\n")
        for row in rows:
            csv.write(",".join('"' + value.replace('"', '""') + '"' for value in row) + "\r\n")
    subprocess.run([DA_RUVE, "import", name, csv_path], check=True, capture_output=True)
    os.remove(csv_path)


class Server:
    """tessary-web on 127.0.0.1, any free port; stopped by stop()."""

    def __init__(self, name, drives, extra=()):
        env = dict(os.environ, TESSARY_DRIVES=drives)
        env.pop("PM_STATION_ID", None)
        self.process = subprocess.Popen([TESSARY_WEB, name, "--listen", "127.0.0.1:0", *extra],
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, text=True)
        line = self.process.stdout.readline()
        found = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
        if not found:
            self.process.kill()
            raise RuntimeError("tessary-web did not start: " + line + self.process.stderr.read())
        self.port = int(found.group(1))
        self.base = f"http://127.0.0.1:{self.port}"

    def get(self, path, timeout=30):
        """(status, content type, body bytes) of GET `path`."""
        try:
            with urllib.request.urlopen(self.base + path, timeout=timeout) as answer:
                return answer.status, answer.headers.get("Content-Type", ""), answer.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers.get("Content-Type", ""), error.read()

    def alive(self):
        return self.process.poll() is None

    def stop(self):
        if self.alive():
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        # The request log the server wrote after its first line.
        self.log = self.process.stdout.read().splitlines()
        self.process.stdout.close()
        self.process.stderr.close()


@contextlib.contextmanager
def office_and_server(prepare=None):
    """(directory, NAME, server) of a fresh demo office; `prepare(directory,
    name)` runs before the server starts."""
    directory = tempfile.mkdtemp(prefix="tessary-web-test-")
    server = None
    try:
        name = make_office(directory)
        if prepare:
            prepare(directory, name)
        server = Server(name, "C=" + directory)
        yield directory, name, server
    finally:
        if server:
            server.stop()
        shutil.rmtree(directory, ignore_errors=True)
