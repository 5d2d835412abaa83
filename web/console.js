// The console programs in a page: the query string is the command line, the program's name and
// then one argument per &-separated item (console.html?trisum_pairs&--target=5). Each run is a
// fresh Web Worker (console_worker.js) that loads the program's module (<name>.js and .wasm
// beside this page), so the page stays free however long the program runs; its standard output
// and error show as they come, its time so far beside the status, and Stop ends the worker.
(function() {
  var form = document.getElementById('command');
  var status = document.getElementById('status');
  var elapsed = document.getElementById('elapsed');
  var output = document.getElementById('output');
  var messages = document.getElementById('messages');
  var stop = document.getElementById('stop');
  var programs = Array.prototype.map.call(form.elements.program.options,
                                          function(option) { return option.value; });
  // How often the text that came and the time shown catch up, in ms.
  var shown_every = 100;

  // The bytes of one stream as UTF-8 text into `element`, in blocks of whole lines, each at
  // most block_size characters: a block added is laid out alone, and one out of view not at
  // all (style.css), its height meanwhile its count of lines.
  var block_size = 64 * 1024;
  function text_into(element) {
    var decoder = new TextDecoder(), pending = '', bytes = 0, counted = 0;
    var line_height = parseFloat(getComputedStyle(element).lineHeight) || 16;
    function add_block(text) {
      var block = document.createElement('span');
      var lines = text.split('\n').length - (text.endsWith('\n') ? 1 : 0);
      block.style.containIntrinsicSize = 'auto ' + lines * line_height + 'px';
      block.textContent = text;
      element.appendChild(block);
    }
    return {
      add: function(data) {
        bytes += data.length;
        pending += decoder.decode(new Uint8Array(data.bytes, 0, data.length), {stream: true});
      },
      count: function(total) { counted = total; },
      show: function(all) {
        if (all) pending += decoder.decode();
        var start = 0;
        while (start < pending.length) {
          var end = Math.min(start + block_size, pending.length);
          if (end < pending.length || !all) {
            var line_end = pending.lastIndexOf('\n', end - 1) + 1;
            if (line_end > start) end = line_end;
            else if (end === pending.length) break;  // the end of a line still to come
          }
          add_block(pending.slice(start, end));
          start = end;
        }
        pending = pending.slice(start);
      },
      cut: function() { return Math.max(counted - bytes, 0); },
    };
  }

  function seconds(run) { return ((performance.now() - run.start) / 1000).toFixed(1) + ' s'; }

  // The run in progress, or null.
  var current = null;

  function end_worker(run) {
    current = null;
    clearInterval(run.clock);
    run.worker.terminate();
    stop.disabled = true;
  }

  function finish(run, said) {
    end_worker(run);
    run.out.show(true);
    run.err.show(true);
    var cut = run.out.cut();
    status.textContent =
        said + (cut ? ' (the last ' + cut + ' bytes of its output are left out here)' : '');
    elapsed.textContent = seconds(run);
  }

  function run(name, args) {
    if (current) end_worker(current);
    output.textContent = messages.textContent = elapsed.textContent = '';
    status.textContent = name + ' is running';
    delete document.body.dataset.status;
    var worker = new Worker('console_worker.js');
    var r = {name: name, worker: worker, start: performance.now(), out: text_into(output),
             err: text_into(messages)};
    r.clock = setInterval(function() {
      r.out.show(false);
      r.err.show(false);
      elapsed.textContent = seconds(r);
    }, shown_every);
    worker.onmessage = function(event) {
      if (current !== r) return;  // what an ended run still had on its way
      var m = event.data;
      var stream = m.stream === 'output' ? r.out : r.err;
      if ('bytes' in m) {
        stream.add(m);
      } else if ('counted' in m) {
        stream.count(m.counted);
      } else if ('exit' in m) {
        finish(r, name + ' ended with status ' + m.exit);
        document.body.dataset.status = String(m.exit);
      } else if ('failed' in m) {
        finish(r, name + ' failed: ' + m.failed);
      } else if ('missing' in m) {
        finish(r, 'Error: cannot load ' + name + '.js');
      }
    };
    worker.onerror = function(event) {
      if (current === r) finish(r, name + ' failed: ' + event.message);
    };
    worker.postMessage({name: name, args: args});
    current = r;
    stop.disabled = false;
  }

  stop.addEventListener('click', function() {
    if (!current) return;
    finish(current, current.name + ' was stopped');
    document.body.dataset.status = 'stopped';
  });

  var query = location.search.slice(1);
  if (query !== '') {
    var items = query.split('&').map(decodeURIComponent);
    if (programs.indexOf(items[0]) >= 0) {
      form.elements.program.value = items[0];
      form.elements.options.value = items.slice(1).join(' ');
      run(items[0], items.slice(1));
    }
  }
  form.addEventListener('submit', function(event) {
    event.preventDefault();
    var name = form.elements.program.value;
    var args = form.elements.options.value.split(/\s+/).filter(function(a) { return a !== ''; });
    var encoded = [name].concat(args).map(function(item) {
      return encodeURIComponent(item).replace(/%3D/g, '=');
    });
    history.replaceState(null, '', location.pathname + '?' + encoded.join('&'));
    run(name, args);
  });
})();
