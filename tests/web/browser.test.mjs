// The page in headless Chromium, compared with the console program built
// for Linux: a whole session typed key by key shows the same dialogue and
// offers the same coordinates file, lines typed ahead wait for their reads
// (and the text for screen readers keeps to the screen's cells), a browser
// without workers runs the program on the page, failures end
// with the long report, and Play again starts afresh.
//   node --test tests/web/    (after building the presets default and web)
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';

import {
  answerPrompts,
  browserSession,
  downloadedCoords,
  exitStatus,
  terminalText,
  typeKeys,
  waitForText,
} from './chromium.mjs';
import {
  FULL_INPUT,
  FULL_SCRIPT,
  RANGE_PROMPT,
  SCREENSHOTS,
  linuxRun,
  screenLines,
  terminalScreen,
  inputOf,
} from './reference.mjs';

// The seven stages' lines and the empty line that answers the pause.
const STAGE_LINES = FULL_SCRIPT.slice(0, -1);
const TIMEOUT = { timeout: 120000 };

const session = browserSession();



test('a whole session typed key by key shows the console dialogue and offers its coords.dat', TIMEOUT, async () => {
  const linux = linuxRun(FULL_INPUT);
  assert.equal(linux.status, 0);
  const page = await session.open();

  // Each line is typed once its prompt shows; the first with a slip that
  // Backspace mends.
  const typed = FULL_SCRIPT;
  await answerPrompts(page, typed, (line, n) =>
    typeKeys(page, (n === 0 ? line.replace('-3.5', '-3.9\b5') : line) + '\n'),
  );

  assert.equal(await exitStatus(page), 0);
  assert.equal(await terminalText(page), terminalScreen(linux.output, typed));
  const coords = await downloadedCoords(page);
  assert.ok(coords !== null, 'the page offers coords.dat for download');
  assert.ok(coords.equals(linux.coords), 'the download holds the Linux build\'s bytes');
  assert.match(await page.$eval('#status', (e) => e.textContent), /complete \(exit status 0\)/);
  const firstPromptMs = await page.evaluate(() => window.valkaron.firstPromptMs);
  console.log(`first prompt ${firstPromptMs.toFixed(0)} ms after the page began to load`);
  await page.screenshot({ path: join(SCREENSHOTS, 'finished-run.png') });
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('lines typed ahead wait for the reads that take them', TIMEOUT, async () => {
  const linux = linuxRun(FULL_INPUT);
  const page = await session.open();
  // The whole session, the Enter for the pause included, arrives at once
  // as soon as the first prompt shows (as a paste would).
  await waitForText(page, RANGE_PROMPT);
  await page.evaluate((text) => window.valkaron.terminal.input(text), FULL_SCRIPT.join('\r') + '\r');
  assert.equal(await exitStatus(page, 60000), 0);
  const coords = await downloadedCoords(page);
  assert.ok(coords !== null && coords.equals(linux.coords));
  // Every line is echoed at once, then the program's output follows
  // without them: from the second prompt on, the console's transcript.
  const text = await terminalText(page);
  const echo = `${RANGE_PROMPT}${FULL_SCRIPT.join('\n')}\n`;
  assert.ok(text.includes(screenLines(echo)), text);
  const dialogue = screenLines(linux.output.replaceAll('\r', ''));
  const fromStage1Results = dialogue.slice(dialogue.indexOf("\nNewton's Method result:"));
  assert.ok(text.endsWith(fromStage1Results), text);
  // The text for screen readers lies over the screen's: each row of it
  // as wide as its characters' cells.
  const misaligned = await page.evaluate(() => {
    const cell = document.querySelector('.xterm-screen').getBoundingClientRect().width / window.valkaron.terminal.cols;
    return [...document.querySelectorAll('.xterm-accessibility-tree > div')]
      .filter((row) => row.textContent.trim() !== '')
      .map((row) => ({ text: row.textContent, width: row.getBoundingClientRect().width, cells: row.textContent.length * cell }))
      .filter((row) => Math.abs(row.width - row.cells) > 0.5);
  });
  assert.deepEqual(misaligned, []);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// A browser that starts no worker: the program runs on the page, with the
// same dialogue, file and pictures.
test('without workers the program runs on the page itself', TIMEOUT, async () => {
  const linux = linuxRun(FULL_INPUT);
  const page = await session.open({ before: (p) => p.evaluateOnNewDocument(() => delete window.Worker) });
  await waitForText(page, RANGE_PROMPT);
  await page.evaluate((text) => window.valkaron.terminal.input(text), FULL_SCRIPT.join('\r') + '\r');
  assert.equal(await exitStatus(page, 60000), 0);
  assert.equal(await page.evaluate(() => window.valkaron.programThread), 'page');
  const coords = await downloadedCoords(page);
  assert.ok(coords !== null && coords.equals(linux.coords));
  assert.ok((await terminalText(page)).endsWith(screenLines(linux.output.replaceAll('\r', '')).slice(-200)));
  await page.evaluate(() => window.valkaron.drawn());
  assert.equal(await page.$eval('#map', (svg) => svg.hasAttribute('hidden') || svg.childElementCount === 0), false);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Endings with a failure report: the error-text file is built into the page's
// program, so the report takes the long form that the Linux build shows with
// MSGRT.EER beside it. The lines are typed as their prompts show; the last
// answers the pause.
const FAILURES = [
  { what: 'letters for a bound', typed: ['abc', ''] },
  { what: 'a letter for the guess of stage 2', typed: [...STAGE_LINES.slice(0, 3), 'x', ''] },
  // Ctrl+D ends the input: the report of the input's end, and the pause
  // reads the end too.
  { what: 'the end of the input', typed: [], endOfInput: true },
];

for (const failure of FAILURES) {
  test(`a failure ends with the long report: ${failure.what}`, TIMEOUT, async () => {
    const input = inputOf(failure.typed);
    const linux = linuxRun(input, { errorText: true });
    assert.equal(linux.status, 4);
    assert.match(linux.output, /In statement \d+ of marlowSEEK\.cpp/);
    const page = await session.open();
    await answerPrompts(page, failure.typed, (line) => typeKeys(page, line + '\n'));
    if (failure.endOfInput) {
      await waitForText(page, RANGE_PROMPT);
      await typeKeys(page, '\x04');
    }
    assert.equal(await exitStatus(page), 4);
    assert.equal(await terminalText(page), terminalScreen(linux.output, failure.typed));
    // The file was replaced at the start and holds what was written before
    // the failure: nothing.
    const coords = await downloadedCoords(page);
    assert.ok(coords !== null && coords.equals(linux.coords));
    assert.match(await page.$eval('#status', (e) => e.textContent), /failure report \(exit status 4\)/);
    if (failure === FAILURES[0]) {
      await page.screenshot({ path: join(SCREENSHOTS, 'failure-report.png') });
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

test('Play again starts a fresh run', TIMEOUT, async () => {
  const page = await session.open();
  await answerPrompts(page, ['abc', ''], (line) => typeKeys(page, line + '\n'));
  assert.equal(await exitStatus(page), 4);

  await page.click('#play-again');
  await page.waitForFunction(() => window.valkaron.runs === 2 && window.valkaron.running);
  assert.equal(await page.$eval('#ending', (e) => e.hidden), true);
  // A fresh screen: the banner and the first stage's prompt, nothing of the
  // last run; the stage is played from its start.
  const fresh = await waitForText(page, RANGE_PROMPT);
  assert.ok(fresh.startsWith('\nThis program is Valkaron'), fresh);
  assert.ok(!fresh.includes('abc'), fresh);
  await typeKeys(page, `${STAGE_LINES[0]}\n${STAGE_LINES[1]}\n`);
  await waitForText(page, 'Root 1 was found.');
  await waitForText(page, RANGE_PROMPT, 2);
  assert.equal(await page.evaluate(() => window.valkaron.running), true);
  assert.deepEqual(page.errors, []);
  await page.close();
});
