// What the browser edition keeps in the browser's own storage (localStorage of
// this site; nothing leaves the machine): the options, the command history,
// and the command log of the work in progress, which the next visit keeps as
// the recovery copy ("Restore previous work"), as the window keeps
// recovery.lwk. Logs are bytes (Windows-1251), stored one character per byte.
// A storage that refuses (full, or turned off) loses nothing of the work on
// the page: the calls say so and the page goes on.

import { bytesOf, latin1 } from './page_view.js';

const kOptions = 'quorvel.options';
const kHistory = 'quorvel.history';
const kLog = 'quorvel.log';
const kRecovery = 'quorvel.recovery';

export const defaultOptions = { redStrings: true, allowLongTasks: false, showSteps: false };

function get(key) {
  try {
    return localStorage.getItem(key);
  } catch (e) {
    return null;
  }
}

// True when stored.
function put(key, value) {
  try {
    if (value === null) localStorage.removeItem(key);
    else localStorage.setItem(key, value);
    return true;
  } catch (e) {
    return false;
  }
}

export function loadOptions() {
  try {
    const stored = JSON.parse(get(kOptions) || '{}');
    const options = { ...defaultOptions };
    for (const k of Object.keys(defaultOptions)) if (typeof stored[k] === 'boolean') options[k] = stored[k];
    return options;
  } catch (e) {
    return { ...defaultOptions };
  }
}

export function saveOptions(options) { return put(kOptions, JSON.stringify(options)); }

export function loadHistory() {
  try {
    const h = JSON.parse(get(kHistory) || '[]');
    return Array.isArray(h) ? h.filter((x) => typeof x === 'string') : [];
  } catch (e) {
    return [];
  }
}

export function saveHistory(history) { return put(kHistory, JSON.stringify(history.slice(-200))); }

// At start: the last visit's log, if it held anything, becomes the recovery
// copy (replacing an older one), and the log starts empty. True when a copy
// was kept now.
export function keepRecoveryCopy() {
  const last = get(kLog);
  if (!last) return false;
  if (!put(kRecovery, last)) return false;
  put(kLog, null);
  return true;
}

export function recoveryCopy() {
  const r = get(kRecovery);
  return r ? bytesOf(r) : null;
}

// The current log (a work file's bytes), after every command.
export function saveLog(bytes) { return put(kLog, bytes.length ? latin1(bytes) : null); }
