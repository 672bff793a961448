// The rooms of web/ as web/README.md draws them: every module in a folder
// of its table (or at the top), every import between folders in the
// direction its table allows, no cycle of imports, no export that the page
// does not use (unless it is a test hook), and no browser globals in the
// rooms that run under Node.
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const WEB = fileURLToPath(new URL('..', import.meta.url));
const TESTS = [join(WEB, 'test'), join(WEB, 'test-support'), join(WEB, '..', 'tests', 'web')];
// The program's glue, which the build resolves in the program's folder.
const PROGRAM_GLUE = 'valkaron.js';
const TEST_HOOK = '// Test hook: exported for the unit tests.';
// The rooms that run under Node in the unit tests.
const NODE_ROOMS = ['words', 'analysis', 'draw'];
const BROWSER_GLOBALS = ['window', 'self', 'globalThis', 'navigator', 'localStorage', 'sessionStorage', 'location', 'performance', 'requestAnimationFrame', 'requestIdleCallback'];

const TOP = '.';
const posix = (path) => path.split(sep).join('/');

// The rooms of web/README.md's table: {room: [rooms it may import]}, and
// the modules the top holds.
export function readRooms(markdown) {
  const rooms = {};
  let top = [];
  for (const line of markdown.split('\n')) {
    const cells = line.split('|').slice(1, -1).map((c) => c.trim());
    if (cells.length !== 3) continue;
    const [folder, holds, mayImport] = cells;
    const name = /^`([\w-]+)\/`/.exec(folder)?.[1];
    if (!name) continue;
    const room = name === 'web' ? TOP : name;
    rooms[room] = [...mayImport.matchAll(/`([\w-]+)\/`/g)].map((m) => (m[1] === 'web' ? TOP : m[1]));
    if (room === TOP) top = [...holds.matchAll(/`([\w.-]+\.m?js)`/g)].map((m) => m[1]);
  }
  return { rooms, top };
}

function filesUnder(folder, keep) {
  if (!existsSync(folder)) return [];
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return entry.name === 'node_modules' ? [] : filesUnder(path, keep);
    return /\.m?js$/.test(entry.name) && keep(path) ? [path] : [];
  });
}

const lineAt = (text, index) => text.slice(0, index).split('\n').length;

