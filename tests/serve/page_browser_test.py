#!/usr/bin/env python3
"""numchart-serve's page in a real browser, as a visitor uses it.

usage: page_browser_test.py NUMCHART_SERVE [SCREENSHOT_FOLDER]

Starts the real numchart-serve on a free loopback port and Debian's headless
chromium through chromium-driver (python3-selenium), each browser with a
profile of its own in a temporary folder. On a desktop-sized window: the
form is filled in by keyboard and sent, the chart loads at 640 x 480 and is
the bytes of /chart.png for what was typed, the values table holds the life
path of /values.json, printing puts the chart over the top half of an A4
page, refused input shows its message with the fields kept (status 400), and
the language link switches the page keeping the fields. At 360 x 740 (a
phone, two device pixels to one) nothing scrolls sideways, the fields are
big enough for a thumb, the chart fits the width with every line of it still
drawn, and the browser takes the doubled PNG. Then once more with JavaScript
turned off. Screenshots of both sizes in both languages go into
SCREENSHOT_FOLDER when given. Every process started is ended, also on a
failure.
"""
import base64
import json
import os
import pathlib
import re
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import urllib.error
import urllib.parse
import urllib.request
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.common.exceptions import WebDriverException

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
WAIT = 20  # seconds for anything the browser does

# The person the README charts, typed as a visitor types them.
TYPED = {"birth_day": "15", "birth_month": "8", "birth_year": "1985",
         "period_month": "3", "period_year": "2024", "name": "Jan Novak"}
# The window's accessible names of the six fields.
FIELD_NAMES = {
    "sk": ["Datum narodenia: den", "Datum narodenia: mesiac", "Datum narodenia: rok",
           "Obdobie: mesiac", "Obdobie: rok", "Meno a priezvisko"],
    "en": ["Date of birth: day", "Date of birth: month", "Date of birth: year",
           "Period: month", "Period: year", "Full name"],
}
FIELD_IDS = list(TYPED)

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, flush=True)
    return condition


# --- PNG, as far as this test needs it: 8-bit RGB(A) and palettes ---------

