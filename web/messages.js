// The page's words, from one message table per language (messages/en.js):
// say(key, params) fills a message's {name} places with its parameters, a
// count (a number) written as the language writes counts, any other value
// as it is given (real values come already written as the program writes
// them). A message whose forms depend on a count ({one, other, ...}) takes
// the form of the language's plural rule for params.count. listOf joins
// words as the language lists them.
import en from './messages/en.js';

const TABLES = { en };
let language = 'en';
let table = en;
let numbers = new Intl.NumberFormat(language);
let plurals = new Intl.PluralRules(language);
const lists = new Map();

// Makes `code` the language of what say() returns, when there is a table
// for it; returns the language in use.
export function useLanguage(code) {
  if (TABLES[code] && code !== language) {
    language = code;
    table = TABLES[code];
    numbers = new Intl.NumberFormat(language);
    plurals = new Intl.PluralRules(language);
    lists.clear();
  }
  return language;
}

// A count as the language writes it: 1,002 in English.
export function countText(n) {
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
  const form = message[plurals.select(params.count)] ?? message.other;
  return fill(form, params);
}

// Words joined as a list: "a, b and c" ('conjunction'), "a, b or c"
// ('disjunction').
export function listOf(words, type = 'conjunction') {
  if (!lists.has(type)) lists.set(type, new Intl.ListFormat(language, { type, style: 'long' }));
  return lists.get(type).format(words);
}
