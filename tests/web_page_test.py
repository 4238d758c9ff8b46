#!/usr/bin/env python3
"""The page (web/) in a real browser: Debian's Chromium, driven by Selenium.

    web_page_test.py PAGE ULVO EXAMPLES SCREENSHOT_DIR FEATURES

PAGE is the built page (build/web/ulvo.html), ULVO the native program the
page is held against, EXAMPLES the bundled examples, FEATURES the optional
parts the native program has (an example whose NAME.needs names another is
not compared). The page is served by a
static server on a free port of 127.0.0.1 and also opened as a file. Exits
with 77 (skipped), saying why, where the page was not built (no emscripten)
or the browser is missing.
"""
import csv
import functools
import http.server
import io
import json
import os
import re
import struct
import subprocess
import sys
import threading
import zlib

SKIP = 77


def skip(why):
    print("SKIPPED: " + why)
    sys.exit(SKIP)


if len(sys.argv) != 6:
    sys.exit(__doc__)
PAGE, ULVO, EXAMPLES, SCREENSHOTS = sys.argv[1:5]
FEATURES = sys.argv[5].split()
if not os.path.isfile(PAGE):
    skip("the page was not built (emscripten is not installed: apt-get install emscripten)")
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_browser  # noqa: E402
from needs import needs_met  # noqa: E402
missing = web_browser.missing()
if missing:
    skip(missing)
from selenium.common.exceptions import TimeoutException  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import Select, WebDriverWait  # noqa: E402

# A sweep long enough to be stopped: one ring per turn (-exact) for
# thousands of turns, one row per turn count.
LONG_SWEEP = """UNITS METRES
N = [from 2000 to 9000 step 1]
SECONDARY { radius 55 mm  height1 20 mm  height2 620 mm  turns N  conductor 0.1 mm }
PRIMARY { radius1 80 mm  radius2 200 mm  height 0  turns 10  conductor 3 mm }
"""

# The parts each picture is drawn with (the class names the SVG writers
# give their groups).
PICTURE_PARTS = {
    "field_plot.in": ["g.field-colours", "g.field-lines", "g.winding", "g.colour-bar"],
    "gap_sweep.in": ["g.panel", "g.legend", "polyline"],
    "turn_profile.in": ["g.turn-bars"],
}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


def native(input_text, *options):
    run = subprocess.run([ULVO, *options], input=input_text.encode(), capture_output=True)
    return run.stdout.decode(), run.stderr.decode(), run.returncode


def csv_rows(text):
    return list(csv.reader(io.StringIO(text)))


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(directory):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def status(driver):
    return driver.find_element(By.ID, "status").text


def wait_for_finish(driver, seconds=60):
    """Until the run ends: its summary ("... in N ms") or its error."""
    WebDriverWait(driver, seconds).until(
        lambda d: re.search(r" in \d+ ms$|[Ee]rror", status(d)))
    # The summary comes before the last run of the program (the chosen
    # option's output) finishes only when that run fails; wait for Stop to
    # be off as well, which is the end of every run.
    WebDriverWait(driver, seconds).until(
        lambda d: not d.find_element(By.ID, "stop").is_enabled())


def page_table(driver):
    """Headings and cells of the page's table, as shown."""
    return driver.execute_script("""
        const t = document.getElementById('table');
        return [Array.from(t.tHead.querySelectorAll('th')).map(th => th.textContent),
                Array.from(t.tBodies[0].rows).map(r => Array.from(r.cells).map(c => c.textContent))];""")


def heading_unit(heading):
    match = re.search(r"\(([^()]*)\)$", heading)
    return match.group(1) if match else ""


def cells_agree(shown, unit, printed):
    """A cell shown as a number under a heading with a unit, against the
    native CSV cell: the same number, then the same unit (inductances are
    printed in henries, with an exponent, and the unit is H)."""
    printed = printed.strip()
    if unit == "H":
        return shown == printed and "e" in printed.lower()
    if not printed.startswith(shown):
        return False
    return printed[len(shown):].strip() == unit