def decode_png(data):
    """(width, height, rows): each row a list of (r, g, b)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if interlace or depth not in (1, 2, 4, 8):
                raise ValueError("an interlaced or 16-bit PNG")
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    step = max(1, channels * depth // 8)
    stride = (width * channels * depth + 7) // 8
    raw = zlib.decompress(idat)
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - step] if x >= step else 0
            b = previous[x]
            c = previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if colour == 3 or colour == 0:
            per_byte = 8 // depth
            values = [(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
                      for x in range(width)]
            if colour == 3:
                rows.append([palette[v] for v in values])
            else:
                rows.append([(v * 255 // ((1 << depth) - 1),) * 3 for v in values])
        else:
            rows.append([tuple(line[x * channels:x * channels + 3]) if channels >= 3
                         else (line[x * channels],) * 3 for x in range(width)])
    return width, height, rows


def luminance(pixel):
    r, g, b = pixel
    return (299 * r + 587 * g + 114 * b) // 1000


def chart_lines(rows):
    """The chart's long straight lines: (kind, at, start, end) for each row or
    column that holds a run of at least 40 dark pixels."""
    height, width = len(rows), len(rows[0])
    dark = [[luminance(p) < 128 for p in row] for row in rows]
    lines = []
    for kind, count, length, at in (("row", height, width, lambda i, j: dark[i][j]),
                                    ("column", width, height, lambda i, j: dark[j][i])):
        for i in range(count):
            run = 0
            for j in range(length + 1):
                if j < length and at(i, j):
                    run += 1
                    continue
                if run >= 40:
                    lines.append((kind, i, j - run, j))
                run = 0
    return lines


def line_kept(shot, box, scale, line):
    """Whether a line of the chart is still drawn in a screenshot of it
    scaled by `scale` into `box` (left, top in device pixels): along at least
    nine tenths of it, some pixel across it is clearly darker than paper."""
    kind, at, start, end = line
    left, top = box
    across = range(int(at * scale) - 1, int((at + 1) * scale) + 2)
    along = range(int(start * scale) + 2, int(end * scale) - 2)
    if len(along) <= 0:
        return True
    kept = 0
    for j in along:
        pixels = [shot[top + i][left + j] if kind == "row" else shot[top + j][left + i]
                  for i in across]
        kept += min(luminance(p) for p in pixels) < 200
    return kept >= 0.9 * len(along)


# --- the service and the browsers ------------------------------------------

def start_server(program):
    server = subprocess.Popen([program, "--listen", "127.0.0.1:0", "--threads", "2"],
                              stderr=subprocess.PIPE, text=True, start_new_session=True)
    deadline = time.monotonic() + WAIT
    while time.monotonic() < deadline:
        line = server.stderr.readline()
        found = re.search(r"listening on http://127\.0\.0\.1:(\d+)/", line)
        if found:
            # The log goes on being read, so that the server never blocks on it.
            threading.Thread(target=server.stderr.read, daemon=True).start()
            return server, f"http://127.0.0.1:{found.group(1)}"
        if not line and server.poll() is not None:
            break
    raise RuntimeError("numchart-serve did not start")


def start_browser(profile, javascript=True, language="sk", phone=False, ratio=2.0):
    # A folder of its own for every browser: a profile keeps its preferences.
    profile = tempfile.mkdtemp(dir=profile)
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--no-first-run", "--no-default-browser-check", "--disable-extensions",
                     "--disable-background-networking", "--disable-sync",
                     "--disable-component-update", "--hide-scrollbars",
                     f"--user-data-dir={profile}", f"--lang={language}"):
        options.add_argument(argument)
    prefs = {"intl.accept_languages": language}
    if not javascript:
        prefs["profile.managed_default_content_settings.javascript"] = 2
    options.add_experimental_option("prefs", prefs)
    if phone:
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": 360, "height": 740, "pixelRatio": ratio, "touch": True}})
    else:
        options.add_argument("--window-size=1280,1000")
        options.add_argument("--force-device-scale-factor=1")
    service = Service(CHROMEDRIVER, popen_kw={"start_new_session": True})
    try:
        driver = webdriver.Chrome(service=service, options=options)
    except BaseException:
        end_service(service)
        raise
    if not phone:
        driver.set_window_size(1280, 1000)
    return driver, service


def end_service(service):
    process = getattr(service, "process", None)
    if process is None:
        return
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def end_browser(driver, service):
    try:
        driver.quit()
    except Exception:  # a browser that already went away
        pass
    end_service(service)


def end_profile_processes(profile):
    """Whatever still runs with the profile's folder on its command line:
    chromium's own helpers, should any have left the driver's session."""
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            command = (entry / "cmdline").read_bytes()
        except OSError:
            continue
        if str(profile).encode() in command:
            try:
                os.kill(int(entry.name), signal.SIGKILL)
            except ProcessLookupError:
                pass


def get(url):
    """(status, headers, body) of a GET."""
    try:
        with urllib.request.urlopen(url, timeout=WAIT) as response:
            return response.status, response.headers, response.read()
    except urllib.error.HTTPError as error:
        return error.code, error.headers, error.read()


def chart_query(fields, language, time_of_day, period=None):
    return urllib.parse.urlencode({
        "birth": f"{fields['birth_day']}.{fields['birth_month']}.{fields['birth_year']}",
        "period": period or f"{fields['period_month']}.{fields['period_year']}",
        "name": fields["name"], "time": time_of_day, "lang": language})


# --- what a visitor does ----------------------------------------------------

def wait_for(driver, what, condition):
    """What condition returns once it is true of a page that has finished
    loading, within WAIT seconds. While a page is half-way through loading,
    chromium-driver may refuse a command (a frame detached, a document not
    there yet): that is "not yet", and the last such refusal is named when the
    wait ends in vain."""
    deadline = time.monotonic() + WAIT
    refused = None
    while True:
        try:
            if driver.execute_script("return document.readyState") == "complete":
                result = condition(driver)
                if result:
                    return result
        except WebDriverException as error:
            refused = error
        if time.monotonic() > deadline:
            check(False, f"waited in vain for {what}"
                  + (f" (the browser last said: {refused.msg})" if refused else ""))
            return None
        time.sleep(0.05)


def chart_loaded(driver):
    return driver.execute_script(
        "const c = document.getElementById('chart');"
        "return c && c.complete && c.naturalWidth > 0 ? c.currentSrc : null;")


def type_form_by_keyboard(driver, typed):
    """Tab into the first field and type every field, Tab between them,
    Enter at the end: no click, as a keyboard user fills the form in. Returns
    once the answer has replaced what was shown (the script's update, or a
    new page without it)."""
    # The main part shown now is marked; the answer is a main part without
    # the mark, whether the script put it in place or a new page came.
    driver.execute_script("document.querySelector('main').dataset.answered = 'before'")
    body = driver.find_element(By.TAG_NAME, "body")
    body.click()
    actions = webdriver.ActionChains(driver)
    for _ in range(10):
        webdriver.ActionChains(driver).send_keys(Keys.TAB).perform()
        if driver.switch_to.active_element.get_attribute("id") == "birth_day":
            break
    if not check(driver.switch_to.active_element.get_attribute("id") == "birth_day",
                 "Tab reaches the birth day's field"):
        return
    actions = webdriver.ActionChains(driver)
    for index, field in enumerate(FIELD_IDS):
        # Whatever the field held goes first, as a user selects it and types.
        actions.key_down(Keys.CONTROL).send_keys("a").key_up(Keys.CONTROL)
        actions.send_keys(typed[field])
        actions.send_keys(Keys.TAB if index < len(FIELD_IDS) - 1 else Keys.ENTER)
    actions.perform()
    wait_for(driver, "the answer to the form", lambda d: d.execute_script(
        "const main = document.querySelector('main');"
        "return main !== null && main.dataset.answered !== 'before';"))


def field_values(driver):
    return {field: driver.find_element(By.ID, field).get_attribute("value") for field in FIELD_IDS}


def check_form(driver, language, label):
    check(driver.execute_script("return document.documentElement.lang") == language,
          f"{label}: the page is in {language}")
    for field, name in zip(FIELD_IDS, FIELD_NAMES[language]):
        element = driver.find_element(By.ID, field)
        check(element.accessible_name == name,
              f"{label}: {field} is read as {name!r}, not {element.accessible_name!r}")


def loaded_bytes(driver):
    """The bytes of the picture the browser shows as the chart, from its cache."""
    loaded = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "fetch(document.getElementById('chart').currentSrc, {cache: 'force-cache'})"
        ".then(r => r.arrayBuffer()).then(b => done(Array.from(new Uint8Array(b))))"
        ".catch(e => done(null));")
    return bytes(loaded) if loaded is not None else None


def check_chart_page(driver, base, typed, language, label, javascript):
    source = wait_for(driver, f"{label}: the chart", chart_loaded)
    if not source:
        return None
    size = driver.execute_script(
        "const c = document.getElementById('chart');"
        "return [c.naturalWidth, c.naturalHeight, c.clientWidth, c.clientHeight];")
    check(size == [640, 480, 640, 480], f"{label}: the chart is 640 x 480 at 640 x 480, not {size}")
    # The page's state is its URL: the fields as typed.
    url = urllib.parse.urlparse(driver.current_url)
    query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
    check(all(query.get(field) == typed[field] for field in FIELD_IDS),
          f"{label}: the address holds the fields ({driver.current_url})")
    # What the browser shows is /chart.png for what was typed, at the time the
    # page painted on it.
    shown = urllib.parse.parse_qs(urllib.parse.urlparse(source).query)
    time_of_day = shown.get("time", [""])[0]
    check(re.fullmatch(r"\d\d:\d\d:\d\d", time_of_day), f"{label}: the chart's time {time_of_day!r}")
    status, headers, expected = get(f"{base}/chart.png?{chart_query(typed, language, time_of_day)}")
    check(status == 200 and headers.get("Content-Type") == "image/png",
          f"{label}: /chart.png answers {status} {headers.get('Content-Type')}")
    check(loaded_bytes(driver) == expected,
          f"{label}: the chart shown is /chart.png for what was typed")
    # The values table: the life path as /values.json has it.
    status, _, values = get(f"{base}/values.json?{chart_query(typed, language, time_of_day)}")
    life_path = json.loads(values)["lifePath"]["text"] if status == 200 else None
    rows = {row.find_element(By.TAG_NAME, "th").text: row.find_elements(By.TAG_NAME, "td")
            for row in driver.find_elements(By.CSS_SELECTOR, "table.values tbody tr")}
    heading = {"sk": "Zivotna cesta", "en": "Life path"}[language]
    check(heading in rows and rows[heading][0].text == life_path and life_path == "1(10)",
          f"{label}: the values table's {heading} reads {life_path!r}")
    check(heading in rows and rows[heading][1].text.endswith("-> 1"),
          f"{label}: the life path's working is shown")
    days = driver.find_elements(By.CSS_SELECTOR, "table.days tbody tr")
    check(len(days) == 31, f"{label}: March has 31 days in the table, not {len(days)}")
    links = {a.get_attribute("href").split("?")[0].rsplit("/", 1)[1]
             for a in driver.find_elements(By.CSS_SELECTOR, ".downloads a")}
    check(links == {"chart.jpg", "chart.png", "chart.pdf"}, f"{label}: the downloads {links}")
    for link in driver.find_elements(By.CSS_SELECTOR, ".downloads a"):
        status, headers, _ = get(link.get_attribute("href"))
        check(status == 200, f"{label}: {link.text} answers {status}")
    shown_print = driver.find_element(By.ID, "print").is_displayed()
    check(shown_print == javascript,
          f"{label}: the print button is {'shown' if shown_print else 'hidden'}")
    return time_of_day


def ink_box(rows):
    """The box of a picture's pixels darker than paper: left, top, right,
    bottom (exclusive)."""
    inked_rows = [y for y, row in enumerate(rows) if any(luminance(p) < 250 for p in row)]
    inked_columns = [x for x in range(len(rows[0])) if any(luminance(row[x]) < 250 for row in rows)]
    if not inked_rows or not inked_columns:
        return None
    return inked_columns[0], inked_rows[0], inked_columns[-1] + 1, inked_rows[-1] + 1


def check_print(driver, base, label, folder):
    """Printing: one A4 page, the chart alone over its top half inside the
    margin the window's Tlac leaves (150 of 1200 dots an inch)."""
    printed = driver.execute_cdp_cmd("Page.printToPDF", {"preferCSSPageSize": True,
                                                         "printBackground": False})
    pdf = base64.b64decode(printed["data"])
    path = pathlib.Path(folder) / "print.pdf"
    path.write_bytes(pdf)
    info = subprocess.run(["pdfinfo", str(path)], capture_output=True, text=True).stdout
    check(re.search(r"^Pages:\s+1$", info, re.M), f"{label}: the print has one page")
    size = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+) pts", info, re.M)
    check(size and abs(float(size.group(1)) - 595.3) < 1 and abs(float(size.group(2)) - 841.9) < 1,
          f"{label}: the print is A4 portrait ({size and size.group(0)})")
    resolution = 50
    subprocess.run(["pdftoppm", "-r", str(resolution), "-png", "-singlefile", str(path),
                    str(path.with_suffix(""))], check=True)
    _, _, rows = decode_png(path.with_suffix(".png").read_bytes())
    printed = ink_box(rows)
    _, _, chart = decode_png(get(driver.execute_script(
        "return document.getElementById('chart').currentSrc").replace("&scale=2", ""))[2])
    drawn = ink_box(chart)
    if not check(printed and drawn, f"{label}: the print shows the chart"):
        return
    # Where the chart's ink lands when the chart fills Tlac's rectangle: 150
    # of 1200 dots an inch (3.175 mm) in from the left, top and right, and up
    # to 3.175 mm above the middle of the page.
    margin, width, height = 3.175, 210 - 2 * 3.175, 297 / 2 - 2 * 3.175
    expected = (margin + drawn[0] * width / 640, margin + drawn[1] * height / 480,
                margin + drawn[2] * width / 640, margin + drawn[3] * height / 480)
    found = tuple(v * 25.4 / resolution for v in printed)
    check(all(abs(a - b) <= 1.0 for a, b in zip(found, expected)),
          f"{label}: the chart's ink is printed at {found} mm, not {expected}")


