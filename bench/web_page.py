#!/usr/bin/env python3
"""The page's figures (make web first), in Debian's Chromium:

    bench/web_page.py [PAGE [ULVO]]    (build/web/ulvo.html, build/ulvo)

- its size, with the WebAssembly embedded;
- the first result on screen after the page starts loading, from a file
  (the "first result" mark the page sets when its first table row is in);
- the bundled examples' tables in the page (each -csv run's time in the
  worker, fastest of REPEATS) against the native program on one thread
  (fastest wall time of REPEATS whole runs, less that of a run on an
  empty input, which ends at once with an error: the process's start).
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import web_browser  # noqa: E402

PAGE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/web/ulvo.html")
ULVO = sys.argv[2] if len(sys.argv) > 2 else "build/ulvo"
EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")
INPUTS = ["examples/resonant_transformer.in", "examples/primary_turns_sweep.in",
          "bench/inputs/ten_coil_table.in",
          "bench/inputs/geometry_sweep.in"]
REPEATS = int(os.environ.get("REPEATS", "10"))
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

missing = web_browser.missing()
if missing:
    sys.exit(missing)
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402


def idle(driver):
    WebDriverWait(driver, 300).until(
        lambda d: "ms" in d.find_element(By.ID, "status").text
        and not d.find_element(By.ID, "stop").is_enabled())


def native_ms(text):
    best = float("inf")
    for _ in range(REPEATS):
        start = time.perf_counter()
        subprocess.run([ULVO, "-csv"], input=text.encode(), capture_output=True, check=text != "",
                       env=dict(os.environ, ULVO_THREADS="1"))
        best = min(best, (time.perf_counter() - start) * 1000)
    return best


def page_ms(driver, text):
    driver.execute_script("performance.clearMarks('ulvo run');"
                          "document.getElementById('input').value = arguments[0];", text)
    for _ in range(REPEATS):
        driver.find_element(By.ID, "run").click()
        idle(driver)
    return min(driver.execute_script(
        "return performance.getEntriesByName('ulvo run')"
        ".filter(m => m.detail.args[0] === '-csv').map(m => m.detail.ms);"))


print(f"page: {PAGE}, {os.path.getsize(PAGE)} bytes")
driver = web_browser.open_browser(1280, 900)
try:
    firsts = []
    for _ in range(5):
        driver.get("file://" + PAGE)
        idle(driver)
        firsts.append(driver.execute_script(
            "return performance.getEntriesByName('first result')[0].startTime;"))
    print("first result after load: " + ", ".join(f"{ms:.0f}" for ms in firsts) + " ms")
    empty = native_ms("")
    print(f"native run of an empty input: {empty:.1f} ms")
    print(f"{'input':40} {'page ms':>9} {'native ms':>10} {'ratio':>6}")
    for name in INPUTS:
        with open(os.path.join(ROOT, name)) as f:
            text = f.read()
        page, native = page_ms(driver, text), native_ms(text) - empty
        print(f"{name:40} {page:9.1f} {native:10.1f} {page / native:6.2f}")
finally:
    driver.quit()
