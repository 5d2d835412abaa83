#!/usr/bin/python3
"""Drives the site's pages in headless Chromium through selenium for the web tests.

Usage: page_driver.py SITE CHROMIUM CHROMEDRIVER

Serves SITE on 127.0.0.1 (a port of its own), starts Chromium with a fresh profile, says
"ready", then answers one line for each command line it reads on standard input, "ok ..." or
"error ...":

  open PATH             load PATH (with its query) from the server
  settle N SECONDS      wait until the page's program has gone to sleep more than N times and
                        sleeps with nothing left to do, or has ended:
                        "ok <sleeps> <status, or - while it runs>"
  canvas FILE           the canvas as a binary PPM file: "ok <width> <height>"
  key NAME              press and release one key in the canvas (Shift, Control, Alt, Up, Down,
                        PageUp, PageDown, Home, Tab, Space, Enter, Backspace, Escape, KP0 ... KP9
                        for the keypad's digits, or one character)
  hold NAME MS          press one key in the canvas, hold it MS milliseconds, release it
  press NAME            press one key in the canvas and hold it
  release NAME          release a key held, wherever the focus is now
  focus ID              give the element ID the keyboard's focus
  title                 "ok <the page's title>"
  text ID FILE          the text of the element ID, as UTF-8, into FILE
  frame WIDTH HEIGHT    resize the element around the canvas, as its corner would
  pointer X Y           move the pointer over canvas pixel (X, Y)
  pointer_away          move the pointer off the canvas
  wheel X Y EVENTS [PIXELS]  turn the wheel over canvas pixel (X, Y): EVENTS wheel events of
                        PIXELS pixels each (100 unless given), up (away from the user) for
                        positive EVENTS
  drag X Y X2 Y2        press the left button over canvas pixel (X, Y), move it in four steps to
                        (X2, Y2), release it there
  click_at X Y          click the left button over canvas pixel (X, Y)
  downloads FOLDER      downloads go to FOLDER from now on
  wait_file FILE SECONDS  wait until FILE is there (a download completes under its own name)
  wait_text ID SECONDS  wait until the element ID has some text
  click ID              click the element ID
  round_trip            how long a round trip through the page's event loop takes (a timer
                        of 0 ms set and run), from here: "ok <milliseconds>"

It ends at the end of its input, or on "quit", with the browser and the server.
"""
import base64
import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.keys import Keys


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def start_server(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(chromium, chromedriver, profile):
    options = Options()
    options.binary_location = chromium
    for argument in ['--headless', '--disable-gpu', '--no-first-run',
                     '--disable-background-networking', '--disable-component-update',
                     '--disable-sync', '--user-data-dir=' + profile, '--window-size=1400,1000']:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')  # Chromium's sandbox refuses to run as root
    return webdriver.Chrome(service=Service(chromedriver), options=options)


KEYS = {'Shift': Keys.SHIFT, 'Control': Keys.CONTROL, 'Alt': Keys.ALT, 'Up': Keys.ARROW_UP,
        'Down': Keys.ARROW_DOWN, 'PageUp': Keys.PAGE_UP, 'PageDown': Keys.PAGE_DOWN,
        'Tab': Keys.TAB, 'Space': Keys.SPACE, 'Escape': Keys.ESCAPE, 'Enter': Keys.ENTER,
        'Backspace': Keys.BACKSPACE, 'Home': Keys.HOME}
KEYS.update({'KP%d' % digit: getattr(Keys, 'NUMPAD%d' % digit) for digit in range(10)})

CANVAS_RGB = """
const canvas = document.getElementById('canvas');
const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
let text = '';
for (let i = 0; i < data.length; i += 4)
  text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
return [canvas.width, canvas.height, btoa(text)];
"""

PROGRESS = """
const page = window.Module && Module.suite_page;
return [page ? page.waits : 0, document.body.dataset.status || '-', !!(page && page.wake)];
"""


def answer(browser, port, words):
    command = words[0]
    if command == 'open':
        browser.get('http://127.0.0.1:%d/%s' % (port, words[1]))
        return ''
    if command == 'settle':
        # Asleep again, with no event left for it: the same count of sleeps twice in a row.
        after, deadline = int(words[1]), time.monotonic() + float(words[2])
        seen = None
        while True:
            sleeps, status, asleep = browser.execute_script(PROGRESS)
            if status != '-' or (asleep and sleeps > after and sleeps == seen):
                return '%d %s' % (sleeps, status)
            seen = sleeps if asleep else None
            if time.monotonic() > deadline:
                raise RuntimeError('the page neither slept again nor ended: %d sleeps' % sleeps)
            time.sleep(0.05)
    if command == 'canvas':
        width, height, pixels = browser.execute_script(CANVAS_RGB)
        with open(words[1], 'wb') as out:
            out.write(b'P6\n%d %d\n255\n' % (width, height))
            out.write(base64.b64decode(pixels))
        return '%d %d' % (width, height)
    if command in ('key', 'hold', 'press', 'release'):
        # Typed into the canvas, which has the focus, without the pointer going near it.
        if command != 'release':
            browser.execute_script("document.getElementById('canvas').focus()")
        key = KEYS.get(words[1], words[1])
        chain = ActionChains(browser)
        if command != 'release':
            chain.key_down(key)
        if command == 'hold':
            chain.pause(int(words[2]) / 1000)
        if command != 'press':
            chain.key_up(key)
        chain.perform()
        return ''
    if command == 'focus':
        browser.execute_script("document.getElementById(arguments[0]).focus()", words[1])
        return ''
    if command in ('wheel', 'drag', 'click_at'):
        canvas = browser.find_element('id', 'canvas')
        size = canvas.size
        # Offsets from the canvas's centre, as selenium takes them.
        places = [(int(words[i]) - size['width'] // 2, int(words[i + 1]) - size['height'] // 2)
                  for i in range(1, 5 if command == 'drag' else 3, 2)]
        chain = ActionChains(browser)
        if command == 'wheel':
            events = int(words[3])
            pixels = int(words[4]) if len(words) > 4 else 100
            for _ in range(abs(events)):
                chain.scroll_from_origin(ScrollOrigin.from_element(canvas, *places[0]), 0,
                                         -pixels if events > 0 else pixels)
        elif command == 'click_at':
            chain.move_to_element_with_offset(canvas, *places[0]).click()
        else:
            (x, y), (x2, y2) = places
            chain.move_to_element_with_offset(canvas, x, y).click_and_hold()
            for step in range(1, 5):  # a pointer that moves, not one that jumps
                chain.move_to_element_with_offset(canvas, x + (x2 - x) * step // 4,
                                                  y + (y2 - y) * step // 4)
            chain.release()
        chain.perform()
        return ''
    if command == 'frame':
        browser.execute_script("const f = document.getElementById('frame');"
                               "f.style.width = arguments[0] + 'px';"
                               "f.style.height = arguments[1] + 'px';",
                               int(words[1]), int(words[2]))
        return ''
    if command in ('pointer', 'pointer_away'):
        canvas = browser.find_element('id', 'canvas')
        size = canvas.size
        if command == 'pointer':  # offsets from the canvas's centre
            x, y = int(words[1]) - size['width'] // 2, int(words[2]) - size['height'] // 2
        else:
            x, y = -size['width'] // 2 - 20, 0
        ActionChains(browser).move_to_element_with_offset(canvas, x, y).perform()
        return ''
    if command == 'title':
        return browser.title
    if command == 'text':
        text = browser.find_element('id', words[1]).get_property('textContent')
        with open(words[2], 'w', encoding='utf-8', newline='') as out:
            out.write(text)
        return ''
    if command == 'downloads':
        browser.execute_cdp_cmd('Page.setDownloadBehavior',
                                {'behavior': 'allow', 'downloadPath': words[1]})
        return ''
    if command == 'wait_file':
        deadline = time.monotonic() + float(words[2])
        while not os.path.exists(words[1]):
            if time.monotonic() > deadline:
                raise RuntimeError('no file ' + words[1])
            time.sleep(0.05)
        return ''
    if command == 'wait_text':
        deadline = time.monotonic() + float(words[2])
        while not browser.execute_script(
                "return document.getElementById(arguments[0]).firstChild !== null", words[1]):
            if time.monotonic() > deadline:
                raise RuntimeError('no text in ' + words[1])
            time.sleep(0.05)
        return ''
    if command == 'click':
        browser.find_element('id', words[1]).click()
        return ''
    if command == 'round_trip':
        start = time.monotonic()
        browser.execute_async_script(
            'const done = arguments[arguments.length - 1]; setTimeout(done, 0);')
        return '%d' % round(1000 * (time.monotonic() - start))
    raise RuntimeError('unknown command ' + command)


def main():
    site, chromium, chromedriver = sys.argv[1:4]
    server = start_server(site)
    profile = tempfile.mkdtemp(prefix='web-test-profile-')
    browser = None
    try:
        browser = start_browser(chromium, chromedriver, profile)
        print('ready', flush=True)
        for line in sys.stdin:
            words = line.split()
            if not words:
                continue
            if words[0] == 'quit':
                break
            try:
                reply = 'ok ' + answer(browser, server.server_address[1], words)
            except Exception as error:  # said to the test, which fails the case
                reply = 'error ' + ' '.join(str(error).split())
            print(reply.rstrip(), flush=True)
    finally:
        if browser is not None:
            browser.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == '__main__':
    main()
