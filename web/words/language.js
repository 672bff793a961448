// The page's language: the one chosen in select#language, remembered
// between visits where the browser lets the page keep it, else the first
// of the browser's languages that the page speaks. <html lang> follows it,
// the page's own words are said in it again, and onChange(code) redraws
// whatever else shows words.
import { LANGUAGES, onLanguage, preferredLanguage, sayIn, setLanguage } from './messages.js';

const KEY = 'valkaron-language';

// Storage may be refused (a page opened from disk, private windows): the
// view's localStorage throws when it is read, or when it is written to.
function remembered(view) {
  try {
    return view.localStorage.getItem(KEY);
  } catch {
    return null;
  }
}

function remember(view, code) {
  try {
    view.localStorage.setItem(KEY, code);
  } catch {
    // The choice holds for this visit only.
  }
}

export function startLanguage(document, onChange) {
  const view = document.defaultView;
  const select = document.getElementById('language');
  select.replaceChildren(
    ...Object.entries(LANGUAGES).map(([code, name]) => {
      const option = document.createElement('option');
      option.value = code;
      option.lang = code;
      option.textContent = name;
      return option;
    }),
  );
  onLanguage((code) => {
    document.documentElement.lang = code;
    select.value = code;
    sayIn(document);
    onChange(code);
  });
  select.addEventListener('change', () => {
    remember(view, select.value);
    setLanguage(select.value);
  });
  const chosen = remembered(view);
  const code = chosen in LANGUAGES ? chosen : preferredLanguage(view.navigator.languages ?? [view.navigator.language]);
  select.value = 'en';
  return setLanguage(code);
}
