// The script that writes the single-file page, on a small page of its own:
// every module reachable through static imports, re-exports and dynamic
// imports, in any folder, is carried once with its imports renamed; style
// sheets and preloaded files go inline; and a page that would still fetch
// something is refused with a message saying what.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, test } from 'node:test';

import { licenceComment, singleFile, withLicence } from '../../web/single-file.mjs';

const folders = [];
after(() => {
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
});

const INDEX = `<!doctype html>
<html><head>
  <!-- the program first -->
  <script type="module" async src="early.js"></script>
  <link rel="preload" href="data.bin" as="fetch" type="application/octet-stream" crossorigin>
  <link rel="stylesheet" href="css/page.css">
  <link rel="modulepreload" href="lib/b.js">
  <link rel="icon" href="data:,">
  <script type="module" src="main.js"></script>
</head><body><p>page</p></body></html>
`;

const FILES = {
  'index.html': INDEX,
  'data.bin': Buffer.from([0, 1, 2, 250, 255]),
  'css/page.css': 'p { color: red; background: url("data:image/gif;base64,R0lGOD"); }',
  'early.js': "export const early = 'early';\n",
  'main.js': [
    "import { b } from './lib/b.js';",
    "export * from './lib/c.js';",
    "export { early } from './early.js';",
    "const later = () => import('./lib/d.js');",
    "const pattern = \"a $' b $& c\";",
    '//# sourceMappingURL=main.js.map',
    '',
  ].join('\n'),
  'lib/b.js': "import '../early.js';\nexport const b = 1;\n",
  'lib/c.js': 'export const c = 2;\n',
  'lib/d.js': "export * from './c.js';\n",
};

function page(changes = {}) {
  const folder = mkdtempSync(join(tmpdir(), 'valkaron-single-file-build-'));
  folders.push(folder);
  for (const [path, text] of Object.entries({ ...FILES, ...changes })) {
    mkdirSync(dirname(join(folder, path)), { recursive: true });
    writeFileSync(join(folder, path), text);
  }
  return folder;
}

// The carried modules: name -> source.
function modulesOf(html) {
  return Object.fromEntries(
    [...html.matchAll(/<script type="text\/plain" data-module="([^"]+)">([\s\S]*?)<\/script>/g)].map((m) => [m[1], m[2]]),
  );
}

test('every module the page reaches is carried once, its imports renamed; styles and preloaded files inline', () => {
  const html = singleFile(page());
  const modules = modulesOf(html);
  assert.deepEqual(Object.keys(modules).sort(), [
    'valkaron/early.js',
    'valkaron/lib/b.js',
    'valkaron/lib/c.js',
    'valkaron/lib/d.js',
    'valkaron/main.js',
  ]);
  assert.equal(
    modules['valkaron/main.js'],
    [
      'import { b } from "valkaron/lib/b.js";',
      'export * from "valkaron/lib/c.js";',
      'export { early } from "valkaron/early.js";',
      'const later = () => import("valkaron/lib/d.js");',
      "const pattern = \"a $' b $& c\";",
      '',
    ].join('\n'),
  );
  assert.equal(modules['valkaron/lib/b.js'], 'import "valkaron/early.js";\nexport const b = 1;\n');
  assert.equal(modules['valkaron/lib/d.js'], 'export * from "valkaron/lib/c.js";\n');
  assert.match(html, /<style>\/\* css\/page\.css \*\/\np \{ color: red;/);
  assert.match(html, /<script type="application\/octet-stream" data-file="data\.bin">AAEC\+v8=<\/script>/);
  // The async module is imported at once, the deferred one where it stood.
  assert.match(html, /for \(const name of \["valkaron\/early\.js"\]\)/);
  assert.match(html, /<script type="module">import "valkaron\/main\.js";<\/script>\n<\/head>/);
  // Nothing is left that names another file; the data: icon stays.
  assert.doesNotMatch(html, /\s(src|href)="(?!data:)/);
  assert.match(html, /<link rel="icon" href="data:,">/);
  assert.doesNotMatch(html, /<!--/);
});

test('a page that would still fetch something is refused, saying what', () => {
  const cases = [
    ['a style sheet with url()', { 'css/page.css': '@font-face { src: url(font.woff2); }' }, /css\/page\.css refers to another file with url\(\)/],
    ['an image', { 'index.html': INDEX.replace('<p>page</p>', '<img src="map.png" alt="">') }, /still refers to another file: src="map\.png"/],
    ['a package by name', { 'lib/c.js': "import x from 'lodash';\n" }, /lib\/c\.js: "lodash" is not a path relative/],
    ['a computed import', { 'lib/d.js': 'const name = "c"; import(`./${name}.js`);\n' }, /lib\/d\.js: an import whose module is computed/],
    ['a module outside the folder', { 'lib/b.js': "import '../../outside.js';\n" }, /lies outside the page's folder/],
    ['a module that would end its element', { 'lib/c.js': "export const tag = '</script>';\n" }, /lib\/c\.js holds "<\/script"/],
    ['a missing module', { 'lib/d.js': "import './missing.js';\n" }, /lib\/missing\.js/],
    ['no module script', { 'index.html': '<html><head></head><body></body></html>' }, /has no <script type="module"/],
  ];
  for (const [what, changes, message] of cases) {
    assert.throws(() => singleFile(page(changes)), message, what);
  }
});

// The notices that must go with every copy: the project's licence and
// xterm.js's, whole, in one comment that the HTML parser keeps whole.
test('the licence notices stand in the head, after <meta charset> where there is one', () => {
  const root = new URL('../../', import.meta.url);
  const comment = licenceComment();
  for (const notice of ['LICENSE', 'node_modules/@xterm/xterm/LICENSE']) {
    assert.ok(comment.includes(readFileSync(new URL(notice, root), 'utf8').trim()), notice);
  }
  assert.match(comment, /^<!--\nVALKARON:\n\nMIT License\n\nCopyright \(c\) 2026 the VALKARON developers\n/);
  assert.equal(comment.indexOf('-->'), comment.length - 4);

  const html = withLicence(singleFile(page()));
  assert.ok(html.startsWith(`<!doctype html>\n<html><head>\n${comment}`));

  const head = '<!doctype html>\n<html><head>\n  <meta charset="utf-8">\n';
  const withCharset = withLicence(singleFile(page({ 'index.html': INDEX.replace('<!doctype html>\n<html><head>\n', head) })));
  assert.ok(withCharset.startsWith(`${head}${comment}`));

  assert.throws(() => withLicence('<html><body></body></html>'), /no <head> for the licence notices/);
});
