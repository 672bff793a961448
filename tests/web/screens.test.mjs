// The page on every screen in headless Chromium, compared with the console
// program built for Linux. On phones and a tablet (puppeteer's device
// descriptors, with touch events) a whole session played through the input
// line under the terminal shows the console dialogue and offers the same
// coords.dat, the terminal fits its box (no sideways scrolling, nothing cut
// off, a font of at least 12 px, one column below 800 px) and axe-core
// finds nothing against WCAG 2.2 AA and its best practice. The input line
// and the terminal edit one line; Backspace crosses wrapped rows; Tab and
// Shift+Tab leave the terminal. Screenshots go to build-web/screenshots/.
//   node --test tests/web/    (after building the presets default and web)
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { before, test } from 'node:test';
import { KnownDevices } from 'puppeteer-core';

import {
  answerPrompts,
  axeViolations,
  browserSession,
  downloadedCoords,
  exitStatus,
  layout,
  picturesDrawn,
  sendLine,
  terminalText,
  typeKeys,
  waitForText,
} from './chromium.mjs';
import {
  FULL_INPUT,
  FULL_SCRIPT,
  GUESS_PROMPT,
  RANGE_PROMPT,
  SCREENSHOTS,
  linuxRun,
  screenLines,
  terminalScreen,
} from './reference.mjs';

const TIMEOUT = { timeout: 180000 };
const DEVICES = ['Pixel 5', 'iPhone 12', 'iPad Mini'].flatMap((name) => [name, `${name} landscape`]);
const ONE_COLUMN_BELOW = 800;
const MIN_FONT_PX = 12;

const session = browserSession();
let linux;

before(async () => {
  linux = linuxRun(FULL_INPUT);
  assert.equal(linux.status, 0);
});


// The terminal fits its box, the page does not scroll sideways, and a
// narrow page is one column: the terminal, the input line, the pictures.
function assertFits(shown, what) {
  const facts = `${what}: ${JSON.stringify(shown)}`;
  assert.ok(shown.fontSize >= MIN_FONT_PX, facts);
  // The font is smaller than the largest only where 80 columns need it.
  assert.ok(shown.cols >= 80 || shown.fontSize === MIN_FONT_PX, facts);
  assert.ok(shown.screen.width <= shown.xterm.width + 0.5, `the terminal is cut off: ${facts}`);
  assert.ok(shown.frame.right <= shown.viewportWidth + 0.5, facts);
  assert.ok(shown.scrollWidth <= shown.viewportWidth, `the page scrolls sideways: ${facts}`);
  if (shown.viewportWidth < ONE_COLUMN_BELOW) {
    assert.ok(shown.inputLine !== null, facts);
    assert.ok(shown.frame.bottom <= shown.inputLine.top, facts);
    assert.ok(shown.inputLine.bottom <= shown.pictures.top, facts);
    assert.ok(Math.abs(shown.pictures.left - shown.frame.left) < 1, facts);
  }
}

const controlsDisabled = (page) =>
  page.$$eval('#console-line input, #console-line button', (all) => all.map((e) => e.disabled));