def check_table(driver, name, printed_rows, headings=True, rows_expected=None):
    shown_headings, shown_rows = page_table(driver)
    columns = printed_rows[0] if headings else None
    body = printed_rows[1:] if headings else printed_rows
    if rows_expected is not None:
        body = body[:rows_expected]
    check(len(shown_rows) == len(body),
          f"{name}: {len(shown_rows)} rows on the page, {len(body)} printed")
    if columns:
        for shown, printed in zip(shown_headings, columns):
            check(shown == printed or shown.startswith(printed + " ("),
                  f"{name}: heading {shown!r} for {printed!r}")
    units = [heading_unit(h) for h in shown_headings]
    for r, (shown_row, printed_row) in enumerate(zip(shown_rows, body)):
        check(len(shown_row) == len(printed_row), f"{name}: row {r + 1} has {len(shown_row)} cells")
        for c, (shown, printed) in enumerate(zip(shown_row, printed_row)):
            unit = units[c] if c < len(units) else ""
            if not cells_agree(shown, unit, printed):
                check(False, f"{name}: row {r + 1} column {c + 1}: {shown!r} ({unit}) for {printed!r}")
                return


def choose_example(driver, name):
    menu = Select(driver.find_element(By.ID, "example"))
    if menu.first_selected_option.get_attribute("value") == name:
        # Chosen again: no change event of its own.
        driver.execute_script("arguments[0].dispatchEvent(new Event('change'));",
                              driver.find_element(By.ID, "example"))
    else:
        menu.select_by_value(name)
    wait_for_finish(driver)


def set_input(driver, text):
    """The editor's text, without the edit's own re-run; then Run."""
    driver.execute_script("document.getElementById('input').value = arguments[0];", text)
    driver.find_element(By.ID, "run").click()


def png_is_drawn(png):
    """Whether a screenshot (PNG, 8-bit RGB or RGBA) shows more than one
    flat colour: decoded here, a row filter at a time."""
    width, height, depth, colour = struct.unpack(">IIBB", png[16:26])
    if depth != 8 or colour not in (2, 6):
        return False
    channels = 3 if colour == 2 else 4
    data, at = b"", 8
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        if kind == b"IDAT":
            data += png[at + 8:at + 8 + length]
        at += 12 + length
    raw = zlib.decompress(data)
    stride = width * channels
    previous = bytearray(stride)
    colours = set()
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        if y % 8 == 0:
            for x in range(0, width, 4):
                colours.add(bytes(row[x * channels:x * channels + 3]))
        previous = row
    return len(colours) > 50


def test_examples(driver):
    for name in sorted(os.listdir(EXAMPLES)):
        if not name.endswith(".in") or not needs_met(os.path.join(EXAMPLES, name), FEATURES):
            continue
        with open(os.path.join(EXAMPLES, name)) as f:
            text = f.read()
        choose_example(driver, name)
        check(driver.find_element(By.ID, "error").text == "", f"{name}: an error on the page")
        out, _, status_code = native(text, "-csv")
        if out.startswith("%!PS"):
            # A field: drawn, no table.
            check(page_table(driver)[1] == [], f"{name}: a field run shows no table")
        else:
            check(status_code == 0, f"{name}: the native run fails")
            check_table(driver, name, csv_rows(out))
        for part in PICTURE_PARTS.get(name, []):
            check(driver.find_elements(By.CSS_SELECTOR, "#picture svg " + part) != [],
                  f"{name}: the picture has no {part}")
        check(driver.find_elements(By.CSS_SELECTOR, "#picture svg") != [], f"{name}: no picture")


def test_options(driver):
    """-heading off, -M and -L: the table follows the options."""
    with open(os.path.join(EXAMPLES, "primary_turns_sweep.in")) as f:
        text = f.read()
    choose_example(driver, "primary_turns_sweep.in")
    for box in ("opt-heading", "opt-mutual"):
        driver.find_element(By.ID, box).click()
        wait_for_finish(driver)
    out, _, _ = native(text, "-csv", "-heading", "-M")
    check_table(driver, "primary_turns_sweep.in -heading -M", csv_rows(out), headings=False)
    for box in ("opt-heading", "opt-mutual"):
        driver.find_element(By.ID, box).click()
        wait_for_finish(driver)


def numbers_agree(shown, printed, where):
    """JSON documents with the same shape and text, numbers apart; the
    numbers equal or, where the browser's math library rounds a last bit
    otherwise, within 1e-12 of each other."""
    if isinstance(printed, dict):
        check(isinstance(shown, dict) and shown.keys() == printed.keys(), f"{where}: keys")
        for key in printed:
            numbers_agree(shown.get(key), printed[key], f"{where}.{key}")
    elif isinstance(printed, list):
        check(isinstance(shown, list) and len(shown) == len(printed), f"{where}: length")
        for i, (a, b) in enumerate(zip(shown or [], printed)):
            numbers_agree(a, b, f"{where}[{i}]")
    elif isinstance(printed, float) and isinstance(shown, (int, float)):
        check(abs(shown - printed) <= 1e-12 * abs(printed), f"{where}: {shown!r} for {printed!r}")
    else:
        check(type(shown) is type(printed) and shown == printed, f"{where}: {shown!r} for {printed!r}")


