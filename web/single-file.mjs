// Writes the page as one self-contained file that works opened from disk,
// with no server and no network:
//   node single-file.mjs <folder holding index.html> <output.html>
// From index.html:
//   <link rel="stylesheet" href=...>   the style sheet, inline
//   <link rel="modulepreload" ...>     left out
//   <link rel="preload" as="fetch" href=F>
//                                      F's bytes in base64, in
//                                      <script type="application/octet-stream" data-file="F">
//   <script type="module" src=M>       M and every module it imports, all
//                                      the way down, each in a
//                                      <script type="text/plain" data-module=...>
// A module's imports of other modules (relative specifiers) are rewritten
// to names of the form "valkaron/<path>"; a small script after the modules
// makes a blob: URL of each, maps the names to them with an import map, and
// imports each M as the page did (async at once, else once the page is
// read). Anything else that the page would fetch (another src or href, a
// url() in a style sheet, an import that is not a relative path) stops the
// build with a message: the file must need nothing beside it.
import { readFileSync, writeFileSync } from 'node:fs';
import { join, posix, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parse } from 'acorn';

const PREFIX = 'valkaron/';

function fail(message) {
  throw new Error(`single-file: ${message}`);
}

function attribute(tag, name) {
  return new RegExp(`\\s${name}="([^"]*)"`).exec(tag)?.[1] ?? null;
}

// Text that can stand inside a <script> or <style> element as it is.
function raw(text, element, what) {
  if (new RegExp(`</${element}|<!--`, 'i').test(text)) {
    fail(`${what} holds "</${element}" or "<!--", which would end its element early`);
  }
  return text;
}

// The specifiers of a module's static and dynamic imports and re-exports:
// [{start, end, value}] for the string literals that name them.
function importSpecifiers(source, path) {
  let tree;
  try {
    tree = parse(source, { ecmaVersion: 'latest', sourceType: 'module' });
  } catch (error) {
    fail(`${path}: ${error.message}`);
  }
  const found = [];
  const visit = (node) => {
    if (node === null || typeof node !== 'object') return;
    if (Array.isArray(node)) {
      node.forEach(visit);
      return;
    }
    const named =
      node.type === 'ImportDeclaration' ||
      node.type === 'ExportAllDeclaration' ||
      (node.type === 'ExportNamedDeclaration' && node.source);
    if (named || node.type === 'ImportExpression') {
      if (node.source.type !== 'Literal' || typeof node.source.value !== 'string') {
        fail(`${path}: an import whose module is computed cannot be carried in the page`);
      }
      found.push({ start: node.source.start, end: node.source.end, value: node.source.value });
    }
    for (const [key, value] of Object.entries(node)) {
      if (key !== 'source' || !named) visit(value);
    }
  };
  visit(tree);
  return found;
}

