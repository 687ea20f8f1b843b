// The browser edition's main window: it wires the page's controls to the core
// in the worker and does what the desktop window does around the executor:
// run the command line, show what the page gained, refresh the lists, keep
// the options and the work file, replay work files and examples, save the
// work, the page and the transcript as downloads, offer the last visit's work
// back, and show a long search's progress with its Cancel.
//
// Invariants: while `busy` no new work starts and the command line is
// disabled; the page view, the lists and the stored log always show the
// worker's last answer; the work is only discarded after the save question.

import { CoreClient } from './core_client.js';
import { CommandLine } from './command_line.js';
import { ProgressWindow, askYesNoCancel, download, kAskSaveWork, kCaption, pickedFile } from './dialogs.js';
import { PageView } from './page_view.js';
import * as storage from './storage.js';

const $ = (id) => document.getElementById(id);
const cp1251 = new TextDecoder('windows-1251');

const state = {
  busy: false,
  modified: false,
  currentName: '',   // the work file opened or saved as this document
  options: storage.loadOptions(),
  transcript: '',
  workFile: new Uint8Array(0),
  answered: false,
};

let core;
let page;
let commandLine;
let progress;

function status(text) { $('StatusBar1').textContent = text; }

function updateTitle() {
  document.title = kCaption + (state.currentName ? '  ' + state.currentName : '') + (state.modified ? ' *' : '');
}

function setModified(modified) {
  state.modified = modified;
  updateTitle();
}

function baseName() {
  return state.currentName ? state.currentName.replace(/\.[^.]*$/, '') : 'work';
}

// The name a list line stands for: up to its input list.
function nameOf(line) {
  const open = line.indexOf('(');
  return (open < 0 ? line : line.slice(0, open)).trim();
}

function fillList(list, bytes) {
  const lines = bytes.length ? cp1251.decode(bytes).split('\n') : [];
  list.replaceChildren(...lines.map((line) => {
    const item = document.createElement('li');
    item.textContent = line;
    item.title = line;
    return item;
  }));
}

// Shows one answer of the worker: the page's new bytes, the lists, the log.
function show(answer) {
  if (answer.page.reset) {
    page.reset();
    state.transcript = '';
  }
  page.append(answer.page.bytes, answer.pictures, answer.page.view);
  state.transcript += answer.transcript;
  fillList($('RichEdit1'), answer.names[0]);
  fillList($('RichEdit2'), answer.names[1]);
  fillList($('RichEdit3'), answer.names[2]);
  state.workFile = answer.workFile;
  if (!storage.saveLog(answer.workFile)) status('The browser keeps no copy of this work: its storage is full or off.');
}

// The status bar after a command, as the window words it.
function report(s) {
  if (s.cancelled) status('Cancelled: the work was stopped (a search ends with error 6).');
  else if (s.ioFailed) status('Failed: ' + s.note);
  else if (s.error === 6 && !state.options.allowLongTasks)
    status('Error 6: this minimal form may take long. Options > allow long tasks lets it run.');
  else if (s.error === 6) status('Error 6: the search was stopped before it ended.');
  else if (s.error === 5 && s.note) status(`Error 5: ${s.note}.`);
  else if (s.error) status(`Error ${s.error}: ${cp1251.decode(s.message)}`);
  else status('Done.');
}

// Runs one operation of the worker with the window busy; the answer, or null
// when the worker failed.
async function work(operation) {
  state.busy = true;
  $('Edit1').disabled = true;
  document.body.classList.add('busy');
  status('Working...');
  progress.begin();
  try {
    const answer = await operation();
    show(answer);
    report(answer.status);
    if (answer.status.logChanged) setModified(true);
    if (!state.answered) {
      state.answered = true;
      performance.mark('quorvel-first-answer');
    }
    return answer;
  } catch (e) {
    status('Failed: ' + e.message);
    return null;
  } finally {
    progress.end();
    state.busy = false;
    document.body.classList.remove('busy');
    $('Edit1').disabled = false;
    $('Edit1').focus();
  }
}

async function runCommand() {
  if (state.busy) return;
  const text = $('Edit1').value;
  commandLine.remember(text);
  storage.saveHistory(commandLine.history);
  const answer = await work(() => core.run(text, state.options));
  // After an input/output failure the command line keeps its text to be tried again.
  if (answer && !answer.status.ioFailed) $('Edit1').value = '';
}

// The save question before the work is left. False when the user keeps it.
async function settleWork() {
  if (state.workFile.length === 0) return true;
  const answer = await askYesNoCancel($('Question'), kAskSaveWork);
  if (answer === 'cancel') return false;
  if (answer === 'yes') saveWork();
  return true;
}

// Cancels a running search and waits for it to end.
async function stopWork() {
  if (!state.busy) return;
  progress.cancel();
  while (state.busy) await new Promise((resolve) => setTimeout(resolve, 20));
}

async function clearWork() {
  await stopWork();
  if (!(await settleWork())) return false;
  const answer = await work(() => core.newWork());
  if (!answer) return false;
  state.currentName = '';
  setModified(false);
  return true;
}

async function newWork() {
  if (await clearWork()) status('New work.');
}

function saveWork() {
  const name = state.currentName || 'work.lwk';
  download(state.workFile, name, 'text/plain');
  state.currentName = name;
  setModified(false);
  status(`Work saved as ${name} (a download).`);
}

function savePage() {
  if (state.busy) return;
  download(page.savedPage(), baseName() + '.html', 'text/html');
  status(`Page saved as ${baseName()}.html (a download).`);
}