// The source without its comments (line comments, and block comments),
// the same length line by line.
function withoutComments(text) {
  return text
    .replace(/\/\*[\s\S]*?\*\//g, (c) => c.replace(/[^\n]/g, ' '))
    .replace(/(^|[\s;,{}()])\/\/.*$/gm, (c, before) => before + ' '.repeat(c.length - before.length));
}

// A module's imports: {specifier, line, names, dynamic}; names is null for
// a dynamic import (what it takes is read from the importer's text).
export function importsOf(text) {
  const code = withoutComments(text);
  const found = [];
  for (const m of code.matchAll(/^[ \t]*(?:import|export)\s+([^;'"]*?)\s*from\s*['"]([^'"]+)['"]/gm)) {
    const clause = m[1];
    const names = [];
    if (/^[\w$]+/.test(clause) && !clause.startsWith('{')) names.push('default');
    if (/\*\s*as\s/.test(clause) || clause === '*') names.push('*');
    const braces = /\{([^}]*)\}/.exec(clause);
    if (braces) names.push(...braces[1].split(',').map((s) => s.trim().split(/\s+as\s+/)[0]).filter(Boolean));
    found.push({ specifier: m[2], line: lineAt(code, m.index), names, dynamic: false });
  }
  for (const m of code.matchAll(/^[ \t]*import\s*['"]([^'"]+)['"]/gm)) {
    found.push({ specifier: m[1], line: lineAt(code, m.index), names: [], dynamic: false });
  }
  for (const m of code.matchAll(/\bimport\(\s*['"]([^'"]+)['"]\s*\)/g)) {
    found.push({ specifier: m[1], line: lineAt(code, m.index), names: null, dynamic: true });
  }
  return found;
}

// A module's exports: {name, line, hook}; hook: the line above says it is
// a test hook.
export function exportsOf(text) {
  const code = withoutComments(text);
  const lines = text.split('\n');
  const found = [];
  const add = (name, index) => {
    const line = lineAt(code, index);
    found.push({ name, line, hook: (lines[line - 2] ?? '').trim() === TEST_HOOK });
  };
  for (const m of code.matchAll(/^export\s+(?:async\s+)?(?:function\*?|const|let|var|class)\s+([\w$]+)/gm)) add(m[1], m.index);
  for (const m of code.matchAll(/^export\s+default\b/gm)) add('default', m.index);
  for (const m of code.matchAll(/^export\s*\{([^}]*)\}/gm)) {
    for (const part of m[1].split(',').map((s) => s.trim()).filter(Boolean)) add(part.split(/\s+as\s+/).pop(), m.index);
  }
  return found;
}

// Everything the checks read: each page module's room, imports and
// exports, and what the tests import.
function survey() {
  const { rooms, top } = readRooms(readFileSync(join(WEB, 'README.md'), 'utf8'));
  const isTest = (path) => TESTS.some((folder) => path.startsWith(folder + sep));
  const modules = filesUnder(WEB, (path) => !isTest(path)).map((path) => {
    const name = posix(relative(WEB, path));
    const text = readFileSync(path, 'utf8');
    return { path, name, room: name.includes('/') ? name.split('/')[0] : TOP, text, imports: importsOf(text), exports: exportsOf(text) };
  });
  const tests = TESTS.flatMap((folder) => filesUnder(folder, () => true)).map((path) => {
    const text = readFileSync(path, 'utf8');
    return { path, name: posix(relative(WEB, path)), text, imports: importsOf(text) };
  });
  return { rooms, top, modules, tests };
}

// Where a relative import leads, as a path; null for a package.
const target = (from, specifier) => (specifier.startsWith('.') ? resolve(dirname(from), specifier) : null);

test("web/README.md's table holds every folder of the page, in an order with no cycle", () => {
  const { rooms, top, modules } = survey();
  assert.ok(Object.keys(rooms).length >= 8, `the table's rows: ${Object.keys(rooms)}`);
  const problems = [];
  for (const m of modules) {
    if (!(m.room in rooms)) problems.push(`${m.name}: its folder ${m.room}/ is not in web/README.md's table`);
    else if (m.room === TOP && !top.includes(m.name)) problems.push(`${m.name}: at the top, but the table's row for the top does not name it`);
  }
  for (const [room, allowed] of Object.entries(rooms)) {
    for (const other of allowed) if (!(other in rooms)) problems.push(`${room}/ may import ${other}/, which the table does not have`);
  }
  // The rooms' order: each may import only rooms that do not import it,
  // all the way down.
  const reaches = (from, to, seen = new Set()) =>
    (rooms[from] ?? []).some((next) => next === to || (!seen.has(next) && (seen.add(next), reaches(next, to, seen))));
  for (const room of Object.keys(rooms)) if (reaches(room, room)) problems.push(`${room}/ imports itself through the table's rows`);
  assert.deepEqual(problems, []);
});

test('every import between folders runs the way web/README.md allows, and leads to a module', () => {
  const { rooms, modules } = survey();
  const byPath = new Map(modules.map((m) => [m.path, m]));
  const problems = [];
  for (const m of modules) {
    for (const { specifier, line } of m.imports) {
      const path = target(m.path, specifier);
      if (path === null) continue;
      const to = byPath.get(path);
      if (!to) {
        if (m.room === 'program' && specifier === `./${PROGRAM_GLUE}`) continue;
        problems.push(`${m.name}:${line}: imports ${specifier}, which is no module of the page`);
      } else if (to.room !== m.room && !(rooms[m.room] ?? []).includes(to.room)) {
        problems.push(`${m.name}:${line}: imports ${to.name}, but ${m.room === TOP ? 'the top' : `${m.room}/`} may not import ${to.room === TOP ? 'the top' : `${to.room}/`}`);
      }
    }
  }
  assert.deepEqual(problems, []);
});

test('no module imports itself through others', () => {
  const { modules } = survey();
  const byPath = new Map(modules.map((m) => [m.path, m]));
  const next = (m) => m.imports.map((i) => byPath.get(target(m.path, i.specifier))).filter(Boolean);
  const cycles = [];
  const state = new Map();
  const visit = (m, trail) => {
    state.set(m, 'open');
    for (const n of next(m)) {
      if (state.get(n) === 'open') cycles.push([...trail.slice(trail.indexOf(n)), n].map((x) => x.name).join(' -> '));
      else if (!state.has(n)) visit(n, [...trail, n]);
    }
    state.set(m, 'done');
  };
  for (const m of modules) if (!state.has(m)) visit(m, [m]);
  assert.deepEqual(cycles, []);
});

test('every export is imported by the page, or is a test hook that only the tests use', () => {
  const { modules, tests } = survey();
  const pageModules = modules.filter((m) => m.room !== 'bundle');
  // What each module's importers take: names, by the module's path.
  const taken = (importers) => {
    const names = new Map();
    for (const m of importers) {
      const code = withoutComments(m.text);
      for (const i of m.imports) {
        const path = target(m.path, i.specifier);
        if (path === null) continue;
        if (!names.has(path)) names.set(path, new Set());
        const into = names.get(path);
        if (i.names) i.names.forEach((n) => into.add(n));
        else {
          // A dynamic import takes what the importer names of it.
          const to = modules.find((x) => x.path === path);
          for (const e of to?.exports ?? []) if (new RegExp(`${e.name === 'default' ? '\\.default' : `\\b${e.name}`}\\b`).test(code)) into.add(e.name);
        }
      }
    }
    return names;
  };
  const byPage = taken(pageModules);
  const byTests = taken(tests);
  const uses = (names, m, e) => names.get(m.path)?.has(e.name) || names.get(m.path)?.has('*');
  const problems = [];
  for (const m of pageModules) {
    for (const e of m.exports) {
      const page = uses(byPage, m, e);
      const tested = uses(byTests, m, e);
      if (e.hook && page) problems.push(`${m.name}:${e.line}: ${e.name} is imported by the page: it is no test hook`);
      else if (e.hook && !tested) problems.push(`${m.name}:${e.line}: ${e.name} is a test hook that no test uses`);
      else if (!e.hook && !page) problems.push(`${m.name}:${e.line}: ${e.name} is exported but ${tested ? 'only the tests use it (a test hook says so on the line above)' : 'nothing imports it'}`);
    }
  }
  assert.deepEqual(problems, []);
});

test('the rooms that run under Node use no browser globals', () => {
  const { modules } = survey();
  const problems = [];
  for (const m of modules.filter((x) => NODE_ROOMS.includes(x.room))) {
    const code = withoutComments(m.text).replace(/'(?:[^'\\\n]|\\.)*'|"(?:[^"\\\n]|\\.)*"|`(?:[^`\\]|\\.)*`/g, (s) => s.replace(/[^\n]/g, ' '));
    for (const name of BROWSER_GLOBALS) {
      for (const found of code.matchAll(new RegExp(`(?<![\\w$.])${name}\\b`, 'g'))) problems.push(`${m.name}:${lineAt(code, found.index)}: ${name}`);
    }
  }
  assert.deepEqual(problems, []);
});
