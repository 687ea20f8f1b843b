// The page's side of the worker (worker.js): requests with promises for their
// answers, progress reports, a Cancel that goes out at once, and a new worker
// when the old one failed. Invariant: at most one request is answered at a
// time, in the order they were made; a failed worker fails every request still
// waiting, so no caller waits forever.

export class CoreClient {
  // onProgress(fraction) while a search runs; onCrash(message) when the worker
  // failed and a new one was started (its session starts empty).
  constructor({ onProgress, onCrash }) {
    this.onProgress = onProgress;
    this.onCrash = onCrash;
    this.pending = new Map();
    this.nextId = 1;
    this.start();
  }

  start() {
    this.worker = new Worker('worker.js');
    this.ready = new Promise((resolve, reject) => {
      this.readyResolve = resolve;
      this.readyReject = reject;
    });
    this.ready.catch(() => {});  // whoever waits for it sees the failure
    this.worker.onmessage = (event) => this.receive(event.data);
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.fail(event.message || 'the worker could not run');
    };
  }

  receive(message) {
    switch (message.type) {
      case 'ready':
        this.readyResolve();
        break;
      case 'failed':
        this.readyReject(new Error(message.message));
        break;
      case 'progress':
        this.onProgress(message.fraction);
        break;
      case 'done': {
        const request = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (request) request.resolve(message);
        break;
      }
      case 'crashed':
        this.fail(message.message);
        break;
      default:
        break;
    }
  }

  // The worker is gone: every request waiting fails, and a fresh worker starts.
  fail(reason) {
    this.worker.terminate();
    const waiting = [...this.pending.values()];
    this.pending.clear();
    this.readyReject(new Error(reason));
    for (const request of waiting) request.reject(new Error(reason));
    this.start();
    this.onCrash(reason);
  }

  request(op, fields = {}, transfer = []) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.worker.postMessage({ id, op, ...fields }, transfer);
    });
  }

  run(line, options) { return this.request('run', { line, options }); }
  addWork(bytes, options) { return this.request('addWork', { bytes, options }, [bytes]); }
  newWork() { return this.request('newWork'); }
  state() { return this.request('state'); }
  cancel() { this.worker.postMessage({ op: 'cancel' }); }
}
