// The browser edition's worker: it loads the WebAssembly core (quorvel-core.js,
// the desktop's session, executor and page) and runs the page's operations on
// it one at a time, so the page never waits for a command.
//
// Requests {id, op, ...} come from core_client.js; each gets one answer
// {type: 'done', id, ...} with what the page, the transcript, the pictures, the
// log and the lists gained. A running search yields to this event loop every
// few tens of milliseconds (the core's poll hook): the worker then posts
// {type: 'progress', fraction}, and a {op: 'cancel'} that has arrived raises the
// search's cancel flag at once; the search stops at its next poll.
/* global createQuorvel */
'use strict';

importScripts('quorvel-core.js');

let core = null;
let cancelFlag = 0;  // the address of the core's cancel flag (one byte)
let busy = false;
const waiting = [];

function text() {
  const at = core._qv_text_data();
  return core.HEAPU8.slice(at, at + core._qv_text_size());
}

function latin1(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return s;
}

const utf8 = new TextDecoder('utf-8');

// What an operation left: its status bits (see web_main.cpp), the page's new
// bytes and the pictures they show, the transcript, the log and the lists.
function outcome(id, bits) {
  const status = {
    ioFailed: (bits & 1) !== 0,
    cancelled: (bits & 2) !== 0,
    logChanged: (bits & 4) !== 0,
    error: bits >> 4,
    note: utf8.decode(text()),
    message: '',
  };
  if (status.error) {
    core._qv_error_message(status.error);
    status.message = text();
  }
  const reset = core._qv_page_gained();
  const page = text();
  const pictures = [];
  const transfer = [page.buffer];
  let view = null;
  if (reset < 0) {
    status.ioFailed = true;
    status.note = utf8.decode(page);
  } else {
    // Long tables come shortened for the view (the page keeps them whole).
    if (core._qv_view_fragment()) {
      view = text();
      transfer.push(view.buffer);
    }
    core._qv_picture_names();
    const shown = new Set(latin1(text()).split('\n').filter((name) => name !== ''));
    for (const name of shown) {
      try {
        const bytes = core.FS.readFile('/work/' + name);
        pictures.push({ name, bytes });
        transfer.push(bytes.buffer);
      } catch (e) {
        // Not written (a picture refused with error 5): the page shows it missing.
      }
    }
  }
  core._qv_transcript_gained();
  const transcript = utf8.decode(text());
  const workFile = core._qv_work_file() === 0 ? text() : new Uint8Array(0);
  transfer.push(workFile.buffer);
  const names = [1, 2, 3].map((kind) => {
    core._qv_names(kind);
    return text();
  });
  for (const n of names) transfer.push(n.buffer);
  postMessage({ type: 'done', id, status, page: { reset: reset > 0, bytes: page, view }, pictures, transcript,
    workFile, names }, transfer);
}

function setOptions(options) {
  core._qv_set_options(options.redStrings ? 1 : 0, options.allowLongTasks ? 1 : 0, options.showSteps ? 1 : 0);
}

async function perform(request) {
  switch (request.op) {
    case 'run': {
      setOptions(request.options);
      const bits = await core.ccall('qv_run', 'number', ['string'], [request.line], { async: true });
      outcome(request.id, bits);
      break;
    }
    case 'addWork': {
      setOptions(request.options);
      const bytes = new Uint8Array(request.bytes);
      const at = core._malloc(Math.max(bytes.length, 1));
      if (!at) throw new Error('no memory for a work file of ' + bytes.length + ' bytes');
      core.HEAPU8.set(bytes, at);
      try {
        const bits = await core.ccall('qv_add_work', 'number', ['number', 'number'], [at, bytes.length],
          { async: true });
        outcome(request.id, bits);
      } finally {
        core._free(at);
      }
      break;
    }
    case 'newWork':
      outcome(request.id, core._qv_new_work());
      break;
    case 'state':
      outcome(request.id, 0);
      break;
    default:
      throw new Error('unknown request ' + request.op);
  }
}

async function next() {
  if (busy || waiting.length === 0 || !core) return;
  busy = true;
  const request = waiting.shift();
  try {
    await perform(request);
  } catch (e) {
    // The module failed (out of memory, a trap): it cannot go on.
    postMessage({ type: 'crashed', message: String(e && e.message ? e.message : e) });
    core = null;
    return;
  } finally {
    busy = false;
  }
  next();
}

onmessage = (event) => {
  const request = event.data;
  if (request.op === 'cancel') {
    if (core && busy && cancelFlag) core.HEAPU8[cancelFlag] = 1;
    return;
  }
  waiting.push(request);
  next();
};

createQuorvel({
  // Called by the core's poll hook while a search runs.
  quorvelYield(fraction) {
    postMessage({ type: 'progress', fraction });
    return new Promise((resolve) => setTimeout(resolve, 0));
  },
  print() {},
  printErr() {},
}).then((module) => {
  core = module;
  if (core._qv_start() !== 0) {
    postMessage({ type: 'failed', message: utf8.decode(text()) });
    core = null;
    return;
  }
  cancelFlag = core._qv_cancel_flag();
  postMessage({ type: 'ready' });
  next();
}, (e) => postMessage({ type: 'failed', message: String(e && e.message ? e.message : e) }));
