// Writes the page from its sources (index.html, its modules and style
// sheets) in two forms:
//   node page-build.mjs served <source folder> <output folder> <program folder>
//     the page for a web server: index.html, page.css, page.js (what the
//     first prompt needs) and chunks/ (what is loaded later, through
//     dynamic imports), bundled and minified; index.html preloads the
//     chunks that page.js imports statically and carries the workers'
//     scripts
//   node page-build.mjs single <source folder> <output.html> <program folder>
//     the same page as one file that works opened from disk, with no
//     server and no network: the style sheets, the modules (one bundle)
//     and the program's valkaron.wasm (gzip, in base64) inside it, and the
//     licence notices that go with every copy in its head. Each bundle is
//     carried as inert text and imported from a Blob URL (see
//     MODULE_LOADER)
// The program folder holds the program's valkaron.js and valkaron.wasm;
// the modules' import of './valkaron.js' is resolved there.
//
// From index.html:
//   <link rel="stylesheet" href=...>  one style sheet of them all, at the
//                                      first one's place (a package's
//                                      sheet is named by its package path)
//   <script src=F></script>           F minified, inline (a script that
//                                      must run before the modules arrive)
//   <script type="text/x-worker" src=W></script>
//                                      W bundled with all it imports as one
//                                      classic script, minified: a worker's
//                                      script, which the page starts from a
//                                      Blob URL. The page carries it, as
//                                      the text of script[data-file=W] (an
//                                      inert type="text/plain") before the
//                                      page's classic scripts, so that a
//                                      worker starts without a request
//   <script type="module" src=M>      M bundled with all it imports
// Anything else that the page would fetch (another src or href, a url() in
// a style sheet that is not data:) stops the build with a message.
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import * as esbuild from 'esbuild';

// The browsers the page is written for.
const TARGET = ['chrome109', 'firefox115', 'safari16'];
// The program carried in the single file.
const PROGRAM = 'valkaron.wasm';

function fail(message) {
  throw new Error(`page-build: ${message}`);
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

// What index.html asks for: its style sheets, its workers' scripts, its
// classic scripts and its module scripts, in order, and the page with a
// marker where each kind first stood.
function readIndex(source) {
  let html = readFileSync(join(source, 'index.html'), 'utf8');
  const sheets = [];
  const workers = [];
  const scripts = [];
  const modules = [];
  html = html.replace(/<!--[\s\S]*?-->\s*/g, '');
  html = html.replace(/([ \t]*)<link\b[^>]*>\n?/g, (tag, indent) => {
    const rel = attribute(tag, 'rel');
    if (rel !== 'stylesheet') return tag;
    sheets.push(attribute(tag, 'href'));
    return sheets.length === 1 ? `${indent}\u0000styles\u0000\n` : '';
  });
  html = html.replace(/([ \t]*)<script\b([^>]*)><\/script>\n?/g, (tag, indent, attributes) => {
    const src = attribute(tag, 'src') ?? fail(`${tag.trim()} has no src`);
    if (/\stype="module"/.test(attributes)) {
      modules.push(src);
      return modules.length === 1 ? `${indent}\u0000modules\u0000\n` : '';
    }
    if (/\stype="text\/x-worker"/.test(attributes)) {
      workers.push(src);
      return `${indent}\u0000worker ${workers.length - 1}\u0000\n`;
    }
    scripts.push(src);
    return `${indent}\u0000script ${scripts.length - 1}\u0000\n`;
  });
  if (modules.length === 0) fail('index.html has no <script type="module" src=...>');
  const leftOver = /\s(?:src|href)="(?!data:|#)[^"]*"/.exec(html);
  if (leftOver) fail(`the page still refers to another file: ${leftOver[0].trim()}`);
  return { html, sheets, workers, scripts, modules };
}

// Resolves the modules' './valkaron.js' in the program folder.
function programPlugin(program) {
  return {
    name: 'program',
    setup(build) {
      build.onResolve({ filter: /^\.\/valkaron\.js$/ }, () => ({ path: resolve(program, 'valkaron.js') }));
    },
  };
}

