// The page's English words: every sentence and label of the pass's
// explanations, of #convergence and of the replay's predict mode. A
// message is a text with {name} places, or, where a count decides the
// form, the forms of the language's plural categories (params.count). Real
// values arrive written as the program writes them; counts as numbers.
export default {
  // The methods, at the start of a sentence and on labels.
  'method.newton.long': "Newton's method",
  'method.bisection.long': 'The bisection method',
  'method.householder.long': "Householder's method",
  'method.schroder.long': "Schroder's method",
  'method.halley.long': "Halley's method",
  'method.secant.long': 'The secant method',
  'method.poly1.long': 'The first polynomial procedure',
  'method.poly4.long': 'The fourth polynomial procedure',
  'method.poly5.long': 'The fifth polynomial procedure',
  'method.newton.short': 'Newton',
  'method.bisection.short': 'Bisection',
  'method.householder.short': 'Householder',
  'method.schroder.short': 'Schroder',
  'method.halley.short': 'Halley',
  'method.secant.short': 'Secant',
  'method.poly1.short': 'First polynomial',
  'method.poly4.short': 'Fourth polynomial',
  'method.poly5.short': 'Fifth polynomial',

  'root.named': 'root {k} ({value})',
  'root.far': "f's root {value}, outside every stage's interval",

  // Why a method stopped: the stop tests that held.
  'stop.start': 'a function value at the start was 0 or not a number, so it made no update',
  'stop.limit': 'it reached its iteration limit ({limit})',
  'stop.step': 'its step fell below {step} (or was not a number)',
  'stop.residual': '|f| at its iterate fell below {residual} (or was not a number)',
  'stop.width': 'the bracket narrowed below {width} (or its width was not a number)',
  'stop.zero': 'f at the midpoint was 0 or not a number',
  'stop.tolerance': 'two successive values agreed within {step} (or their difference was not a number)',
  'stop.once': 'it evaluates its rearrangement once',
  'stop.itsTolerance': 'its tolerance',
  'stop.because': 'It stopped because {tests}.',
  'stop.noTest': 'of no test the program reported',
  'stop.became': 'At step {step} its iterate became {value}.',

  // #explain: what each method of the pass did.
  'explain.heading': 'What each method did',
  'explain.start': 'A function value at its start {x} was 0 or not a number, so it made no update and returned its start.',
  'explain.signsCancel':
    'f has the same sign at both ends of the interval {a} .. {b} ({fa} and {fb}): the interval holds {count} roots of f ({roots}), whose sign changes cancel, so the interval holds no sign change, and bisection closed in on an end of it, {x}.',
  'explain.noSignChange':
    'f has the same sign at both ends of the interval {a} .. {b} ({fa} and {fb}), so the interval holds no sign change: bisection closed in on an end of it, {x}.',
  'explain.diverged': 'It diverged: at update {step} its value became {value}.',
  'explain.nan': 'At update {step} its value became not a number, and it stopped there.',
  'explain.polyNaN':
    'It crept away from every fixed point of its iteration: after {before} the number it takes a root of was negative, so at update {step} its value became not a number, and it stopped there.',
  'explain.poly1':
    'It evaluates its rearrangement of the sextic factor once: it moved the guess {from} to {x}, and lands near a root only when the guess is already close to a root of the sextic.',
  'explain.poly1Root': "It landed at {root}, this stage's root.",
  'explain.halleyOwn': "It works on its own function g(x) = 5e^(-x²) - 1, not on f; g's only roots, ±{roots}, are roots {which} of f.",
  'explain.converged': {
    one: "It converged to this stage's root, {root}, in {count} update.",
    other: "It converged to this stage's root, {root}, in {count} updates.",
  },
  'explain.convergedEarly': {
    one: "It converged to this stage's root, {root}: from update {reached} on it stayed within a few doubles of it, for the rest of its {count} update.",
    other: "It converged to this stage's root, {root}: from update {reached} on it stayed within a few doubles of it, for the rest of its {count} updates.",
  },
  'explain.otherRoot': "It ran to {root}, not to this stage's root {stage}.",
  'explain.ownFixedPoint':
    'It settled at {x}, by {fixed}, a fixed point of its own iteration: a root of the sextic factor of f with its coefficients in full double precision. That is no root of f; the nearest is {root}.',
  'explain.creeping':
    'Near that fixed point its rearrangement has a slope close to 1, so it creeps: its steps fell to {tolerance} while it was still {distance} away, and it stopped there.',
  'explain.nearByChance': 'It stopped within {within} of {root}, by chance: the fixed point it was creeping to is no root of f.',
  'explain.halleyNoRoot': 'It stopped at {x}, which is no root of its own function g (whose roots are ±{roots}), nor of f.',
  'explain.noRoot': 'It ended at {x}, which is no root of f (f there is {fx}).',
  'explain.flipping': {
    one: 'From update {from} on it was caught between two neighbouring doubles, {a} and {b}, {spacing} apart: each update undid the last. Its step test (a step below {step}) could never hold there, since two different doubles so near each other lie at least {spacing} apart, and |f| never fell below its tolerance, so it stopped only at its limit, after {count} update.',
    other: 'From update {from} on it was caught between two neighbouring doubles, {a} and {b}, {spacing} apart: each update undid the last. Its step test (a step below {step}) could never hold there, since two different doubles so near each other lie at least {spacing} apart, and |f| never fell below its tolerance, so it stopped only at its limit, after {count} updates.',
  },
  'explain.cycle': {
    one: "From update {from} on it went back and forth between {a} and {b}, {spacing} apart, each update undoing the last: so near the root f's computed values are little more than rounding errors, and its steps follow them. It stopped only at its limit, after {count} update.",
    other: "From update {from} on it went back and forth between {a} and {b}, {spacing} apart, each update undoing the last: so near the root f's computed values are little more than rounding errors, and its steps follow them. It stopped only at its limit, after {count} updates.",
  },
  'explain.bracketStalled': {
    one: 'After midpoint {at} its bracket was two neighbouring doubles, {a} and {b}, {spacing} apart, and stopped shrinking at the spacing of doubles: every later midpoint rounded to one of its ends. Its width test (a width below {width}) could never hold, so it went on, changing nothing, until its limit: {count} midpoint in all.',
    other: 'After midpoint {at} its bracket was two neighbouring doubles, {a} and {b}, {spacing} apart, and stopped shrinking at the spacing of doubles: every later midpoint rounded to one of its ends. Its width test (a width below {width}) could never hold, so it went on, changing nothing, until its limit: {count} midpoints in all.',
  },
  'explain.bracketStuck': {
    one: 'After midpoint {at} its bracket {a} .. {b} stopped changing; it went on until its limit: {count} midpoint in all.',
    other: 'After midpoint {at} its bracket {a} .. {b} stopped changing; it went on until its limit: {count} midpoints in all.',
  },
  'explain.stopped': {
    one: 'It stopped after {count} update because {tests}.',
    other: 'It stopped after {count} updates because {tests}.',
  },
  'explain.bisectionOrder':
    'Bisection halves its bracket with every midpoint, whatever f is like: it converges linearly, with rate 1/2. An observed order of its midpoints means nothing (they jump from one side of the root to the other), so none is given.',
  'explain.order':
    'It closed in with an observed order of {observed} (the median over {count} steps), against {theory}, the order of its update at a simple root.',
  'explain.slower':
    'It closed in with an observed order of only {observed} (the median over {count} steps), against {theory} at a simple root: for most of its updates it was still far from the root.',
  'explain.closePair':
    'Its observed order was only {observed} (the median over {count} steps), against {theory} at a simple root: root {root} has a neighbour, root {other}, only {gap} away, and from afar the two look like one double root, at which it closes in only linearly, until it comes near enough to tell them apart.',

  // Why a pass was not accepted.
  'why.lead': 'Why the pass was not accepted: {text}',
  'why.apart': {
    one: '{results} lay at least the tolerance {tolerance} from the third result: that made the difference.',
    other: '{results} lay at least the tolerance {tolerance} from the third result: that made the difference.',
  },
  'why.result.newton': "Newton's result ({distance} away)",
  'why.result.bisection': 'the bisection result ({distance} away)',
  'why.signsCancel':
    'f has the same sign at both ends of the interval {a} .. {b} ({fa} and {fb}): it holds {count} roots of f ({roots}), whose sign changes cancel, so bisection finds no sign change and ends at {x}, at an end of the interval.',
  'why.noSignChange':
    'f has the same sign at both ends of the interval {a} .. {b} ({fa} and {fb}), so the interval holds no sign change: bisection ends at {x}, at an end of the interval.',
  'why.halley': "{name} finds a root of its own function g(x) = 5e^(-x²) - 1 (the second curve), not of f; g's only roots are ±{root}: {where}.",
  'why.halleyNotNumber': 'its result is {x}',
  'why.halleyRan': 'it ran to {x}, a root of g that is {root} of f',
  'why.halleyRanOther': "it ran to {x}, a root of g that is {root} of f, not this stage's root {stage}",
  'why.halleyNoRoot': 'it ended at {x}, which is no root of g',
  'why.poly':
    "{name} iterates a rearrangement of the sextic factor of f, with its coefficients in full double precision, so it settles at fixed points of its own iteration (roots of the sextic such as {q1} and {q2}), which lie apart from f's roots {r1} and {r2}",
  'why.polyNotNumber': '{text}; here its value became {x}.',
  'why.polyStopped': '{text}; it stopped at {x}.',
  'why.polyByPair': '{text}; it stopped at {x}, by that pair.',
  'why.poly1':
    '{name} evaluates its rearrangement of the sextic factor once: it moves the guess {from} to {x}, and lands near a root only when the guess is already close to a root of the sextic.',
  'why.endedWith': '{name} ended with {x}.',
  'why.endedWithFrom': '{name} ended with {x} (from step {step}).',
  'why.otherRoot': "{name} ran to {root}, not to this stage's root {stage}.",
  'why.noRoot': '{name} ended at {x}, which is no root of f: it stopped because {tests}.',
  'why.limit': {
    one: '{name} stopped at its iteration limit ({limit}) after {count} update, at {x}.',
    other: '{name} stopped at its iteration limit ({limit}) after {count} updates, at {x}.',
  },
  'why.nextTo': "{name} ended at {x}, next to this stage's root {stage}.",

  // #convergence.
  'conv.title': 'Root {stage}, pass {pass}: how fast each method closed in',
  'conv.measure': 'Plot',
  'conv.measure.root': "distance from the stage's root",
  'conv.measure.residual': '|f(x)| at each iterate',
  'conv.measure.last': 'distance from the last iterate',
  'conv.axis': 'against',
  'conv.axis.updates': 'updates',
  'conv.axis.evaluations': 'evaluations made',
  'conv.yLabel.root': '|x − root {k}|',
  'conv.yLabel.residual': '|f(x)|',
  'conv.yLabel.last': '|x − last iterate|',
  'conv.xLabel.updates': 'update',
  'conv.xLabel.evaluations': 'evaluations of f and its derivatives',
  'conv.describe.root': "Distance of each iterate from the stage's root {value}, on a log scale, against the {axis}.",
  'conv.describe.residual': '|f| at each iterate, on a log scale, against the {axis}.',
  'conv.describe.last': "Distance of each iterate from the method's last iterate, on a log scale, against the {axis}.",
  'conv.head': {
    one: '{name}: {count} update; evaluations made: {evaluations}',
    other: '{name}: {count} updates; evaluations made: {evaluations}',
  },
  'conv.none': 'none',
  'conv.noOrder': 'no observed order (it needs three successive distances that differ)',
  'conv.observed': {
    one: 'observed order p {median} (at {count} step; last {last})',
    other: 'observed order p {median} (median over {count} steps; last {last})',
  },
  'conv.theory': 'order of its update at a simple root: {theory}',
  'conv.bisection': 'no observed order: bisection halves its bracket with every midpoint (linear, rate 1/2), and the order of its midpoints means nothing',
  'conv.reuses': 'an iterate met again reuses its values, so it needs no new evaluations',
  'conv.noDistances': 'no distances: its last iterate is not a finite number',
  'conv.zeros.root': {
    one: "{count} iterate exactly at the root's double (distance 0, marked below the plot)",
    other: "{count} iterates exactly at the root's double (distance 0, marked below the plot)",
  },
  'conv.zeros.residual': {
    one: '{count} iterate where f is exactly 0 (marked below the plot)',
    other: '{count} iterates where f is exactly 0 (marked below the plot)',
  },
  'conv.zeros.last': {
    one: '{count} iterate equal to the last (distance 0, marked below the plot)',
    other: '{count} iterates equal to the last (distance 0, marked below the plot)',
  },

  // The replay's predict mode.
  'predict.button': 'Predict',
  'predict.label': 'Your prediction of the next iterate',
  'predict.where': 'Your prediction for {name}',
  'predict.reveal': 'Reveal',
  'predict.prompt': 'Where will {name} go next? Mark the point on the axis of the replay (click it, or move this slider with the arrow keys), then press Enter or Reveal.',
  'predict.result': 'You predicted {guess}; {name} went to {x}, {distance} away.',
  'predict.tally': {
    one: '{count} prediction in this pass: {distance} from the iterate.',
    other: '{count} predictions in this pass: on average {distance} from the iterate, the nearest {best}.',
  },
  'predict.done': '{name} has made all its updates: nothing more to predict.',
  'predict.value': 'x = {x}',

  // The page around the pictures.
  'page.language': 'Language',
  'page.intro':
    'Find the seven roots of f between −3.5 and 4. For each stage type the two ends of an interval on one line ({interval}), press {enter}, then type your guess. The program is the console program itself, running in your browser.',
  'page.terminalNote': 'The console shows the program’s own text, in English.',
  'page.console': "The program's console",
  'page.inputLabel': 'Line for the program',
  'page.send': 'Send',
  'page.endInput': 'End input',
  'page.showInput': 'Show the input line',
  'page.hideInput': 'Hide the input line',
  'page.loading': 'Loading the program…',
  'page.downloadCoords': 'Download coords.dat',
  'page.downloadTrace': 'Download trace.csv',
  'page.playAgain': 'Play again',
  'page.complete': 'The run is complete (exit status {status}).',
  'page.failure': 'The run ended with a failure report (exit status {status}).',
  'page.ended': 'The run ended (exit status {status}).',
  'page.couldNotRun': 'The program could not run: {error}',
  'page.pictures': 'Pictures of the run',
  'page.stagePlaceholder': 'After each pass, f and the three results of the pass appear here.',
  'page.traceHeading': 'Watch each method work',
  'page.mapPlaceholder':
    'The treasure map appears here when all seven roots are found. A coordinates file from any run can be opened below or dropped here.',
  'page.openCoords': 'Map of a coordinates file:',
  'page.rootsPlaceholder': 'When all seven roots are found, f appears here with all of them.',

  // The replay and the table of iterates.
  'replay.group': 'Replay of the pass',
  'replay.first': 'First',
  'replay.back': 'Back',
  'replay.play': 'Play',
  'replay.pause': 'Pause',
  'replay.forward': 'Forward',
  'replay.last': 'Last',
  'replay.step': 'Step',
  'replay.focus': 'Method in focus',
  'replay.stepOf': 'step {step} of {last}',
  'replay.title': 'Replay of root {stage}, pass {pass}',
  'replay.frame': 'Step {step} of {last}: {parts}.',
  'replay.bracket': '{name} bracket {a} .. {b}, next midpoint {x}',
  'replay.bracketDone': '{name} bracket {a} .. {b}, done',
  'replay.next': '{name} at {x} -> {next}',
  'replay.startNext': '{name} -> {next}',
  'replay.done': '{name} at {x} (done after {count})',
  'replay.startDone': '{name} (done after {count})',
  'replay.after': {
    one: '{name} after {count} update',
    other: '{name} after {count} updates',
  },
  'replay.fixedPoint': 'fixed point of the polynomial procedures: {x}',
  'replay.outside': 'Outside this view: {list}',
  'iterates.label': 'Iterates of {name}, root {stage}, pass {pass}',
  'iterates.rows': 'Rows of the table',
  'iterates.earlier': 'Earlier rows',
  'iterates.later': 'Later rows',
  'iterates.where': 'rows {from}–{to} of {count}',
  'iterates.step': 'step',
  'iterates.bracket': 'bracket after it',
  'iterates.change': '|xₙ − xₙ₋₁|',
  'iterates.last': '|x − last iterate|',
  'iterates.order': 'order p',

  // The stage plot and the plot of the run.
  'plot.title.typed': 'Root {stage}, pass {pass}: f over your interval',
  'plot.title.tip': 'Root {stage}, pass {pass}: f over the tip interval',
  'plot.acceptedNaN': 'Accepted: the {third} result is not a number, and a comparison with it never fails.',
  'plot.accepted': 'Accepted: the {third} result lies within {tolerance} of both others.',
  'plot.notAccepted': 'Not accepted: the {third} result is {apart} (tolerance {tolerance}).',
  'plot.fromNewton': "{distance} from Newton's",
  'plot.fromBisection': '{distance} from the bisection result',
  'plot.infinitely': 'infinitely far',
  'plot.tip': 'tip {a} .. {b}',
  'plot.typed': 'your interval {a} .. {b}',
  'plot.band': '±{tolerance} around {third}',
  'plot.notDrawn': ' (not drawn)',
  'plot.offLeft': ' (off the plot, to the left)',
  'plot.offRight': ' (off the plot, to the right)',
  'plot.guess': 'guess',
  'plot.guessValue': 'guess: {x}',
  'plot.closer': 'Closer, near {x}',
  'plot.root': 'Root {k}',
  'plot.runTitle': 'f from {from} to {to} and the seven roots',
  'plot.runNote':
    'The root of each stage is the bisection result of the pass it accepted. Two pairs of roots lie less than 0.0005 apart; the panels below look closer.',

  // Where each start leads.
  'basins.title': 'Root {stage}, pass {pass}: where each start leads',
  'basins.note': 'Each start has the colour of the root of f that the method reaches from it (within 1e-4), hatched where it reaches none.',
  'basins.whole': {
    one: '{count} start from {lo} to {hi}',
    other: '{count} starts from {lo} to {hi}',
  },
  'basins.interval': {
    one: "{count} start across the pass's interval {lo} .. {hi}",
    other: "{count} starts across the pass's interval {lo} .. {hi}",
  },
  'basins.root': 'root {k}',
  'basins.none': 'no root',
  'basins.pending': 'Working out where each start leads…',
  'basins.pendingMethod': '{method}, still being worked out',
  'basins.method': '{method} reaches {counts}',
  'basins.reachRoot': {
    one: 'root {k} from {count} start',
    other: 'root {k} from {count} starts',
  },
  'basins.reachNone': {
    one: 'no root from {count} start',
    other: 'no root from {count} starts',
  },

  // The treasure map and the coordinates files.
  'value.nan': 'not a number',
  'value.plusInfinity': '+infinity',
  'value.minusInfinity': '-infinity',
  'value.infinitelyMany': 'infinitely many',
  'map.ofRun': 'Treasure map of this run',
  'map.ofFile': 'Treasure map of {file}',
  'map.axis': 'miles East / West',
  'map.start': 'start',
  'map.scale': '{miles} miles',
  'map.notPlaced': '{text}: not on the map, a distance is not a finite number',
  'coords.refused': '{file}: {why}',
  'coords.unchanged': '{text} The map is unchanged.',
  'coords.tooLarge': 'this file holds {count} bytes; a coordinates file holds about 1,100 (35 short lines).',
  'coords.unreadable': 'it cannot be read as a file (is it a folder?).',
  'coords.empty': 'The file is empty. A run that ends before all seven roots are found leaves the coordinates file empty.',
  'coords.size': 'The file holds {count} bytes; a coordinates file holds about 1,100 (35 short lines).',
  'coords.notCoords': 'This is not a coordinates file: it holds characters that the program never writes.',
  'coords.lone': 'Line {line} ends with a lone {end}; the program ends every line with CR LF.',
  'coords.lastLine': 'The last line does not end with CR LF, as every line of a coordinates file does.',
  'coords.lines': {
    one: 'The file has one line; a coordinates file has {lines}, five for each of the seven sets.',
    other: 'The file has {count} lines; a coordinates file has {lines}, five for each of the seven sets.',
  },
  'coords.record.location': '"Location ", the set\'s number in 12 columns and ":"',
  'coords.record.x': '"x: " and a number',
  'coords.record.y': '"y: " and a number',
  'coords.record.eastWest': '"Go ", a number and " miles West" or " miles East"',
  'coords.record.northSouth': '"Go ", a number and " miles North" or " miles South"',
  'coords.line': 'Line {line} should hold {what}, as the program writes them; it reads "{text}".',
  'coords.location': 'Line {line} names location {number}; location {set} belongs there.',
};
