// Node's environment becomes the program's, as a process's environment is
// elsewhere: TMPDIR places the coordinates file and PATH leads to the
// error-text file. Names that Node does not have are not made up either.
// (A program that never reads its environment has no ENV.)
Module['preRun'] = [].concat(Module['preRun'] || [], () => {
  if (typeof ENV === 'undefined') return;
  for (const name of ['USER', 'LOGNAME', 'PATH', 'PWD', 'HOME', 'LANG', '_']) ENV[name] = undefined;
  Object.assign(ENV, process.env);
});