// A worker's script: src bundled with all it imports as one classic
// script, minified.
async function workerScript(source, program, src) {
  const result = await run(
    {
      entryPoints: [join(source, src)],
      bundle: true,
      format: 'iife',
      minify: true,
      target: TARGET,
      write: false,
      // A classic script has no import.meta: the program's glue finds
      // nothing by its own URL (it is handed its module).
      define: { 'import.meta.url': 'undefined' },
      plugins: [programPlugin(program)],
    },
    `the worker ${src}`,
  );
  return result.outputFiles[0].text;
}

// A worker's script carried in the page, as inert text.
const carriedWorker = (src, text) => `<script type="text/plain" data-file="${src}">${raw(text.trimEnd(), 'script', `the worker ${src}`)}</script>`;

const workerScripts = (source, program, workers) => Promise.all(workers.map((src) => workerScript(source, program, src)));

// Every url() of the style sheets must be data:, so that nothing is fetched.
const dataOnly = {
  name: 'data-only',
  setup(build) {
    build.onResolve({ filter: /.*/ }, (args) => {
      if (args.kind === 'url-token' && !args.path.startsWith('data:')) {
        return { errors: [{ text: `${args.importer} refers to another file with url(${args.path})` }] };
      }
      return undefined;
    });
  },
};

async function run(options, what) {
  try {
    return await esbuild.build({ logLevel: 'silent', ...options });
  } catch (error) {
    fail(`${what}: ${error.errors?.map((e) => e.text).join('; ') ?? error.message}`);
  }
  return null;
}

// The style sheets as one minified sheet.
async function styles(source, sheets) {
  const contents = sheets.map((href) => `@import ${JSON.stringify(href.startsWith('@') ? href : `./${href}`)};`).join('\n');
  const result = await run(
    {
      stdin: { contents, resolveDir: source, loader: 'css', sourcefile: 'index.html' },
      bundle: true,
      minify: true,
      write: false,
      target: TARGET,
      plugins: [dataOnly],
      outdir: source,
    },
    'the style sheets',
  );
  return result.outputFiles[0].text;
}

// The classic scripts, each minified.
async function classicScripts(source, scripts) {
  return Promise.all(
    scripts.map(async (src) => {
      const result = await esbuild.transform(readFileSync(join(source, src), 'utf8'), { minify: true, target: TARGET });
      return raw(result.code.trim(), 'script', src);
    }),
  );
}

const moduleOptions = (source, program, modules) => ({
  entryPoints: modules.map((m) => join(source, m)),
  bundle: true,
  format: 'esm',
  minify: true,
  target: TARGET,
  metafile: true,
  plugins: [programPlugin(program)],
});

// The page for a web server, written to `output`. Returns esbuild's
// metafile of the modules, with the names of the files written.
export async function servedPage(source, output, program) {
  const page = readIndex(source);
  rmSync(join(output, 'chunks'), { recursive: true, force: true });
  mkdirSync(output, { recursive: true });
  const result = await run(
    {
      ...moduleOptions(source, program, page.modules),
      splitting: true,
      outdir: output,
      entryNames: '[name]',
      chunkNames: 'chunks/[name]-[hash]',
      write: true,
    },
    'the modules',
  );
  writeFileSync(join(output, 'page.css'), await styles(source, page.sheets));
  const workers = await workerScripts(source, program, page.workers);
  const scripts = await classicScripts(source, page.scripts);
  // The entries and, preloaded, the chunks they import statically (all of
  // them: a chunk's own static imports are fetched with it).
  const outputs = result.metafile.outputs;
  const name = (path) => relative(output, resolve(path)).split('\\').join('/');
  const entries = Object.keys(outputs).filter((path) => outputs[path].entryPoint && page.modules.some((m) => resolve(source, m) === resolve(outputs[path].entryPoint)));
  const preloads = [];
  const visit = (path) => {
    for (const edge of outputs[path].imports) {
      if (edge.kind !== 'import-statement' || preloads.includes(edge.path)) continue;
      preloads.push(edge.path);
      visit(edge.path);
    }
  };
  entries.forEach(visit);
  let tags = entries.map((path) => `<script type="module" src="${name(path)}"></script>\n`).join('');
  tags += preloads.map((path) => `<link rel="modulepreload" href="${name(path)}">\n`).join('');
  const html = page.html
    .replace('\u0000styles\u0000', '<link rel="stylesheet" href="page.css">')
    .replace(/\u0000worker (\d+)\u0000/g, (_, i) => carriedWorker(page.workers[Number(i)], workers[Number(i)]))
    .replace(/\u0000script (\d+)\u0000/g, (_, i) => `<script>${scripts[Number(i)]}</script>`)
    .replace(/([ \t]*)\u0000modules\u0000\n/, (_, indent) => tags.replace(/^/gm, indent).replace(/[ \t]+$/, ''));
  writeFileSync(join(output, 'index.html'), html);
  return { metafile: result.metafile, entries: entries.map(name), preloads: preloads.map(name), workers: page.workers };
}

