// The page in each of its languages, in headless Chromium: chosen from the
// browser's languages, a whole session played, then every word outside the
// terminal in that language (none of the English table's sentences left in
// the Spanish and German pages), axe-core at nothing, on a desktop light
// and dark and on a phone, with screenshots in build-web/screenshots/
// (language-<code>-*.png). The menu switches the page, pictures and all,
// and is remembered, or not where storage is refused.
//   node --test tests/web/    (after building the presets default and web)
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { test } from 'node:test';
import { KnownDevices } from 'puppeteer-core';

import en from '../../web/words/messages/en.js';
import es from '../../web/words/messages/es.js';
import de from '../../web/words/messages/de.js';
import { axeViolations, browserSession, exitStatus, picturesDrawn, preferring, waitForText } from './chromium.mjs';
import { BUILD_WEB, FULL_SCRIPT, RANGE_PROMPT, SCREENSHOTS } from './reference.mjs';

const TIMEOUT = { timeout: 300000 };
const SINGLE_FILE = join(BUILD_WEB, 'valkaron.html');
const TABLES = { en, es, de };
const session = browserSession();

async function fullRun(page) {
  await waitForText(page, RANGE_PROMPT);
  await page.evaluate((text) => window.valkaron.terminal.input(text), FULL_SCRIPT.join('\r') + '\r');
  assert.equal(await exitStatus(page, 60000), 0);
  await picturesDrawn(page);
}

const settled = (page) =>
  page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

// Every word the page shows or says outside the terminal: the text that is
// rendered (pictures included), aria-labels, and the names of the pictures.
function pageWords(page) {
  return page.evaluate(() => {
    const terminal = document.getElementById('terminal');
    const words = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const parent = node.parentElement;
      if (!parent || terminal.contains(parent) || parent.closest('script, style, [hidden], option:not(:checked)')) continue;
      if (node.textContent.trim() !== '' && parent.checkVisibility({ visibilityProperty: true })) words.push(node.textContent.trim());
    }
    for (const element of document.querySelectorAll('[aria-label], [aria-valuetext]')) {
      if (terminal.contains(element) || element.closest('[hidden]')) continue;
      for (const name of ['aria-label', 'aria-valuetext']) if (element.hasAttribute(name)) words.push(element.getAttribute(name));
    }
    return words;
  });
}

