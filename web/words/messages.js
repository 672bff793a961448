// The page's words, from one message table per language (messages/en.js):
// say(key, params) fills a message's {name} places with its parameters, a
// count (a number) written as the language writes counts, any other value
// as it is given (real values come already written as the program writes
// them). A message whose forms depend on a count ({one, other, ...}) takes
// the form of the language's plural rule for params.count. listOf joins
// words as the language lists them. English is always at hand; the other
// tables load when their language is chosen.
import en from './messages/en.js';

// The languages the page speaks, each named in its own words.
export const LANGUAGES = { en: 'English', es: 'Español', de: 'Deutsch' };
const LOADERS = {
  es: () => import('./messages/es.js'),
  de: () => import('./messages/de.js'),
};
const TABLES = { en };
const listeners = [];
let language = 'en';
let table = en;
// The language's number and plural rules, made when first asked for: the
// first Intl object a page makes costs tens of milliseconds, which the
// page's start need not pay.
let numbers = null;
let plurals = null;
const lists = new Map();

// Makes `code` the language of what say() returns, when there is a table
// for it; returns the language in use.
function useLanguage(code) {
  if (TABLES[code] && code !== language) {
    language = code;
    table = TABLES[code];
    numbers = null;
    plurals = null;
    lists.clear();
  }
  return language;
}

// The first of the languages a browser prefers (navigator.languages) that
// the page speaks, else English.
export function preferredLanguage(preferences) {
  for (const tag of preferences ?? []) {
    const code = String(tag).toLowerCase().split('-')[0];
    if (code in LANGUAGES) return code;
  }
  return 'en';
}

// Loads the table of `code` and makes it the language in use; every
// listener (onLanguage) hears of a change.
export async function setLanguage(code) {
  if (!(code in LANGUAGES)) code = 'en';
  // (A table may come as a promise of itself: packed, in the single file.)
  TABLES[code] ??= await (await LOADERS[code]()).default;
  const before = language;
  useLanguage(code);
  if (language !== before) for (const listener of listeners) listener(language);
  return language;
}

export function onLanguage(listener) {
  listeners.push(listener);
}

// Fills the elements under `root` whose words are messages: the text of
// those with data-message, the aria-label of those with data-message-label.
// An element's children marked data-place="name" (a <kbd>, say) stand at
// the message's {name} places.
export function sayIn(root) {
  for (const element of root.querySelectorAll('[data-message]')) {
    const places = new Map([...element.children].filter((c) => c.dataset.place).map((c) => [c.dataset.place, c]));
    if (places.size === 0) {
      element.textContent = say(element.dataset.message);
      continue;
    }
    const marks = Object.fromEntries([...places.keys()].map((name) => [name, `\u0000${name}\u0000`]));
    const parts = say(element.dataset.message, marks).split('\u0000');
    element.replaceChildren(...parts.map((part, i) => (i % 2 === 1 ? places.get(part) : part)));
  }
  for (const element of root.querySelectorAll('[data-message-label]')) {
    element.setAttribute('aria-label', say(element.dataset.messageLabel));
  }
}

// A count as the language writes it: 1,002 in English.
export function countText(n) {
  numbers ??= new Intl.NumberFormat(language);
  return numbers.format(n);
}

function fill(text, params) {
  return text.replace(/\{(\w+)\}/g, (whole, name) => {
    if (!(name in params)) throw new Error(`message place {${name}} has no value`);
    const v = params[name];
    return typeof v === 'number' ? countText(v) : String(v);
  });
}

// The message `key` of the table in use, its places filled from params.
export function say(key, params = {}) {
  const message = table[key] ?? en[key];
  if (message === undefined) throw new Error(`no message ${key}`);
  if (typeof message === 'string') return fill(message, params);
  plurals ??= new Intl.PluralRules(language);
  const form = message[plurals.select(params.count)] ?? message.other;
  return fill(form, params);
}

// Words joined as a list: "a, b and c" ('conjunction'), "a, b or c"
// ('disjunction').
export function listOf(words, type = 'conjunction') {
  if (!lists.has(type)) lists.set(type, new Intl.ListFormat(language, { type, style: 'long' }));
  return lists.get(type).format(words);
}