def test_json(driver):
    """The chosen option's output with -json, for a table, a profile and a
    field, against the program's."""
    Select(driver.find_element(By.ID, "format")).select_by_value("-json")
    wait_for_finish(driver)
    for name in ("gap_sweep.in", "turn_profile.in", "field_plot.in", "resonant_transformer.in"):
        choose_example(driver, name)
        shown = driver.find_element(By.ID, "output").get_attribute("textContent")
        with open(os.path.join(EXAMPLES, name)) as f:
            printed, _, _ = native(f.read(), "-json")
        numbers_agree(json.loads(shown), json.loads(printed), name)
        # Numbers written as the program writes them: shortest digits that
        # read back, plain or with an exponent, whichever is shorter.
        for token in re.findall(r"[-+0-9.eE]+(?=[,\]])", shown):
            check(token == shortest_text(float(token)), f"{name}: {token} written otherwise")
    Select(driver.find_element(By.ID, "format")).select_by_value("")
    wait_for_finish(driver)


def shortest_text(value):
    """A double as the program's JSON writes it (C++ to_chars): the shortest
    digits that read back as the same double (Python's repr has them), plain
    or with an exponent, whichever is shorter, plain on a tie; plain, a
    whole number is the double's exact value."""
    mantissa, _, exponent = repr(value).lstrip("-").partition("e")
    whole, _, fraction = mantissa.partition(".")
    digits = (whole + fraction).lstrip("0")
    # The power of ten of the first significant digit.
    power = len(whole) + int(exponent or 0) - (len(whole + fraction) - len(digits)) - 1
    digits = digits.rstrip("0")
    if not digits:
        digits, power = "0", 0
    sign = "-" if value < 0 else ""
    scientific = sign + digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + f"e{power:+03d}"
    plain = f"{value:.{max(0, len(digits) - 1 - power)}f}"
    return plain if len(plain) <= len(scientific) else scientific


def test_downloads(driver):
    """CSV, JSON and SVG of a sweep, as the buttons hand them to the browser
    to save (each Blob kept on its way), against the program's."""
    name = "gap_sweep.in"
    choose_example(driver, name)
    driver.execute_script("""const make = URL.createObjectURL;
        URL.createObjectURL = (blob) => { window.savedBlob = blob; return make(blob); };
        HTMLAnchorElement.prototype.click = function () { window.savedName = this.download; };""")
    with open(os.path.join(EXAMPLES, name)) as f:
        text = f.read()
    for kind in ("csv", "json", "svg"):
        driver.execute_script("window.savedName = null;")
        driver.find_element(By.ID, "download-" + kind).click()
        WebDriverWait(driver, 30).until(lambda d: d.execute_script("return window.savedName;"))
        saved = driver.execute_async_script("window.savedBlob.text().then(arguments[0]);")
        check(driver.execute_script("return window.savedName;") == "gap_sweep." + kind,
              f"the {kind} download's name")
        printed, _, _ = native(text, "-" + kind)
        if kind == "csv":
            check(saved == printed, "the CSV download is the program's -csv output")
        elif kind == "json":
            numbers_agree(json.loads(saved), json.loads(printed), "the JSON download")
        else:
            check(saved.startswith('<?xml') and saved.count("<g ") == printed.count("<g "),
                  "the SVG download is the program's picture")


def test_bad_input(driver):
    with open(os.path.join(EXAMPLES, "resonant_transformer.in")) as f:
        lines = f.read().split("\n")
    bad_line = 15
    lines.insert(bad_line - 1, "  bogus 3")
    text = "\n".join(lines)
    # Typed, as a user would: the edit runs again by itself.
    choose_example(driver, "resonant_transformer.in")
    editor = driver.find_element(By.ID, "input")
    driver.execute_script("""const e = arguments[0], at = e.value.split('\\n').slice(0, arguments[1] - 1).join('\\n').length + 1;
                             e.focus(); e.setSelectionRange(at, at);""", editor, bad_line)
    editor.send_keys("  bogus 3" + Keys.ENTER)
    check(driver.execute_script("return arguments[0].value;", editor) == text, "the typed input")
    WebDriverWait(driver, 30).until(lambda d: d.find_element(By.ID, "error").text != "")
    wait_for_finish(driver)
    _, err, status_code = native(text)
    check(status_code == 1 and f"line {bad_line}" in err,
          f"the native program's error names line {bad_line}: {err!r}")
    message = driver.find_element(By.ID, "error").text
    check(message.startswith(err.strip()), f"the page's error {message!r}, the program's {err!r}")
    marked = [e.text for e in driver.find_elements(By.CSS_SELECTOR, "#gutter span.bad")]
    check(marked == [str(bad_line)], f"the marked lines: {marked}")
    check(driver.find_element(By.ID, "mark").is_displayed(), "the editor's mark on the line")