// The pieces of the English table's messages (between their places) that
// the `code` table does not share, of two words or more: none of them may
// show in a page in that language.
function englishPieces(code) {
  const forms = (m) => (typeof m === 'string' ? [m] : Object.values(m));
  const pieces = new Set();
  for (const [key, message] of Object.entries(en)) {
    const theirs = forms(TABLES[code][key]).join('\u0000');
    for (const form of forms(message)) {
      for (const piece of form.split(/\{\w+\}/)) {
        const words = piece.match(/[A-Za-z']{3,}/g) ?? [];
        if (words.length >= 2 && !theirs.includes(piece.trim())) pieces.add(piece.trim());
      }
    }
  }
  return [...pieces];
}

// Words that English sentences can hardly do without, and that neither
// Spanish nor German uses: text written in English past the table shows.
const ENGLISH_WORDS = /\b(the|and|of|with|which|from|after|each|this|your|near|closer|miles|rows)\b/i;

function englishIn(words, code) {
  const pieces = englishPieces(code);
  return words.filter((text) => ENGLISH_WORDS.test(text) || pieces.some((piece) => text.includes(piece)));
}

for (const code of ['en', 'es', 'de']) {
  test(`the page in ${code}: chosen from the browser's languages, a whole session, every word in it, axe-core at nothing, desktop and phone`, TIMEOUT, async () => {
    const page = await session.open({ before: preferring([`${code}-XX`, 'fr']) });
    await page.waitForFunction((c) => document.documentElement.lang === c, {}, code);
    assert.equal(await page.$eval('#language', (e) => e.value), code);
    const label = await page.$eval('#language', (e) => e.labels[0]?.textContent);
    assert.equal(label, TABLES[code]['page.language']);
    await fullRun(page);
    await settled(page);

    const words = await pageWords(page);
    assert.ok(words.some((w) => w.includes(TABLES[code]['explain.heading'])), 'the explanations are shown');
    assert.ok(words.some((w) => w.includes(TABLES[code]['page.terminalNote'])), 'the page says what the terminal speaks');
    if (code !== 'en') assert.deepEqual(englishIn(words, code), [], `English on the ${code} page`);

    // The page from its top: the run's end had scrolled to Play again.
    await page.evaluate(() => window.scrollTo(0, 0));
    for (const scheme of ['light', 'dark']) {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      await settled(page);
      assert.deepEqual(await axeViolations(page), [], `${code}, desktop ${scheme}`);
      await page.screenshot({ path: join(SCREENSHOTS, `language-${code}-desktop-${scheme}.png`) });
    }
    assert.deepEqual(page.errors, []);
    await page.close();

    const phone = await session.open({ device: KnownDevices['Pixel 5'], before: preferring([code]) });
    await fullRun(phone);
    await settled(phone);
    const sideways = await phone.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
    assert.ok(sideways <= 0, `the ${code} page scrolls sideways on a phone by ${sideways} px`);
    if (code !== 'en') assert.deepEqual(englishIn(await pageWords(phone), code), [], `English on the ${code} page, phone`);
    assert.deepEqual(await axeViolations(phone), [], `${code}, phone`);
    await phone.screenshot({ path: join(SCREENSHOTS, `language-${code}-phone.png`), fullPage: true });
    assert.deepEqual(phone.errors, []);
    await phone.close();
  });
}

test('the menu switches every word shown, pictures and all, and is remembered; where storage is refused it still switches', TIMEOUT, async () => {
  const page = await session.open({ before: preferring(['en-GB']) });
  await fullRun(page);
  const titles = () => page.$$eval('svg.picture:not([hidden])', (all) => all.map((svg) => svg.getAttribute('aria-label')));
  const english = await titles();
  assert.ok(english.every((t) => t && t.length > 10), JSON.stringify(english));

  await page.select('#language', 'de');
  await page.waitForFunction(() => document.documentElement.lang === 'de');
  await picturesDrawn(page);
  await settled(page);
  const german = await titles();
  assert.equal(german.length, english.length);
  german.forEach((t, i) => assert.notEqual(t, english[i], `picture ${i} is said again in German`));
  assert.deepEqual(englishIn(await pageWords(page), 'de'), [], 'English left after switching to German');
  assert.match(await page.$eval('#status', (e) => e.textContent), /^Der Lauf ist vollständig/);
  assert.equal(await page.$eval('#language', (e) => e.value), 'de');

  assert.deepEqual(page.errors, []);
  await page.close();

  // Remembered over the browser's own preference.
  const again = await session.open({ before: preferring(['en-GB']) });
  await again.waitForFunction(() => document.documentElement.lang === 'de');
  assert.equal(await again.$eval('#language', (e) => e.value), 'de');
  assert.equal(await again.$eval('#console-line label', (e) => e.textContent), de['page.inputLabel']);
  assert.deepEqual(again.errors, []);
  await again.close();

  const refused = await session.open({ before: preferring(['de-CH'], { refuseStorage: true }) });
  await refused.waitForFunction(() => document.documentElement.lang === 'de');
  await refused.select('#language', 'es');
  await refused.waitForFunction(() => document.documentElement.lang === 'es');
  assert.equal(await refused.$eval('#console-line label', (e) => e.textContent), es['page.inputLabel']);
  assert.deepEqual(refused.errors, []);
  await refused.close();
});

test('the single file, opened from disk with no network, carries every language', TIMEOUT, async () => {
  const page = await session.open({ offline: true, before: preferring(['es-ES']) }, pathToFileURL(SINGLE_FILE).href);
  await page.waitForFunction(() => document.documentElement.lang === 'es');
  assert.equal(await page.$eval('#console-line label', (e) => e.textContent), es['page.inputLabel']);
  await page.select('#language', 'de');
  await page.waitForFunction(() => document.documentElement.lang === 'de');
  assert.equal(await page.$eval('#console-line label', (e) => e.textContent), de['page.inputLabel']);
  assert.deepEqual(page.refused, []);
  assert.deepEqual(page.errors, []);
  await page.close();
});
