// The page's dialogs and files: the save question (Yes, No, Cancel), the
// progress window of a long search with its Cancel, downloads of the files the
// page saves, and reading the file the user picks. The texts are the window's.

export const kCaption = ':: Quorvel ::';
export const kAskSaveWork = 'Сохранить текущую работу?';
// The largest work file read (a work file is lines typed by hand).
export const kMaxWorkFileBytes = 16 * 1024 * 1024;

// Asks `text` with Yes, No and Cancel; resolves to 'yes', 'no' or 'cancel'
// (Escape and closing are Cancel).
export function askYesNoCancel(dialog, text) {
  dialog.querySelector('.question').textContent = text;
  return new Promise((resolve) => {
    const answer = (value) => () => {
      dialog.close(value);
    };
    const buttons = { yes: dialog.querySelector('.yes'), no: dialog.querySelector('.no'),
      cancel: dialog.querySelector('.cancel') };
    const handlers = {};
    for (const [value, button] of Object.entries(buttons)) {
      handlers[value] = answer(value);
      button.addEventListener('click', handlers[value]);
    }
    dialog.addEventListener('close', () => {
      for (const [value, button] of Object.entries(buttons)) button.removeEventListener('click', handlers[value]);
      resolve(dialog.returnValue === 'yes' || dialog.returnValue === 'no' ? dialog.returnValue : 'cancel');
    }, { once: true });
    dialog.returnValue = 'cancel';
    dialog.showModal();
    buttons.yes.focus();
  });
}

// The progress window: shown once work has run kShowAfterMs and a search has
// reported progress; the first half of a search finds the smallest number of
// terms (a moving bar), the second picks them.
export class ProgressWindow {
  static kShowAfterMs = 400;

  constructor(dialog, onCancel) {
    this.dialog = dialog;
    this.label = dialog.querySelector('.label');
    this.bar = dialog.querySelector('progress');
    this.button = dialog.querySelector('.cancel');
    this.button.addEventListener('click', () => this.cancel());
    dialog.addEventListener('cancel', (event) => {  // Escape
      event.preventDefault();
      this.cancel();
    });
    this.onCancel = onCancel;
    this.started = 0;
    this.running = false;
  }

  begin() {
    this.started = performance.now();
    this.running = true;
    this.cancelled = false;
  }

  // A search reported `fraction`; true when the window has just come up.
  report(fraction) {
    if (!this.running || this.cancelled) return false;
    const firstTime = !this.dialog.open;
    if (firstTime && performance.now() - this.started < ProgressWindow.kShowAfterMs) return false;
    if (fraction < 0.5) {
      this.label.textContent = 'Minimal form: finding the smallest number of terms...';
      this.bar.removeAttribute('value');
    } else {
      this.label.textContent = 'Minimal form: choosing the terms...';
      this.bar.max = 1000;
      this.bar.value = Math.round((fraction - 0.5) * 2 * 1000);
    }
    if (firstTime) {
      this.dialog.show();
      this.button.focus();
    }
    return firstTime;
  }

  cancel() {
    if (!this.running || this.cancelled) return;
    this.cancelled = true;
    this.label.textContent = 'Cancelling...';
    this.onCancel();
  }

  end() {
    this.running = false;
    if (this.dialog.open) this.dialog.close();
  }
}

// Offers bytes as a file to download under `name`.
export function download(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// The bytes of the file picked in `input`; rejects a file too large to be a work file.
export async function pickedFile(input) {
  const file = input.files && input.files[0];
  input.value = '';
  if (!file) return null;
  if (file.size > kMaxWorkFileBytes)
    throw new Error(`${file.name} is too large for a work file (${file.size} bytes; at most ${kMaxWorkFileBytes})`);
  return { name: file.name, bytes: await file.arrayBuffer() };
}
