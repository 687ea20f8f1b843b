// Loaded before the minimal-form timings under node: node 18 and later have a
// global fetch, which this emscripten's loader would try on the .wasm file's
// path; without it, the loader reads the file from disk.
if (typeof process === 'object' && typeof globalThis.fetch === 'function') globalThis.fetch = undefined;
