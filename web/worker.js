// The page's worker: runs ulvo (createUlvo, the WebAssembly build, comes
// just before this code in the worker's script). One request at a time:
//   {id, kind: "run", input, args}  ->  {id, out: text}... then
//                                       {id, done: true, status, err, ms}
//   {id, kind: "run_kind", input}   ->  {id, done: true, run_kind}
// Standard output arrives a line at a time while the run goes on, so the
// rows written before the page ends the worker (its Stop) are the page's.
"use strict";
let ulvoModule = null;
let current = null;  // the request whose run is writing
let errText = "";

function loadModule() {
  if (ulvoModule === null) {
    ulvoModule = createUlvo({
      onOutput(stream, text) {
        if (stream === 1) postMessage({ id: current, out: text });
        else errText += text;
      },
      print() {},
      printErr() {},
    });
  }
  return ulvoModule;
}

function heapString(module, text) {
  const size = module.lengthBytesUTF8(text) + 1;
  const address = module._malloc(size);
  if (address === 0) throw new Error("not enough memory");
  module.stringToUTF8(text, address, size);
  return address;
}

onmessage = async (event) => {
  const request = event.data;
  let module;
  try {
    module = await loadModule();
  } catch (failure) {
    postMessage({ id: request.id, done: true, status: 1, err: "ERROR: the WebAssembly did not load: " + failure + "\n" });
    return;
  }
  current = request.id;
  errText = "";
  const start = performance.now();
  try {
    if (request.kind === "run_kind") {
      const kind = module.ccall("ulvo_web_run_kind", "number", ["string"], [request.input]);
      postMessage({ id: request.id, done: true, run_kind: kind });
    } else {
      // On the heap, not the stack: an input may be large.
      const text = heapString(module, request.input);
      const args = heapString(module, request.args.join("\n"));
      try {
        const status = module._ulvo_web_run(text, args);
        postMessage({ id: request.id, done: true, status, err: errText, ms: performance.now() - start });
      } finally {
        module._free(text);
        module._free(args);
      }
    }
  } catch (failure) {
    // An abort (memory exhausted, say) leaves the module unusable: the next
    // request builds a new one.
    ulvoModule = null;
    postMessage({ id: request.id, done: true, status: 1, err: errText + "ERROR: " + failure + "\n" });
  }
};
