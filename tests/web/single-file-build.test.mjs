// The script that writes the page (web/bundle/page-build.mjs), on a small page of
// its own: served, the modules are bundled with what the first module
// needs in it, a dynamically imported module in a chunk of its own that is
// not preloaded, a chunk shared by both preloaded; the style sheets are one
// sheet, a classic script goes inline. As one file, everything is inside
// it: the modules, the style sheets, the program compressed, a notice at
// its head. A worker's script is one classic script that the page
// carries, served and in one file, as inert text ahead of the classic
// scripts.
// A page that would still fetch something is refused with a message
// saying what.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, test } from 'node:test';
import { runInNewContext } from 'node:vm';
import { gunzipSync } from 'node:zlib';

import { licenceNotices, servedPage, singleFile, withNotice } from '../../web/bundle/page-build.mjs';

const folders = [];
after(() => {
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
});

const INDEX = `<!doctype html>
<html><head>
  <!-- the program first -->
  <script src="boot.js"></script>
  <link rel="stylesheet" href="css/page.css">
  <link rel="stylesheet" href="more.css">
  <link rel="icon" href="data:,">
  <script type="module" src="main.js"></script>
</head><body><p>page</p></body></html>
`;

const PROGRAM = Buffer.from([0, 97, 115, 109, 1, 0, 0, 0, 250, 255]);

const FILES = {
  'index.html': INDEX,
  'boot.js': "// starts early\nwindow.started = 'early';\n",
  'css/page.css': 'p { color: red; background: url("data:image/gif;base64,R0lGOD"); }\n',
  'more.css': '/* more */\nh1 { margin: 0; }\n',
  'main.js': [
    "import { first } from './lib/first.js';",
    "import { shared } from './lib/shared.js';",
    "import createProgram from './valkaron.js';",
    "window.main = [first, shared, createProgram()];",
    "window.later = () => import('./lib/later.js');",
    "window.pattern = \"a $' b $& c\";",
    '',
  ].join('\n'),
  'lib/first.js': "export const first = 'FIRST-MODULE';\n",
  'lib/shared.js': "export const shared = (x) => `SHARED-MODULE ${x}`;\n",
  'lib/later.js': "import { shared } from './shared.js';\nexport const later = shared('LATER-MODULE');\n",
};

function page(changes = {}) {
  const folder = mkdtempSync(join(tmpdir(), 'valkaron-page-build-'));
  folders.push(folder);
  for (const [path, text] of Object.entries({ ...FILES, ...changes })) {
    mkdirSync(dirname(join(folder, path)), { recursive: true });
    writeFileSync(join(folder, path), text);
  }
  const program = join(folder, 'program');
  mkdirSync(program);
  writeFileSync(join(program, 'valkaron.js'), "export default () => 'PROGRAM-GLUE';\n");
  writeFileSync(join(program, 'valkaron.wasm'), PROGRAM);
  return { folder, program };
}

test('served: the first module with what it needs, a later one in a chunk not preloaded, the shared chunk preloaded', async () => {
  const { folder, program } = page();
  const output = join(folder, 'out');
  const built = await servedPage(folder, output, program);
  const html = readFileSync(join(output, 'index.html'), 'utf8');
  const read = (name) => readFileSync(join(output, name), 'utf8');
  const chunks = readdirSync(join(output, 'chunks')).map((name) => `chunks/${name}`);
  const holding = (text) => chunks.filter((name) => read(name).includes(text));

  assert.deepEqual(built.entries, ['main.js']);
  const main = read('main.js');
  for (const text of ['FIRST-MODULE', 'PROGRAM-GLUE']) assert.ok(main.includes(text), text);
  assert.ok(!main.includes('LATER-MODULE'), 'the later module is not in the first');
  const [later] = holding('LATER-MODULE');
  const [shared] = holding('SHARED-MODULE');
  assert.ok(later && shared && later !== shared, chunks.join(', '));
  assert.deepEqual(built.preloads, [shared]);
  assert.match(html, new RegExp(`  <script type="module" src="main\\.js"></script>\\n  <link rel="modulepreload" href="${shared}">\\n</head>`));
  assert.ok(!html.includes(later), 'the later chunk is not preloaded');
  // The minified sources keep what they say.
  assert.ok(main.includes("a $' b $& c"));

  // One style sheet, and the classic script inline, comments gone.
  assert.match(html, /<link rel="stylesheet" href="page\.css">/);
  assert.doesNotMatch(html, /css\/page\.css|more\.css|<!--/);
  const css = read('page.css');
  assert.match(css, /p\{color:red;background:url\("?data:image\/gif;base64,R0lGOD"?\)\}/);
  assert.match(css, /h1\{margin:0\}/);
  assert.match(html, /<script>window\.started="early";<\/script>/);
  assert.match(html, /<link rel="icon" href="data:,">/);
});

