// The page view: the output page in a frame whose document the browser parses
// as the page grows, fragment by fragment. The frame's document is kept open
// and every fragment is written into it, which the HTML parser reads exactly
// as the page file read in one go. The page's bytes are Windows-1251 and are
// decoded here; its pictures arrive as bitmap bytes and are shown through
// object URLs put in place of their file names, and a table too long to lay
// out quickly comes shortened (the worker's view of the fragment), in the view
// only. The view keeps every byte of the page and every picture, for Save page.
//
// Invariant: the frame shows the page's bytes so far (long tables shortened),
// and bytes() is exactly the page.

const decoder = new TextDecoder('windows-1251');
const picturePattern = /(SRC\s*=\s*")(pict[0-9]+\.bmp)(")/gi;

// Bytes as a string of the same code units (0-255), and back.
export function latin1(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return s;
}

export function bytesOf(latin1Text) {
  const out = new Uint8Array(latin1Text.length);
  for (let i = 0; i < latin1Text.length; ++i) out[i] = latin1Text.charCodeAt(i) & 0xff;
  return out;
}

function base64(bytes) {
  return btoa(latin1(bytes));
}

// The declaration the saved copy of a page carries, so that a browser decodes it.
const declaration = '<HEAD><META http-equiv="Content-Type" content="text/html; charset=windows-1251"></HEAD>\r\n';

export class PageView {
  constructor(frame) {
    this.frame = frame;
    this.chunks = [];
    this.pictures = new Map();  // file name -> {bytes, url}
    this.following = true;
    this.doc = null;
  }

  // A new page: the frame's document starts empty, the pictures go.
  reset() {
    for (const p of this.pictures.values()) URL.revokeObjectURL(p.url);
    this.pictures.clear();
    this.chunks = [];
    this.doc = this.frame.contentDocument;
    this.doc.open();
    this.following = true;
    // Reading up the page stops following its end until the next command.
    const stop = () => { this.following = false; };
    this.doc.addEventListener('wheel', stop, { passive: true });
    this.doc.addEventListener('keydown', stop);
    // A picture that has loaded may push the end further down.
    this.doc.addEventListener('load', () => this.scrollToEnd(), true);
  }

  // Appends the page's new bytes; `pictures` are the files they show, `view`
  // the bytes as the view shows them when these differ.
  append(bytes, pictures, view = null) {
    for (const { name, bytes: data } of pictures) {
      const old = this.pictures.get(name);
      if (old) URL.revokeObjectURL(old.url);
      this.pictures.set(name, { bytes: data, url: URL.createObjectURL(new Blob([data], { type: 'image/bmp' })) });
    }
    if (bytes.length === 0) return;
    this.chunks.push(bytes);
    const html = decoder.decode(view || bytes).replace(picturePattern, (match, before, name, after) => {
      const p = this.pictures.get(name);
      return before + (p ? p.url : 'about:blank') + after;
    });
    this.doc.write(html);
    this.following = true;
    this.scrollToEnd();
  }

  scrollToEnd() {
    if (!this.following || !this.doc || !this.doc.documentElement) return;
    this.frame.contentWindow.scrollTo(0, this.doc.documentElement.scrollHeight);
  }

  // Every byte of the page so far.
  bytes() {
    const size = this.chunks.reduce((n, c) => n + c.length, 0);
    const all = new Uint8Array(size);
    let at = 0;
    for (const c of this.chunks) {
      all.set(c, at);
      at += c.length;
    }
    return all;
  }

  // The page as Save page keeps it: one file with its encoding declared and
  // its pictures inside it (data URLs), so that it opens anywhere as it is.
  savedPage() {
    let page = latin1(this.bytes()).replace(picturePattern, (match, before, name, after) => {
      const p = this.pictures.get(name);
      return p ? before + 'data:image/bmp;base64,' + base64(p.bytes) + after : match;
    });
    const start = '<HTML>\r\n';
    page = page.startsWith(start) ? start + declaration + page.slice(start.length) : declaration + page;
    return bytesOf(page);
  }
}
