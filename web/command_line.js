// The command line's history, as in the window: Enter confirms a line; Up and
// Down walk through the lines confirmed earlier, as in a terminal. Empty lines
// and a repeat of the newest one are not kept; the newest kMaxHistory stay.
// Invariant: position === history.length while the user edits a new line,
// whose text (the draft) is kept while walking.

export const kMaxHistory = 1000;

export class CommandLine {
  constructor(input, history = []) {
    this.input = input;
    this.history = history.slice(-kMaxHistory);
    this.position = this.history.length;
    this.draft = '';
    input.addEventListener('keydown', (event) => {
      if (event.key === 'ArrowUp') this.recall(-1, event);
      else if (event.key === 'ArrowDown') this.recall(1, event);
    });
  }

  remember(line) {
    if (line !== '' && line !== this.history[this.history.length - 1]) {
      this.history.push(line);
      if (this.history.length > kMaxHistory) this.history.splice(0, this.history.length - kMaxHistory);
    }
    this.position = this.history.length;
    this.draft = '';
  }

  recall(step, event) {
    const to = this.position + step;
    if (to < 0 || to > this.history.length) return;
    event.preventDefault();
    if (this.position === this.history.length) this.draft = this.input.value;
    this.position = to;
    this.input.value = to === this.history.length ? this.draft : this.history[to];
    this.input.setSelectionRange(this.input.value.length, this.input.value.length);
  }

  // Inserts text at the cursor (a name chosen from a list).
  insert(text) {
    const start = this.input.selectionStart ?? this.input.value.length;
    const end = this.input.selectionEnd ?? start;
    this.input.setRangeText(text, start, end, 'end');
    this.input.focus();
  }
}