function saveTranscript() {
  if (state.busy) return;
  download(new TextEncoder().encode(state.transcript), baseName() + '.txt', 'text/plain;charset=utf-8');
  status(`Transcript saved as ${baseName()}.txt (a download).`);
}

// Replays a work file's bytes; `name` becomes the document's name when given.
async function replay(bytes, label, name) {
  const answer = await work(() => core.addWork(bytes, state.options));
  if (!answer) return;
  if (name) state.currentName = name;
  setModified(true);
  if (!answer.status.cancelled && !answer.status.ioFailed) status(`Added ${label}`);
}

async function addWork() {
  if (state.busy) return;
  $('OpenDialog1').click();
}

async function fileChosen() {
  try {
    const file = await pickedFile($('OpenDialog1'));
    if (file) await replay(file.bytes, file.name, '');
  } catch (e) {
    status('Failed: ' + e.message);
  }
}

async function openExample(name) {
  if (state.busy) return;
  let bytes;
  try {
    const response = await fetch('examples/' + encodeURIComponent(name));
    if (!response.ok) throw new Error(`examples/${name}: ${response.status} ${response.statusText}`);
    bytes = await response.arrayBuffer();
  } catch (e) {
    status('Failed: ' + e.message);
    return;
  }
  if (!(await clearWork())) return;
  await replay(bytes, name, name);
}

async function restoreWork() {
  const copy = storage.recoveryCopy();
  if (state.busy || !copy) return;
  await replay(copy.buffer, 'the previous work', '');
}

async function fillExamples() {
  const menu = $('Examples1');
  try {
    const response = await fetch('examples/index.json');
    const names = await response.json();
    menu.replaceChildren(...names.map((name) => {
      const item = document.createElement('button');
      item.type = 'button';
      item.textContent = name.replace(/\.lwk$/, '');
      item.dataset.example = name;
      item.addEventListener('click', () => openExample(name));
      return item;
    }));
  } catch (e) {
    menu.textContent = '(no examples)';
  }
}

function showOptions() {
  for (const item of document.querySelectorAll('[data-option]'))
    item.setAttribute('aria-checked', state.options[item.dataset.option] ? 'true' : 'false');
}

function toggleOption(key) {
  state.options[key] = !state.options[key];  // the next command runs with it
  storage.saveOptions(state.options);
  showOptions();
}

function setUpMenus() {
  const menus = [...document.querySelectorAll('#MainMenu1 .menu')];
  const closeAll = () => menus.forEach((m) => { m.querySelector('.menu-items').hidden = true; });
  for (const menu of menus) {
    menu.querySelector('.menu-title').addEventListener('click', (event) => {
      const items = menu.querySelector('.menu-items');
      const wasHidden = items.hidden;
      closeAll();
      items.hidden = !wasHidden;
      event.stopPropagation();
    });
    menu.querySelector('.menu-items').addEventListener('click', closeAll);
  }
  document.addEventListener('click', closeAll);
  const actions = {
    Newwork1: newWork, Savework1: () => { if (!state.busy) saveWork(); }, Savepage1: savePage,
    Savetranscript1: saveTranscript, Openwork1: addWork, Restorework1: restoreWork,
    ToolButton2: newWork, ToolButton3: addWork, ToolButton4: () => { if (!state.busy) saveWork(); },
    ToolButton5: savePage,
    Help1: () => window.open('help/help.html', 'quorvel-help'),
    about1: () => window.open('help/about.html', 'quorvel-about', 'width=300,height=300'),
  };
  for (const [id, action] of Object.entries(actions)) $(id).addEventListener('click', action);
  for (const item of document.querySelectorAll('[data-option]'))
    item.addEventListener('click', () => toggleOption(item.dataset.option));
  showOptions();
}

function setUpControls() {
  const edit = $('Edit1');
  edit.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      runCommand();
    }
  });
  for (const id of ['RichEdit1', 'RichEdit2', 'RichEdit3']) {
    $(id).addEventListener('dblclick', (event) => {
      const item = event.target.closest('li');
      if (item && !state.busy) commandLine.insert(nameOf(item.textContent));
    });
  }
  $('OpenDialog1').addEventListener('change', fileChosen);
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && state.busy) progress.cancel();
    if (event.key === 'F1') {
      event.preventDefault();
      window.open('help/help.html', 'quorvel-help');
    }
  });
}

async function start() {
  page = new PageView($('WebBrowser1'));
  commandLine = new CommandLine($('Edit1'), storage.loadHistory());
  progress = new ProgressWindow($('LongTaskProgress'), () => core.cancel());
  core = new CoreClient({
    onProgress: (fraction) => {
      if (progress.report(fraction)) status('A long search is running; Cancel or Escape stops it.');
    },
    onCrash: (reason) => {
      // The worker's session is gone; what it logged is kept for Restore previous work.
      storage.keepRecoveryCopy();
      $('Restorework1').disabled = !storage.recoveryCopy();
      core.ready.then(() => work(() => core.state())).then(() => {
        status(`The work stopped: ${reason}. A new page has begun; File > Restore previous work replays the work.`);
      });
    },
  });
  const kept = storage.keepRecoveryCopy();
  $('Restorework1').disabled = !storage.recoveryCopy();
  setUpMenus();
  setUpControls();
  updateTitle();
  fillExamples();
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
  try {
    await core.ready;
  } catch (e) {
    status('Quorvel could not start in this browser: ' + e.message);
    return;
  }
  performance.mark('quorvel-ready');
  await work(() => core.state());
  state.answered = false;  // the first answer is the first command's
  status(kept ? 'The previous work is kept; File > Restore previous work brings it back.' : 'Ready.');
}

start();