test('as one file: the modules, the style sheets and the program compressed inside it, a notice at its head', async () => {
  const { folder, program } = page();
  const html = await singleFile(folder, program, { notice: 'The notice\nin two lines\n' });
  assert.ok(html.startsWith('<!doctype html>\n<html><head>\n<!--\nThe notice\nin two lines\n-->\n'), html.slice(0, 80));
  // The bundle as inert text, then the script that maps "valkaron/main.js"
  // to a Blob URL of it, the module script that imports it by that name,
  // and the one that imports it where no import map could be made.
  const bundles = [...html.matchAll(/<script type="text\/plain" data-module="([^"]*)">([\s\S]*?)<\/script>/g)];
  assert.deepEqual(bundles.map((m) => m[1]), ['main.js']);
  for (const text of ['FIRST-MODULE', 'SHARED-MODULE', 'LATER-MODULE', 'PROGRAM-GLUE']) assert.ok(bundles[0][2].includes(text), text);
  const after = html.slice(bundles[0].index + bundles[0][0].length);
  const scripts = [...after.matchAll(/<script( type="module"(?: blocking="render")?)?>([\s\S]*?)<\/script>/g)];
  assert.equal(scripts.length, 3);
  assert.equal(scripts[0][1], undefined);
  assert.match(scripts[0][2], /\.type="importmap"/);
  assert.match(scripts[0][2], /"valkaron\/"\+e\.dataset\.module/);
  assert.equal(scripts[1][2], 'import "valkaron/main.js";');
  assert.equal(scripts[1][1], ' type="module" blocking="render"');
  assert.match(scripts[0][2], /window\.valkaronModules=\{\}/);
  assert.match(scripts[2][2], /^if\(!HTMLScriptElement\.supports\?\.\("importmap"\)\)for\(const u of Object\.values\(window\.valkaronModules\)\)await import\(u\)/);
  for (const [, type, text] of scripts) if (type) assert.doesNotMatch(text, /FIRST-MODULE/);
  const carried = /<script type="application\/octet-stream" data-file="valkaron\.wasm" data-encoding="gzip">([^<]*)<\/script>\n {2}<script>window\.started="early";<\/script>/.exec(html);
  assert.ok(carried, 'the program comes before the script that reads it');
  assert.ok(gunzipSync(Buffer.from(carried[1], 'base64')).equals(PROGRAM));
  assert.match(html, /<style>p\{color:red;/);
  assert.doesNotMatch(html, /\s(src|href)="(?!data:)/);
});

// A worker's script, <script type="text/x-worker" src=W>: the text of a
// classic script (no import or export left) that holds W, what W imports
// and the program's glue, and runs as they would: script[data-file=W],
// inert, before the classic script that reads it, served and in one file
// (in one file, the program's bytes come between them); served, no file W.
test('a worker\'s script is one classic script that runs with all it imports, carried as inert text', async () => {
  const { folder, program } = page({
    'index.html': INDEX.replace('  <script src="boot.js">', '  <script type="text/x-worker" src="worker.js"></script>\n  <script src="boot.js">'),
    'worker.js': [
      "import createProgram from './valkaron.js';",
      "import { shared } from './lib/shared.js';",
      "self.onmessage = () => self.postMessage(shared(createProgram()));",
      '',
    ].join('\n'),
  });
  const runWorker = (source) => {
    assert.doesNotMatch(source, /\bimport\b|\bexport\b/);
    const posted = [];
    const self = { postMessage: (message) => posted.push(message) };
    runInNewContext(source, { self });
    self.onmessage({ data: null });
    return posted;
  };

  const html = await singleFile(folder, program);
  const carried = /\n {2}<script type="text\/plain" data-file="worker\.js">([^<]*)<\/script>\n {2}<script type="application\/octet-stream" data-file="valkaron\.wasm"[^>]*>[^<]*<\/script>\n {2}<script>window\.started="early";<\/script>/.exec(html);
  assert.ok(carried, 'the worker\'s script comes before the script that reads it');
  assert.deepEqual(runWorker(carried[1]), ['SHARED-MODULE PROGRAM-GLUE']);
  assert.doesNotMatch(html, /x-worker/);

  const output = join(folder, 'out');
  const built = await servedPage(folder, output, program);
  assert.deepEqual(built.workers, ['worker.js']);
  assert.ok(!readdirSync(output).includes('worker.js'), 'no file of its own');
  const served = readFileSync(join(output, 'index.html'), 'utf8');
  const servedCarried = /<html><head>\n {2}<script type="text\/plain" data-file="worker\.js">([^<]*)<\/script>\n {2}<script>window\.started="early";<\/script>/.exec(served);
  assert.ok(servedCarried, 'served, the worker\'s script comes before the script that reads it');
  assert.deepEqual(runWorker(servedCarried[1]), ['SHARED-MODULE PROGRAM-GLUE']);
  assert.doesNotMatch(served, /x-worker/);

  // Its text is taken as it is in one file: none that would end its element.
  const ending = page({
    'index.html': INDEX.replace('<script src="boot.js">', '<script type="text/x-worker" src="worker.js"></script><script src="boot.js">'),
    'worker.js': "self.onmessage = () => self.postMessage('<!--');\n",
  });
  await assert.rejects(singleFile(ending.folder, ending.program), /the worker worker\.js holds "<\/script" or "<!--"/);
  await assert.rejects(servedPage(ending.folder, join(ending.folder, 'out'), ending.program), /the worker worker\.js holds "<\/script" or "<!--"/);
});

test('a page that would still fetch something, or whose modules cannot be bundled, is refused, saying what', async () => {
  const cases = [
    ['a style sheet with url()', { 'css/page.css': '@font-face { src: url(font.woff2); }' }, /refers to another file with url\(font\.woff2\)/],
    ['an image', { 'index.html': INDEX.replace('<p>page</p>', '<img src="map.png" alt="">') }, /still refers to another file: src="map\.png"/],
    ['a missing module', { 'lib/first.js': "import './missing.js';\n" }, /the modules: .*missing\.js/],
    ['no module script', { 'index.html': '<html><head></head><body></body></html>' }, /has no <script type="module"/],
    ['a classic script that would end its element', { 'boot.js': "document.write('<!--');\n" }, /boot\.js holds "<\/script" or "<!--"/],
  ];
  for (const [what, changes, message] of cases) {
    const { folder, program } = page(changes);
    await assert.rejects(singleFile(folder, program), message, what);
    await assert.rejects(servedPage(folder, join(folder, 'out'), program), message, what);
  }
});

// The notices that must go with every copy: the project's licence and
// xterm.js's, whole, in the head, after <meta charset> where there is one
// (it must stay within the first 1024 bytes).
test('the licence notices stand in the head, after <meta charset> where there is one', async () => {
  const root = new URL('../../', import.meta.url);
  const notices = licenceNotices();
  for (const notice of ['LICENSE', 'node_modules/@xterm/xterm/LICENSE']) {
    assert.ok(notices.includes(readFileSync(new URL(notice, root), 'utf8').trim()), notice);
  }
  assert.match(notices, /^VALKARON:\n\nMIT License\n\nCopyright \(c\) 2026 the VALKARON developers\n/);

  const head = '<!doctype html>\n<html><head>\n  <meta charset="utf-8">\n';
  const { folder, program } = page({ 'index.html': INDEX.replace('<!doctype html>\n<html><head>\n', head) });
  const html = await singleFile(folder, program, { notice: notices });
  assert.ok(html.startsWith(`${head}<!--\n${notices.trimEnd()}\n-->\n`), html.slice(0, 120));

  assert.throws(() => withNotice('<html><body></body></html>', 'x'), /no <head> for the notice/);
  assert.throws(() => withNotice('<html><head></head></html>', 'a -- b'), /holds "--"/);
});
