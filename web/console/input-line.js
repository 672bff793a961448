// The input line under the console, for touch screens: a text field with
// Send and End input. It edits the console's pending line (what is typed in
// either shows in both), Send (or Enter) hands the line on as Enter in the
// terminal does, End input does what Ctrl+D does. It shows where a pointer
// is coarse, or when the toggle asks for it; it takes nothing once the run
// has ended. While it shows, the terminal asks for no soft keyboard.
//   form#console-line: input#console-input, button[type=submit],
//   button#end-input; button#input-line-toggle; the attribute
//   data-input-line ("auto", "shown" or "hidden") on #console.
import { onLanguage, say } from '../words/messages.js';

export function connectInputLine(document, programConsole) {
  const get = (id) => document.getElementById(id);
  const section = get('console');
  const form = get('console-line');
  const input = get('console-input');
  const endInput = get('end-input');
  const toggle = get('input-line-toggle');
  const controls = [input, endInput, ...form.querySelectorAll('button[type=submit]')];

  const shown = () => getComputedStyle(form).display !== 'none';
  // While the input line shows, a tap on the terminal brings up no soft
  // keyboard of its own (a keyboard that is plugged in still types there).
  const update = () => {
    toggle.textContent = say(shown() ? 'page.hideInput' : 'page.showInput');
    toggle.setAttribute('aria-expanded', String(shown()));
    programConsole.terminal.textarea?.setAttribute('inputmode', shown() ? 'none' : 'text');
  };
  toggle.addEventListener('click', () => {
    section.dataset.inputLine = shown() ? 'hidden' : 'shown';
    update();
    if (shown()) input.focus();
  });
  document.defaultView.matchMedia('(any-pointer: coarse)').addEventListener('change', update);
  onLanguage(update);
  programConsole.onOpened(update);
  update();

  input.addEventListener('input', () => {
    programConsole.edit(input.value);
  });
  programConsole.onLineChange((text, source) => {
    if (source !== 'outside' || input.value !== text) input.value = text;
  });
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    programConsole.enter();
  });
  endInput.addEventListener('click', () => programConsole.endInput());

  programConsole.onAccepting((accepting) => {
    for (const control of controls) control.disabled = !accepting;
    if (accepting && shown()) input.focus();
  });
}
