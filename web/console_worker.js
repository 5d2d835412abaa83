// One run of a console program, in a Web Worker of the console page (console.js), so that a
// long run leaves the page free: the first message names the program and its arguments; the
// program's module (<name>.js and .wasm beside this script) runs with no standard input, and
// its standard output and error go back to the page byte for byte, in batches. Messages to the
// page: {stream: 'output' or 'messages', bytes, length}, {stream, counted: its bytes so far} now
// and then once the page is sent no more of it and at the end, then one of {exit: status},
// {failed: what} or {missing: true} (no module to load). The page ends the
// worker to stop the program.
'use strict';

// More text than a page shows well: the rest is counted, not sent.
var kept_bytes = 32 * 1024 * 1024;
// A batch goes to the page once it is this full, or at a line's end once this long has passed
// since the last: few messages for a flood of text, the lines of a slow program as they come.
var batch_bytes = 256 * 1024;
var batch_ms = 50;

function sender(stream) {
  var buffer = new Uint8Array(batch_bytes), used = 0, sent = 0, total = 0, last = 0;
  var send = {
    put: function(byte) {
      if (byte === null) return;
      ++total;
      if (sent + used === kept_bytes) {
        if (byte === 10 && performance.now() - last >= batch_ms) send.count();
        return;
      }
      buffer[used++] = byte;
      if (used === buffer.length || sent + used === kept_bytes ||
          (byte === 10 && performance.now() - last >= batch_ms))
        send.flush();
    },
    flush: function() {
      last = performance.now();
      if (used === 0) return;
      postMessage({stream: stream, bytes: buffer.buffer, length: used}, [buffer.buffer]);
      sent += used;
      buffer = new Uint8Array(batch_bytes);
      used = 0;
    },
    count: function() {
      last = performance.now();
      postMessage({stream: stream, counted: total});
    },
  };
  return send;
}

onmessage = function(event) {
  var name = event.data.name;
  var out = sender('output'), err = sender('messages');
  var ended = false;
  function end(message) {
    if (ended) return;
    ended = true;
    out.flush();
    err.flush();
    out.count();
    err.count();
    postMessage(message);
  }
  try {
    importScripts(name + '.js');
  } catch (error) {
    end({missing: true});
    return;
  }
  self['run_' + name]({
    arguments: event.data.args,
    thisProgram: name,
    // The runtime's own remarks go to the browser's console, not the page.
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    preRun: [function(module) { module.FS.init(function() { return null; }, out.put, err.put); }],
    onExit: function(status) { end({exit: status}); },
    onAbort: function(what) { end({failed: String(what)}); },
  }).catch(function(error) { end({failed: String(error)}); });
};