// Licence notices. The single file is handed on as it is, so it carries
// the notices that its licences ask to go with every copy: the project's
// own (LICENSE) and that of xterm.js, the terminal inside it.
const SOURCE_ROOT = fileURLToPath(new URL('../..', import.meta.url));
const NOTICES = [
  ['VALKARON', 'LICENSE'],
  ['xterm.js, the terminal in this page', 'node_modules/@xterm/xterm/LICENSE'],
];

export function licenceNotices() {
  return NOTICES.map(([what, path]) => `${what}:\n\n${readFileSync(join(SOURCE_ROOT, path), 'utf8').trim()}\n`).join('\n');
}

// html with notice in a comment in its head: right after <meta charset>,
// which has to stay within the page's first 1024 bytes, or after <head> on
// a page without one.
export function withNotice(html, notice) {
  if (notice.includes('--')) fail('the notice holds "--", which a comment cannot');
  const at =
    /<meta\s+charset=[^>]*>\n?/i.exec(html) ?? /<head\b[^>]*>\n?/i.exec(html) ?? fail('the page has no <head> for the notice');
  const end = at.index + at[0].length;
  return `${html.slice(0, end)}<!--\n${notice.trimEnd()}\n-->\n${html.slice(end)}`;
}

// In the single file the message tables of the languages other than
// English come packed together (their JSON, gzip, in base64), unpacked
// when one of them is chosen: written out they would make the file a
// sixteenth larger. Such a table's default export is then a promise of it.
const PACKED_TABLE = /[\\/]words[\\/]messages[\\/][a-z]+\.js$/;
function packedTables(source) {
  const folder = join(source, 'words', 'messages');
  return {
    name: 'packed-tables',
    setup(build) {
      build.onLoad({ filter: PACKED_TABLE }, (args) => {
        const code = /([a-z]+)\.js$/.exec(args.path)[1];
        if (code === 'en') return undefined;
        return { loader: 'js', contents: `import all from 'packed-tables';\nexport default all.then((tables) => tables.${code});\n` };
      });
      build.onResolve({ filter: /^packed-tables$/ }, () => ({ path: 'packed-tables', namespace: 'packed-tables' }));
      build.onLoad({ filter: /.*/, namespace: 'packed-tables' }, async () => {
        const tables = {};
        for (const name of readdirSync(folder).filter((f) => f.endsWith('.js') && f !== 'en.js').sort()) {
          tables[name.slice(0, -3)] = (await import(pathToFileURL(join(folder, name)).href)).default;
        }
        const packed = gzipSync(JSON.stringify(tables), { level: 9 }).toString('base64');
        return {
          loader: 'js',
          contents:
            `const bytes = Uint8Array.from(atob(${JSON.stringify(packed)}), (c) => c.charCodeAt(0));\n` +
            "let tables = null;\n" +
            "export default { then: (use) => (tables ??= new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).json()).then(use) };\n",
        };
      });
    },
  };
}