def check_refused(driver, base, typed, language, label, message):
    refused = dict(typed, birth_month="13")
    type_form_by_keyboard(driver, refused)
    shown = wait_for(driver, f"{label}: the refusal",
                     lambda d: d.find_elements(By.CSS_SELECTOR, "#refusals li"))
    if shown:
        check(shown[0].text == message, f"{label}: the refusal reads {shown[0].text!r}")
    check(field_values(driver) == refused, f"{label}: the fields stay as typed")
    check(not driver.find_elements(By.ID, "chart"), f"{label}: no chart for refused input")
    status, headers, body = get(driver.current_url)
    check(status == 400 and headers.get("Content-Type", "").startswith("text/html")
          and message.encode() in body, f"{label}: the refused page answers {status}")


def check_language_switch(driver, typed, label, to):
    link = driver.find_element(By.ID, "language")
    link.send_keys(Keys.ENTER)
    wait_for(driver, f"{label}: the page in {to}",
             lambda d: d.execute_script("return document.documentElement.lang") == to)
    check_form(driver, to, label)
    check(field_values(driver) == typed, f"{label}: the switch keeps the fields")


def desktop(base, profile, folder, javascript):
    label = "desktop" + ("" if javascript else ", no JavaScript")
    driver, service = start_browser(profile, javascript=javascript)
    try:
        driver.get(base + "/")
        check_form(driver, "sk", label)
        check(driver.execute_script("return document.documentElement.scrollWidth") <= 1280,
              f"{label}: nothing scrolls sideways")
        # A mark on the document shows whether the answer came without a reload.
        driver.execute_script("window.numchartNotReloaded = true")
        type_form_by_keyboard(driver, TYPED)
        kept = driver.execute_script("return window.numchartNotReloaded === true")
        check(kept == javascript, f"{label}: the chart came {'without' if kept else 'with'} a reload")
        if check_chart_page(driver, base, TYPED, "sk", label, javascript) and folder:
            driver.save_screenshot(str(pathlib.Path(folder) / f"desktop-sk{'' if javascript else '-nojs'}.png"))
        if javascript:
            check_print(driver, base, label, profile)
        check_language_switch(driver, TYPED, label, "en")
        check_chart_page(driver, base, TYPED, "en", label + " in English", javascript)
        if folder and javascript:
            driver.save_screenshot(str(pathlib.Path(folder) / "desktop-en.png"))
        check_refused(driver, base, TYPED, "en", label + " in English", "Invalid month!")
        if folder and javascript:
            driver.save_screenshot(str(pathlib.Path(folder) / "desktop-en-refused.png"))
        check_language_switch(driver, dict(TYPED, birth_month="13"), label, "sk")
        check_refused(driver, base, TYPED, "sk", label, "Chybne zadany mesiac!")
    finally:
        end_browser(driver, service)


