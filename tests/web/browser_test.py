"""tessary-web in a real headless Chromium: a search from the office page, a
record opened from the results, its thumbnail loaded, and the drawing view's
SVG with its layers, wheel zoom and drag pan. Screenshots are kept in
<build>/web-shots for looking at."""
import json
import os
import sys
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(__file__))
import headless_browser  # noqa: E402
import web_office  # noqa: E402

SKIP = 77
SHOTS = os.path.join(web_office.BINARY_DIR, "web-shots")


def view_box(browser, svg):
    return [float(v) for v in browser.execute_script("return arguments[0].getAttribute('viewBox')", svg).split()]


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.context = web_office.office_and_server()
        cls.directory, cls.name, cls.server = cls.context.__enter__()
        cls.browser = headless_browser.start()
        os.makedirs(SHOTS, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.context.__exit__(None, None, None)

    def shot(self, name):
        self.browser.save_screenshot(os.path.join(SHOTS, name + ".png"))

    def api(self, path):
        with urllib.request.urlopen(self.server.base + path) as answer:
            return json.load(answer)

    def test_search_then_open_a_record_with_its_thumbnail(self):
        from selenium.webdriver.common.by import By
        from selenium.webdriver.support.ui import Select

        browser = self.browser
        browser.get(self.server.base + "/")
        self.assertEqual(len(browser.find_elements(By.CSS_SELECTOR, "table.projects tbody tr")), 4)
        Select(browser.find_element(By.NAME, "field")).select_by_value("1")
        box = browser.find_element(By.NAME, "q")
        box.send_keys("SCHOOL")
        box.submit()
        self.assertIn("q=SCHOOL", browser.current_url)
        rows = browser.find_elements(By.CSS_SELECTOR, "tr.result")
        expected = self.api("/api/search?kind=hard&field=1&q=SCHOOL")["results"]
        self.assertEqual([r.find_element(By.TAG_NAME, "a").text for r in rows], [e["name"] for e in expected])
        self.shot("search")
        rows[0].find_element(By.TAG_NAME, "a").click()
        self.assertTrue(browser.current_url.endswith("/record/%d" % expected[0]["record"]))
        thumbnail = browser.find_element(By.CSS_SELECTOR, "img.thumbnail")
        self.assertGreater(browser.execute_script("return arguments[0].complete && arguments[0].naturalWidth", thumbnail), 0)
        labels = [th.text for th in browser.find_elements(By.CSS_SELECTOR, "table.fields th")]
        self.assertEqual(labels[:3], ["DWG File", "Project", "Lookup Name"])
        self.shot("record")

    def test_drawing_view_layers_zoom_and_pan(self):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.by import By

        browser = self.browser
        facts = self.api("/api/record/1/drawing")
        browser.get(self.server.base + "/record/1/drawing")
        svg = browser.find_element(By.CSS_SELECTOR, "#picture svg")
        self.assertEqual(len(browser.find_elements(By.CSS_SELECTOR, "#picture svg path")), facts["path_count"])
        self.shot("drawing")

        visible = "return [...document.querySelectorAll('#picture svg g[data-layer]')]" \
                  ".filter(g => g.dataset.layer === arguments[0] && g.getBoundingClientRect().width > 0).length"
        self.assertEqual(browser.execute_script(visible, "WALLS"), 1)
        browser.find_element(By.CSS_SELECTOR, "#layers input[data-layer='WALLS']").click()
        self.assertEqual(browser.execute_script(visible, "WALLS"), 0)
        self.assertEqual(browser.execute_script(visible, "DOORS"), 1)
        self.shot("drawing-without-walls")

        before = view_box(browser, svg)
        browser.execute_script(
            "const r = arguments[0].getBoundingClientRect();"
            "arguments[0].dispatchEvent(new WheelEvent('wheel', {deltaY: -120, clientX: r.x + r.width / 2,"
            " clientY: r.y + r.height / 2, bubbles: true, cancelable: true}));", svg)
        zoomed = view_box(browser, svg)
        self.assertLess(zoomed[2], before[2])
        self.assertAlmostEqual(zoomed[2] / before[2], 0.8, places=3)

        ActionChains(browser).move_to_element(svg).click_and_hold().move_by_offset(120, 0).release().perform()
        panned = view_box(browser, svg)
        self.assertLess(panned[0], zoomed[0])
        self.assertAlmostEqual(panned[2], zoomed[2])
        self.shot("drawing-zoomed")

        views = browser.find_elements(By.CSS_SELECTOR, "#views option")
        self.assertEqual(len(views), 1 + len(facts["views"]))

    def test_named_views_set_the_view_box(self):
        from selenium.webdriver.common.by import By
        from selenium.webdriver.support.ui import Select

        record = next(r for r in range(1, 37) if self.api(f"/api/record/{r}/drawing")["views"])
        facts = self.api(f"/api/record/{record}/drawing")
        browser = self.browser
        browser.get(self.server.base + f"/record/{record}/drawing")
        svg = browser.find_element(By.CSS_SELECTOR, "#picture svg")
        chooser = Select(browser.find_element(By.ID, "views"))
        self.assertEqual([o.text for o in chooser.options][1:], [v["name"] for v in facts["views"]])
        chooser.select_by_index(1)
        expected = [float(v) for v in facts["views"][0]["view_box"].split()]
        for got, want in zip(view_box(browser, svg), expected):
            self.assertAlmostEqual(got, want, delta=abs(want) * 1e-6 + 1e-6)
        self.shot("drawing-named-view")
        chooser.select_by_index(0)
        self.assertEqual(view_box(browser, svg), [float(v) for v in facts["extents"].split()])


if __name__ == "__main__":
    why = headless_browser.missing()
    if why:
        print("skipped: " + why + " (the browser tests need chromium, chromium-driver and python3-selenium)")
        sys.exit(SKIP)
    unittest.main()