// In the single file each module bundle is the text of a
// script[data-module] (an inert type="text/plain"). This script, right
// after them, makes a Blob URL of each (window.valkaronModules) and maps
// "valkaron/<name>" to it in an import map; a module script then imports
// each bundle by that name.
// An inline module would be compiled on the page's thread while the page
// is parsed, and the first run's worker, which starts only when that
// thread has a moment, would start only after the page's modules had run.
// Imported from a Blob URL, the bundle is compiled beside the page's
// thread and the worker starts at once; imported statically, it still runs
// as soon as the page has been parsed. A browser without import maps gets
// the bundles through dynamic imports of the same Blob URLs (its static
// imports fail, with a message in its console). The module script blocks
// the page's first drawing: everything is in the file, so there is
// nothing to show before the console is set up, and the page is drawn once
// rather than twice before its first prompt.
const MAPS = 'HTMLScriptElement.supports?.("importmap")';
const MODULE_LOADER =
  '<script>{const m=window.valkaronModules={};' +
  'for(const e of document.querySelectorAll("script[data-module]"))' +
  'm["valkaron/"+e.dataset.module]=URL.createObjectURL(new Blob([e.textContent],{type:"text/javascript"}));' +
  `if(${MAPS}){const s=document.createElement("script");s.type="importmap";s.textContent=JSON.stringify({imports:m});` +
  'document.head.append(s)}}</script>';
const moduleImport = (name) => `<script type="module" blocking="render">import "valkaron/${name}";</script>`;
const MODULE_FALLBACK = `<script type="module">if(!${MAPS})for(const u of Object.values(window.valkaronModules))await import(u);</script>`;

// The single-file page as text.
export async function singleFile(source, program, { notice = null } = {}) {
  const page = readIndex(source);
  const options = moduleOptions(source, program, page.modules);
  options.plugins = [...options.plugins, packedTables(source)];
  const result = await run({ ...options, write: false, outdir: source }, 'the modules');
  const bundles = result.outputFiles.filter((file) => file.path.endsWith('.js'));
  const css = await styles(source, page.sheets);
  const scripts = await classicScripts(source, page.scripts);
  const workers = await workerScripts(source, program, page.workers);
  const wasm = gzipSync(readFileSync(join(program, PROGRAM)), { level: 9 }).toString('base64');
  // The program's bytes come before the scripts that read them.
  const carried = `<script type="application/octet-stream" data-file="${PROGRAM}" data-encoding="gzip">${wasm}</script>`;
  let html = page.html
    .replace('\u0000styles\u0000', () => `<style>${raw(css, 'style', 'the style sheets')}</style>`)
    .replace(/\u0000worker (\d+)\u0000/g, (_, i) => carriedWorker(page.workers[Number(i)], workers[Number(i)]))
    .replace(/([ \t]*)\u0000script (\d+)\u0000/g, (_, indent, i) => `${indent}${Number(i) === 0 ? `${carried}\n${indent}` : ''}<script>${scripts[Number(i)]}</script>`)
    .replace(/([ \t]*)\u0000modules\u0000\n/, (_, indent) =>
      [
        ...bundles.map(
          (file) => `<script type="text/plain" data-module="${relative(source, file.path)}">${raw(file.text.trimEnd(), 'script', relative(source, file.path))}</script>`,
        ),
        MODULE_LOADER,
        ...bundles.map((file) => moduleImport(relative(source, file.path))),
        MODULE_FALLBACK,
      ]
        .map((line) => `${indent}${line}\n`)
        .join(''),
    );
  if (!html.includes(carried)) html = html.replace('</head>', () => `${carried}\n</head>`);
  if (notice !== null) html = withNotice(html, notice);
  return html;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [form, source, output, program] = process.argv.slice(2);
  const usage =
    'usage: node page-build.mjs served <source folder> <output folder> <program folder>\n' +
    '       node page-build.mjs single <source folder> <output.html> <program folder>';
  if (!['served', 'single'].includes(form) || !source || !output || !program) {
    console.error(usage);
    process.exit(2);
  }
  try {
    if (form === 'served') {
      const { entries, preloads } = await servedPage(source, output, program);
      console.log(`page-build: ${output}: ${entries.join(', ')}, preloading ${preloads.join(', ') || 'nothing'}`);
    } else {
      const html = await singleFile(source, program, { notice: licenceNotices() });
      mkdirSync(dirname(resolve(output)), { recursive: true });
      writeFileSync(output, html);
      console.log(`page-build: ${output} ${Buffer.byteLength(html)} bytes`);
    }
  } catch (error) {
    console.error(error.message);
    process.exit(1);
  }
}