def phone(base, profile, folder):
    label = "360 x 740"
    for language in ("sk", "en"):
        driver, service = start_browser(profile, language=language, phone=True)
        try:
            driver.get(base + "/")
            size = driver.execute_script("return [window.innerWidth, devicePixelRatio]")
            check(size == [360, 2], f"{label}: the phone's window is {size}")
            check_form(driver, language, label)
            fields = [driver.find_element(By.ID, field) for field in FIELD_IDS]
            fields.append(driver.find_element(By.ID, "spust"))
            for element in fields:
                height = element.size["height"]
                check(height >= 44, f"{label}: {element.get_attribute('id')} is {height} px high")
            check(all(f.get_attribute("inputmode") == "numeric" for f in fields[:5]),
                  f"{label}: the number fields ask for a numeric keyboard")
            if folder:
                driver.save_screenshot(str(pathlib.Path(folder) / f"phone-{language}-form.png"))
            type_form_by_keyboard(driver, TYPED)
            source = wait_for(driver, f"{label}: the chart", chart_loaded)
            if not source:
                continue
            check("scale=2" in source, f"{label}: a screen of two pixels to one takes {source}")
            for link in driver.find_elements(By.CSS_SELECTOR, "#language, .downloads a"):
                check(link.size["height"] >= 44, f"{label}: the link {link.text} is "
                      f"{link.size['height']} px high")
            overflow = driver.execute_script(
                "return [document.documentElement.scrollWidth, window.innerWidth]")
            check(overflow[0] <= overflow[1], f"{label}: the page is {overflow[0]} px wide")
            box = driver.execute_script(
                "const c = document.getElementById('chart'); c.scrollIntoView();"
                "const r = c.getBoundingClientRect();"
                "return [r.left, r.top, r.width, r.height, c.naturalWidth];")
            left, top, width, height, natural = box
            check(300 <= width <= 360 and abs(height - width * 0.75) <= 1.5,
                  f"{label}: the chart is {width} x {height}, within the width")
            check(natural == 640, f"{label}: the doubled chart is {natural} px wide at 2x")
            time_of_day = urllib.parse.parse_qs(urllib.parse.urlparse(source).query)["time"][0]
            query = chart_query(TYPED, language, time_of_day)
            _, _, reference = decode_png(get(f"{base}/chart.png?{query}")[2])
            doubled = get(f"{base}/chart.png?{query}&scale=2")[2]
            check(loaded_bytes(driver) == doubled, f"{label}: the browser shows the doubled PNG")
            width2, height2, rows2 = decode_png(doubled)
            check((width2, height2) == (1280, 960) and all(
                rows2[y][x] == reference[y // 2][x // 2] for y in range(0, 960, 3)
                for x in range(1280)), f"{label}: the doubled PNG is the chart's pixels doubled")
            shot = driver.get_screenshot_as_png()
            if folder:
                pathlib.Path(folder, f"phone-{language}-chart.png").write_bytes(shot)
            # Every long line of the chart is still drawn at that width.
            _, _, screen = decode_png(shot)
            scale = width * 2 / 640
            lines = chart_lines(reference)
            lost = [line for line in lines
                    if not line_kept(screen, (round(left * 2), round(top * 2)), scale, line)]
            check(len(lines) > 20 and not lost,
                  f"{label}: of the chart's {len(lines)} lines these are lost: {lost[:5]}")
        finally:
            end_browser(driver, service)


def main():
    program = sys.argv[1]
    folder = sys.argv[2] if len(sys.argv) > 2 else None
    if folder:
        os.makedirs(folder, exist_ok=True)
    server, base = start_server(program)
    try:
        status, headers, _ = get(base + "/")
        check(status == 200 and headers.get("Content-Security-Policy") == "default-src 'self'",
              "the page is sent with its security policy")
        for name, run in (("desktop", lambda p: desktop(base, p, folder, True)),
                          ("phone", lambda p: phone(base, p, folder)),
                          ("no JavaScript", lambda p: desktop(base, p, folder, False))):
            with tempfile.TemporaryDirectory(prefix="numchart-page-browser-") as profile:
                try:
                    run(profile)
                except Exception:
                    check(False, f"{name}: {traceback.format_exc()}")
                finally:
                    end_profile_processes(profile)
    finally:
        os.killpg(server.pid, signal.SIGTERM)
        try:
            server.wait(timeout=20)
        except subprocess.TimeoutExpired:
            os.killpg(server.pid, signal.SIGKILL)
            server.wait()
    # Asked to stop, it stops cleanly (under the sanitizers: with nothing to report).
    check(server.returncode == 0, f"numchart-serve ended with status {server.returncode}")
    if failures:
        print(f"{len(failures)} checks failed")
        sys.exit(1)
    print("the page works in chromium: desktop, 360 x 740, both languages, without JavaScript")


if __name__ == "__main__":
    main()
