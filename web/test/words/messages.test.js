import { test } from 'node:test';
import assert from 'node:assert/strict';
import en from '../../words/messages/en.js';
import es from '../../words/messages/es.js';
import de from '../../words/messages/de.js';
import { countText, preferredLanguage, say, setLanguage } from '../../words/messages.js';

// The {places} of a message, over all its forms.
function places(message) {
  const forms = typeof message === 'string' ? [message] : Object.values(message);
  return [...new Set(forms.flatMap((form) => [...form.matchAll(/\{(\w+)\}/g)].map((m) => m[1])))].sort();
}

for (const [code, table] of Object.entries({ es, de })) {
  test(`the ${code} table has exactly the English keys, each with the same places and kind`, () => {
    assert.deepEqual(Object.keys(table).sort(), Object.keys(en).sort());
    for (const [key, message] of Object.entries(en)) {
      const theirs = table[key];
      assert.equal(typeof theirs, typeof message, key);
      if (typeof message !== 'string') {
        assert.ok('other' in theirs, `${key} has no "other" form`);
        for (const form of Object.keys(theirs)) {
          assert.ok(new Intl.PluralRules(code).resolvedOptions().pluralCategories.includes(form), `${key}: ${form}`);
        }
      }
      assert.deepEqual(places(theirs), places(message), key);
    }
  });
}

test('the language is the first of the browser’s that the page speaks', () => {
  for (const [preferences, code] of [
    [['de-AT', 'en'], 'de'],
    [['fr-FR', 'es-MX', 'de'], 'es'],
    [['fr', 'it'], 'en'],
    [[], 'en'],
    [undefined, 'en'],
    [['EN-gb'], 'en'],
  ]) {
    assert.equal(preferredLanguage(preferences), code, String(preferences));
  }
});

test('counts are written as the language writes them, plurals take its forms, real values stay as given', async () => {
  try {
    await setLanguage('de');
    assert.equal(countText(1002), '1.002');
    assert.equal(say('replay.after', { name: 'Newton', count: 1 }), 'Newton nach 1 Schritt');
    assert.equal(say('replay.after', { name: 'Newton', count: 1002 }), 'Newton nach 1.002 Schritten');
    assert.equal(say('replay.fixedPoint', { x: '-1.0000000000000002' }), 'Fixpunkt der Polynomverfahren: -1.0000000000000002');
    await setLanguage('es');
    assert.equal(say('iterates.where', { from: 1, to: 20, count: 1002 }), `filas 1–20 de ${new Intl.NumberFormat('es').format(1002)}`);
    assert.equal(say('explain.converged', { root: 'x', count: 1 }), 'Convergió a la raíz de esta etapa, x, en 1 actualización.');
  } finally {
    await setLanguage('en');
  }
  assert.equal(countText(1002), '1,002');
});