def test_stop(driver):
    driver.find_element(By.ID, "opt-exact").click()
    wait_for_finish(driver)
    set_input(driver, LONG_SWEEP)
    try:
        WebDriverWait(driver, 60).until(lambda d: len(page_table(d)[1]) >= 4)
    except TimeoutException:
        check(False, "the long sweep's rows do not come while it runs")
        return
    driver.find_element(By.TAG_NAME, "body").send_keys(Keys.ESCAPE)
    WebDriverWait(driver, 10).until(lambda d: "interrupted" in status(d))
    kept = len(page_table(driver)[1])
    driver.execute_script("return new Promise(r => setTimeout(r, 1500));")
    check(len(page_table(driver)[1]) == kept, "rows still come after Stop")
    check(not driver.find_element(By.ID, "stop").is_enabled(), "Stop still on after Stop")
    out, _, _ = native(LONG_SWEEP, "-csv", "-exact")
    check_table(driver, "the stopped sweep", csv_rows(out), rows_expected=kept)
    check(kept < 7001, "the sweep was not stopped")
    # A fresh worker runs the next input.
    driver.execute_script("document.getElementById('opt-exact').checked = false;")
    choose_example(driver, "rf_solenoids.in")
    out, _, _ = native(open(os.path.join(EXAMPLES, "rf_solenoids.in")).read(), "-csv")
    check_table(driver, "rf_solenoids.in after Stop", csv_rows(out))


def test_screenshots(driver, name):
    os.makedirs(SCREENSHOTS, exist_ok=True)
    png = driver.get_screenshot_as_png()
    with open(os.path.join(SCREENSHOTS, name), "wb") as f:
        f.write(png)
    check(png_is_drawn(png), f"the screenshot {name} is blank")


def main():
    server = serve(os.path.dirname(os.path.abspath(PAGE)))
    url = f"http://127.0.0.1:{server.server_address[1]}/{os.path.basename(PAGE)}"
    driver = web_browser.open_browser(1280, 900)
    try:
        driver.get(url)
        wait_for_finish(driver)
        test_examples(driver)
        test_options(driver)
        test_json(driver)
        test_downloads(driver)
        choose_example(driver, "gap_sweep.in")
        test_screenshots(driver, "desktop.png")
        test_bad_input(driver)
        test_stop(driver)
        # From a file, as a user opens it: the same first result.
        driver.get("file://" + os.path.abspath(PAGE))
        wait_for_finish(driver)
        out, _, _ = native(open(os.path.join(EXAMPLES, "resonant_transformer.in")).read(), "-csv")
        check_table(driver, "resonant_transformer.in from a file", csv_rows(out))
        # Nothing loaded but the page itself (the worker is a blob: URL).
        loaded = driver.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name);")
        check(all(url.startswith(("blob:", "data:")) for url in loaded), f"the page loaded {loaded}")
        logged = [e for e in driver.get_log("browser") if e.get("level") == "SEVERE"]
        check(logged == [], f"the browser's console: {logged}")
    finally:
        driver.quit()
    phone = web_browser.open_browser(390, 844, phone=True)
    try:
        phone.get("file://" + os.path.abspath(PAGE))
        wait_for_finish(phone)
        test_screenshots(phone, "phone.png")
        phone.execute_script("document.getElementById('result-heading').scrollIntoView();")
        test_screenshots(phone, "phone_result.png")
        width = phone.execute_script("return document.documentElement.scrollWidth;")
        check(width <= phone.execute_script("return window.innerWidth;"),
              f"the page is {width} px wide on a phone")
    finally:
        phone.quit()
        server.shutdown()
    if failures:
        print(f"{len(failures)} failures")
        return 1
    print("the page agrees with the program")
    return 0


sys.exit(main())
