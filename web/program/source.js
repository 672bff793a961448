// Compiles the program's module from where it is found:
//   {url}   valkaron.wasm, served beside the page
//   {text}  its bytes as the single-file page carries them (gzip, in
//           base64; blanks around them are left out)
// The first run's worker compiles it this way (and hands the module to the
// page); the page itself only where no worker could.
export function compileProgramFrom({ url, text }) {
  if (text === undefined) return WebAssembly.compileStreaming(fetch(url));
  const base64 = text.trim();
  const bytes = Uint8Array.fromBase64
    ? Uint8Array.fromBase64(base64)
    : Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  // (Not a Blob's stream: WebKit cannot read one in a worker of a page
  // opened from disk.)
  const gzip = new ReadableStream({
    start(controller) {
      controller.enqueue(bytes);
      controller.close();
    },
  });
  const program = gzip.pipeThrough(new DecompressionStream('gzip'));
  return WebAssembly.compileStreaming(new Response(program, { headers: { 'Content-Type': 'application/wasm' } }));
}
