// A page of a WebDriver session (selenium-webdriver) with the part of
// puppeteer's Page that the helpers in chromium.mjs use: evaluate,
// waitForFunction, focus, keyboard, addScriptTag, screenshot and close.
// WebDriver classic has no events from the page, so errors are caught by
// listeners put into the page once it has loaded (an error thrown before
// that is not seen) and read by readErrors().
import { writeFileSync } from 'node:fs';
import { Key } from 'selenium-webdriver';

const KEYS = { Enter: Key.ENTER, Backspace: Key.BACK_SPACE, Control: Key.CONTROL, KeyD: 'd' };
const keyOf = (name) => KEYS[name] ?? name;

// Runs fn (a function, as puppeteer's evaluate takes it) in the page with
// the arguments given; a promise that it returns is waited for.
function evaluate(driver, fn, ...args) {
  return driver.executeScript(`return (${fn}).apply(null, arguments);`, ...args);
}

function listenForErrors() {
  window.__errors = [];
  addEventListener('error', (event) => window.__errors.push(event.message));
  addEventListener('unhandledrejection', (event) => window.__errors.push(String(event.reason)));
  const consoleError = console.error.bind(console);
  console.error = (...args) => {
    window.__errors.push(args.join(' '));
    consoleError(...args);
  };
}

// Loads url in the session's window; resolves to the page once the page's
// program object exists.
export async function openWebDriverPage(driver, url) {
  await driver.get(url);
  const page = {
    evaluate: (fn, ...args) => evaluate(driver, fn, ...args),
    async waitForFunction(fn, { timeout = 30000, polling = 50 } = {}, ...args) {
      const deadline = Date.now() + timeout;
      for (;;) {
        const value = await evaluate(driver, fn, ...args);
        if (value) return value;
        if (Date.now() > deadline) throw new Error(`waiting failed: ${timeout} ms exceeded: ${fn}`);
        await new Promise((resolve) => setTimeout(resolve, polling));
      }
    },
    focus: (selector) => evaluate(driver, (s) => document.querySelector(s).focus(), selector),
    // Keys go to the element in focus, one action each, as a user types.
    keyboard: {
      type: (text) => driver.actions().sendKeys(text).perform(),
      press: (name) => driver.actions().sendKeys(keyOf(name)).perform(),
      down: (name) => driver.actions().keyDown(keyOf(name)).perform(),
      up: (name) => driver.actions().keyUp(keyOf(name)).perform(),
    },
    addScriptTag: ({ content }) =>
      evaluate(
        driver,
        (text) => {
          const script = document.createElement('script');
          script.textContent = text;
          document.head.append(script);
        },
        content,
      ),
    async screenshot({ path }) {
      writeFileSync(path, Buffer.from(await driver.takeScreenshot(), 'base64'));
    },
    readErrors: () => evaluate(driver, () => window.__errors ?? ['the error listeners are gone']),
    close: () => driver.get('about:blank'),
  };
  await page.waitForFunction(() => window.valkaron !== undefined, { timeout: 30000 });
  await evaluate(driver, listenForErrors);
  return page;
}