for (const name of DEVICES) {
  test(`${name}: a whole session through the input line, the page fitted to the screen`, TIMEOUT, async () => {
    const page = await session.open({ device: KnownDevices[name] });
    await waitForText(page, RANGE_PROMPT);
    assert.equal(await page.evaluate(() => matchMedia('(any-pointer: coarse)').matches), true);
    // A tap on the terminal brings up no soft keyboard beside the input line.
    assert.equal(await page.$eval('#terminal textarea', (e) => e.inputMode), 'none');
    assertFits(await layout(page), `${name} at the first prompt`);
    assert.deepEqual(await axeViolations(page), [], `${name} at the first prompt`);

    // Enter on the soft keyboard for some lines, a tap on Send for others.
    await answerPrompts(page, FULL_SCRIPT, (line, n) => sendLine(page, line, { button: n % 2 === 1 }));
    assert.equal(await exitStatus(page), 0);
    assert.equal(await terminalText(page), terminalScreen(linux.output, FULL_SCRIPT));
    const coords = await downloadedCoords(page);
    assert.ok(coords !== null && coords.equals(linux.coords), 'the download holds the Linux build\'s bytes');
    assert.deepEqual(await controlsDisabled(page), [true, true, true], 'the input line takes nothing once the run has ended');

    assertFits(await layout(page), `${name} after the run`);
    assert.deepEqual(await axeViolations(page), [], `${name} after the run`);
    await page.screenshot({ path: join(SCREENSHOTS, `${name.replaceAll(' ', '-')}.png`), fullPage: true });
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

test('the input line and the terminal edit one pending line', TIMEOUT, async () => {
  const page = await session.open({ device: KnownDevices['Pixel 5'] });
  await waitForText(page, RANGE_PROMPT);
  const field = () => page.$eval('#console-input', (e) => e.value);
  // Begun in the terminal, carried on in the input line, mended in the
  // terminal, sent from the input line.
  await typeKeys(page, '-3.5');
  assert.equal(await field(), '-3.5');
  await page.tap('#console-input');
  await page.keyboard.press('End');
  await page.keyboard.type(' -2.5x');
  await waitForText(page, `${RANGE_PROMPT}-3.5 -2.5x`);
  await typeKeys(page, '\b');
  assert.equal(await field(), '-3.5 -2.5');
  await page.tap('#console-line button[type=submit]');
  await waitForText(page, GUESS_PROMPT);
  assert.equal(await field(), '');

  // The rest of the session sent at once, before the program reads any of
  // it (as the field's input and submit events, all in one go): each line
  // waits for the read that takes it, the empty last one answers the pause.
  await page.evaluate((lines) => {
    const input = document.getElementById('console-input');
    for (const line of lines) {
      input.value = line;
      input.dispatchEvent(new Event('input', { bubbles: true }));
      input.form.requestSubmit();
    }
  }, FULL_SCRIPT.slice(1));
  assert.equal(await exitStatus(page, 60000), 0);
  const coords = await downloadedCoords(page);
  assert.ok(coords !== null && coords.equals(linux.coords));
  const text = await terminalText(page);
  assert.ok(text.includes(screenLines(`${GUESS_PROMPT}${FULL_SCRIPT.slice(1).join('\n')}\n`)), text);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('End input does what Ctrl+D does (on a phone in the dark scheme)', TIMEOUT, async () => {
  const ended = linuxRun('', { errorText: true });
  assert.equal(ended.status, 4);
  const page = await session.open({
    device: KnownDevices['iPhone 12'],
    before: (p) => p.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]),
  });
  await waitForText(page, RANGE_PROMPT);
  assert.deepEqual(await axeViolations(page), [], 'the input line in the dark scheme');
  // Not while a line is pending: the line stays.
  await page.tap('#console-input');
  await page.keyboard.type('1');
  await page.tap('#end-input');
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal(await page.evaluate(() => window.valkaron.running), true);
  assert.equal(await page.$eval('#console-input', (e) => e.value), '1');
  await page.tap('#console-input');
  await page.keyboard.press('Backspace');
  await page.tap('#end-input');
  assert.equal(await exitStatus(page), 4);
  assert.equal(await terminalText(page), terminalScreen(ended.output, []));
  assert.deepEqual(await controlsDisabled(page), [true, true, true]);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('Backspace goes back across wrapped rows at the narrowest width', TIMEOUT, async () => {
  const page = await session.open({ device: KnownDevices['iPhone SE'] });
  await waitForText(page, RANGE_PROMPT);
  const shown = await layout(page);
  assertFits(shown, 'iPhone SE');
  const slip = 'x'.repeat(shown.cols + 3);
  // The prompt and the slip take three rows or more.
  assert.ok(RANGE_PROMPT.length + slip.length > 2 * shown.cols, JSON.stringify(shown));
  const rubOut = '\b'.repeat(slip.length);
  // In the terminal, then in the input line.
  await typeKeys(page, `${slip}${rubOut}${FULL_SCRIPT[0]}\n`);
  await waitForText(page, GUESS_PROMPT);
  await page.tap('#console-input');
  await page.keyboard.type(slip);
  await waitForText(page, `${GUESS_PROMPT}${slip}`);
  await page.screenshot({ path: join(SCREENSHOTS, 'iPhone-SE-wrapped-line.png') });
  for (let i = 0; i < slip.length; ++i) await page.keyboard.press('Backspace');
  await page.keyboard.type(FULL_SCRIPT[1]);
  await page.keyboard.press('Enter');
  // The other lines, each once its prompt shows (the program runs on while
  // the page takes keys: a line typed before its prompt would be echoed
  // amid the output, as a console does).
  await answerPrompts(page, FULL_SCRIPT, (line, n) => (n < 2 ? null : sendLine(page, line)));
  assert.equal(await exitStatus(page), 0);
  assert.equal(await terminalText(page), terminalScreen(linux.output, FULL_SCRIPT));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('on a screen with a mouse the input line shows through its toggle; Tab and Shift+Tab leave the terminal', TIMEOUT, async () => {
  const page = await session.open();
  await waitForText(page, RANGE_PROMPT);
  const focused = () =>
    page.evaluate(() => ({
      id: document.activeElement?.id ?? '',
      inTerminal: document.getElementById('terminal').contains(document.activeElement),
    }));
  assert.equal((await layout(page)).inputLine, null, 'no input line where no pointer is coarse');
  const terminalKeyboard = () => page.$eval('#terminal textarea', (e) => e.inputMode);
  assert.equal(await terminalKeyboard(), 'text');
  assert.equal((await focused()).inTerminal, true, 'the terminal has the focus when a run starts');

  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal((await focused()).inTerminal, false, 'Shift+Tab leaves the terminal');
  await page.focus('#terminal textarea');
  await page.keyboard.press('Tab');
  assert.deepEqual(await focused(), { id: 'input-line-toggle', inTerminal: false }, 'Tab leaves the terminal');

  await page.keyboard.press('Enter');
  assert.notEqual((await layout(page)).inputLine, null);
  assert.equal(await page.$eval('#input-line-toggle', (e) => e.getAttribute('aria-expanded')), 'true');
  assert.equal(await terminalKeyboard(), 'none');
  assert.equal((await focused()).id, 'console-input');
  await sendLine(page, FULL_SCRIPT[0], { touch: false });
  await waitForText(page, GUESS_PROMPT);
  assert.ok((await terminalText(page)).includes(`${RANGE_PROMPT}${FULL_SCRIPT[0]}\n`));

  // The field is labelled and asks for no corrections and no number pad.
  const field = await page.$eval('#console-input', (e) => ({
    label: e.labels[0]?.textContent.trim(),
    autocorrect: e.getAttribute('autocorrect'),
    autocapitalize: e.getAttribute('autocapitalize'),
    spellcheck: e.spellcheck,
    inputmode: e.inputMode,
    type: e.type,
  }));
  assert.ok(field.label, 'the field has a label');
  assert.deepEqual(
    { ...field, label: undefined },
    { label: undefined, autocorrect: 'off', autocapitalize: 'off', spellcheck: false, inputmode: 'text', type: 'text' },
  );
  assert.deepEqual(page.errors, []);
  await page.close();
});

// axe-core on a wide screen, light and dark: at the first prompt and after
// a whole run, with every picture drawn.
for (const scheme of ['light', 'dark']) {
  test(`axe-core finds nothing at the first prompt and after a run, ${scheme}`, TIMEOUT, async () => {
    const page = await session.open({
      before: (p) => p.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]),
    });
    await waitForText(page, RANGE_PROMPT);
    assert.deepEqual(await axeViolations(page), [], 'at the first prompt');
    await page.evaluate((text) => window.valkaron.terminal.input(text), FULL_SCRIPT.join('\r') + '\r');
    assert.equal(await exitStatus(page, 60000), 0);
    await picturesDrawn(page);
    const pictures = await page.$$eval('svg.picture', (all) =>
      all.map((svg) => ({ hidden: svg.hasAttribute('hidden'), role: svg.getAttribute('role'), name: svg.getAttribute('aria-label') })),
    );
    for (const picture of pictures) {
      assert.deepEqual({ hidden: picture.hidden, role: picture.role }, { hidden: false, role: 'img' });
      assert.ok(picture.name && picture.name.length > 10, 'each picture says in words what it shows');
    }
    assert.deepEqual(await axeViolations(page), [], 'after the run');
    await page.screenshot({ path: join(SCREENSHOTS, `wide-${scheme}.png`) });
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}