// Every module reachable from the entries (paths relative to root), their
// imports renamed: Map from name to source.
function moduleGraph(root, entries) {
  const modules = new Map();
  const pending = entries.map((entry) => posix.normalize(entry));
  while (pending.length > 0) {
    const path = pending.pop();
    const name = PREFIX + path;
    if (modules.has(name)) continue;
    let source;
    try {
      source = readFileSync(join(root, path), 'utf8');
    } catch (error) {
      fail(`${path}: ${error.message}`);
    }
    const edits = [];
    for (const { start, end, value } of importSpecifiers(source, path)) {
      if (!/^\.\.?\//.test(value)) fail(`${path}: "${value}" is not a path relative to the module`);
      const target = posix.normalize(posix.join(posix.dirname(path), value));
      if (target.startsWith('../')) fail(`${path}: "${value}" lies outside the page's folder`);
      edits.push({ start, end, text: JSON.stringify(PREFIX + target) });
      pending.push(target);
    }
    // A source map comment would name a file that is not there.
    const map = /\n\/\/# sourceMappingURL=\S*\s*$/.exec(source);
    if (map) edits.push({ start: map.index, end: source.length, text: '\n' });
    edits.sort((a, b) => b.start - a.start);
    for (const { start, end, text } of edits) source = source.slice(0, start) + text + source.slice(end);
    modules.set(name, raw(source, 'script', path));
  }
  return modules;
}

// Makes the modules' blob: URLs and the import map, and imports the
// modules that the page loads with async at once.
const BOOT = (asyncEntries) => `(() => {
  const imports = {};
  for (const script of document.querySelectorAll('script[data-module]')) {
    const blob = new Blob([script.textContent], { type: 'text/javascript' });
    imports[script.dataset.module] = URL.createObjectURL(blob);
  }
  const map = document.createElement('script');
  map.type = 'importmap';
  map.textContent = JSON.stringify({ imports });
  document.head.append(map);
  for (const name of ${JSON.stringify(asyncEntries)}) {
    const start = document.createElement('script');
    start.type = 'module';
    start.textContent = 'import ' + JSON.stringify(name) + ';';
    document.head.append(start);
  }
})();`;

const HERE = '\u0000carried\u0000';

export function singleFile(folder) {
  let html = readFileSync(join(folder, 'index.html'), 'utf8');
  const carried = [];
  const entries = [];
  const asyncEntries = [];

  // The tags that name other files.
  html = html.replace(/[ \t]*<link\b[^>]*>\n?/g, (tag) => {
    const rel = attribute(tag, 'rel');
    const href = attribute(tag, 'href');
    if (rel === 'modulepreload') return '';
    if (rel === 'stylesheet') {
      const css = readFileSync(join(folder, href), 'utf8');
      if (/url\(\s*(?!["']?data:)/.test(css)) fail(`${href} refers to another file with url()`);
      return `<style>/* ${href} */\n${raw(css, 'style', href)}\n</style>\n`;
    }
    if (rel === 'preload' && attribute(tag, 'as') === 'fetch') {
      carried.push(href);
      return '';
    }
    return tag;
  });
  // Module scripts: the modules and the script that makes them go where
  // the first one was; one loaded with async is imported at once, the
  // others (deferred) where they stood, by an inline module script, which
  // runs once the page is read.
  html = html.replace(/([ \t]*)<script\b[^>]*\btype="module"[^>]*><\/script>\n?/g, (tag, indent) => {
    const src = posix.normalize(attribute(tag, 'src') ?? fail(`${tag.trim()} has no src`));
    entries.push(src);
    const here = entries.length === 1 ? HERE : '';
    if (/\sasync[\s>=]/.test(tag)) {
      asyncEntries.push(PREFIX + src);
      return here;
    }
    return `${here}${indent}<script type="module">import ${JSON.stringify(PREFIX + src)};</script>\n`;
  });
  if (entries.length === 0) fail('index.html has no <script type="module" src=...>');
  // Comments go: a comment may mention a file that is no longer fetched.
  html = html.replace(/<!--[\s\S]*?-->\s*/g, '');
  const leftOver = /\s(?:src|href)="(?!data:|#)[^"]*"/.exec(html.replace(/<style>[\s\S]*?<\/style>/g, ''));
  if (leftOver) fail(`the page still refers to another file: ${leftOver[0].trim()}`);

  let inline = '';
  for (const file of carried) {
    const base64 = readFileSync(join(folder, file)).toString('base64');
    inline += `<script type="application/octet-stream" data-file="${file}">${base64}</script>\n`;
  }
  for (const [name, source] of moduleGraph(folder, entries)) {
    inline += `<script type="text/plain" data-module="${name}">${source}</script>\n`;
  }
  inline += `<script>${BOOT(asyncEntries)}</script>\n`;
  // A function, so that "$" in the sources is not read as a pattern.
  return html.replace(HERE, () => inline);
}

// ---------------------------------------------------------------------------
// Licence notices. The file is handed on as it is, so it carries the
// notices that its licences ask to go with every copy: the project's own
// (LICENSE) and that of xterm.js, the terminal inside it. They stand in one
// comment in the head, right after <meta charset>, which has to stay within
// the page's first 1024 bytes (or after <head> on a page without one).
const SOURCE_ROOT = fileURLToPath(new URL('..', import.meta.url));
const NOTICES = [
  ['VALKARON', 'LICENSE'],
  ['xterm.js, the terminal in this page', 'node_modules/@xterm/xterm/LICENSE'],
];

export function licenceComment() {
  let text = '';
  for (const [what, path] of NOTICES) {
    text += `\n${what}:\n\n${readFileSync(join(SOURCE_ROOT, path), 'utf8').trim()}\n`;
  }
  if (text.includes('--')) fail('a licence notice holds "--", which cannot stand in an HTML comment');
  return `<!--${text}-->\n`;
}

export function withLicence(html) {
  const at =
    /<meta\s+charset=[^>]*>\n?/i.exec(html) ??
    /<head\b[^>]*>\n?/i.exec(html) ??
    fail('the page has no <head> for the licence notices');
  const end = at.index + at[0].length;
  return html.slice(0, end) + licenceComment() + html.slice(end);
}
// ---------------------------------------------------------------------------

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder, output] = process.argv.slice(2);
  if (!folder || !output) {
    console.error('usage: node single-file.mjs <folder holding index.html> <output.html>');
    process.exit(2);
  }
  try {
    const page = withLicence(singleFile(folder));
    writeFileSync(output, page);
    console.log(`single-file: ${output} ${Buffer.byteLength(page)} bytes`);
  } catch (error) {
    console.error(error.message);
    process.exit(1);
  }
}
