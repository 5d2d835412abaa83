// The page around a viewer, run ahead of the program. The query string is its command line, one
// argument per &-separated item (trigrid_view.html?--modulus=7&--explore); with no query at all
// it explores from the defaults, and a bare ? runs it without options. The canvas is its window
// and the keys typed into the canvas are its keys. What it writes on its standard output and
// error shows on the page byte for byte; it has no standard input (the end comes at once), so
// nothing asks for one.
(function() {
  var program = document.body.dataset.program;
  var query = location.href.indexOf('?') < 0 ? null : location.search.slice(1);
  var args = query === null ? ['--explore']
           : query === '' ? [] : query.split('&').map(decodeURIComponent);
  var canvas = document.getElementById('canvas');

  // Bytes as the program writes them, shown as UTF-8 text once they make whole characters.
  function stream(element) {
    var decoder = new TextDecoder();
    return function(byte) {
      if (byte === null) return;
      element.textContent += decoder.decode(new Uint8Array([byte]), {stream: true});
    };
  }

  // The legend: a strip of the palette's colours in residue order (a canvas of one pixel a
  // residue, stretched), residue numbers under it, every one while they fit, else every
  // step-th, and boxes on the residues under the pointer and picked out, their numbers beside.
  function status_area() {
    var area = document.getElementById('status-area');
    if (!area) return null;
    var shown_line = document.getElementById('status-shown');
    var entry_line = document.getElementById('status-entry');
    var strip = document.getElementById('legend-strip');
    var numbers = document.getElementById('legend-numbers');
    var marks = {pointed: document.getElementById('legend-pointed'),
                 picked: document.getElementById('legend-picked')};
    var drawn = null;  // the colours and width the legend was last drawn for
    var digit_width = 0;

    function draw_strip(colours) {
      strip.hidden = colours.length === 0;
      if (strip.hidden) return;
      strip.width = colours.length;
      strip.height = 1;
      var context = strip.getContext('2d');
      var image = context.createImageData(colours.length, 1);
      colours.forEach(function(colour, residue) {
        image.data.set([colour >> 16 & 255, colour >> 8 & 255, colour & 255, 255], 4 * residue);
      });
      context.putImageData(image, 0, 0);
    }

    function label_step(count, width) {
      if (!digit_width) {
        var probe = document.createElement('span');
        probe.textContent = '0000000000';
        numbers.appendChild(probe);
        digit_width = probe.getBoundingClientRect().width / 10 || 7;
        probe.remove();
      }
      var room = (String(count - 1).length + 1) * digit_width;
      if (width <= 0) return count;
      var steps = [1, 2, 5];
      for (var scale = 1;; scale *= 10) {
        for (var i = 0; i < steps.length; ++i)
          if (steps[i] * scale * width / count >= room) return steps[i] * scale;
      }
    }

    function place(element, residue, count) {
      element.style.left = 100 * residue / count + '%';
      element.style.width = 100 / count + '%';
    }

    function draw_numbers(count, width) {
      numbers.textContent = '';
      var step = label_step(count, width);
      for (var residue = 0; residue < count; residue += step) {
        var label = document.createElement('span');
        label.textContent = residue;
        label.style.left = 100 * (residue + 0.5) / count + '%';
        numbers.appendChild(label);
      }
    }

    function mark(name, residue, count) {
      var element = marks[name];
      var on = residue >= 0 && residue < count;
      element.hidden = !on;
      element.firstChild.textContent = on ? residue : '';
      if (on) place(element, residue, count);
    }

    return function(shown, entry, colours, pointed, picked) {
      area.hidden = false;
      area.style.width = canvas.width + 'px';
      shown_line.textContent = shown;
      entry_line.textContent = entry;
      var key = canvas.width + ':' + colours.join(',');
      if (key !== drawn) {
        drawn = key;
        draw_strip(colours);
        draw_numbers(colours.length, canvas.width);
      }
      mark('pointed', pointed, colours.length);
      mark('picked', picked, colours.length);
    };
  }

  // The picture is read back for each change: kept in memory, not on a graphics card.
  canvas.getContext('2d', {willReadFrequently: true});
  Module['arguments'] = args;
  Module['thisProgram'] = program;
  Module['canvas'] = canvas;
  Module['keyboardListeningElement'] = canvas;
  // The runtime's own remarks (SDL's "called and ignored") go to the console, not the page.
  Module['print'] = function(text) { console.log(text); };
  Module['printErr'] = function(text) { console.warn(text); };
  Module['preRun'] = [function() {
    FS.init(function() { return null; }, stream(document.getElementById('output')),
            stream(document.getElementById('messages')));
  }];
  // Emscripten (3.1.6) ends the runtime with main's status only when main returns without
  // having slept; once it has slept, its return comes back to the last wake-up, and is taken
  // there.
  Module['onRuntimeInitialized'] = function() {
    // SDL here never says Num Lock is on (KMOD_NUM, 0x1000), which explore mode reads for the
    // keypad's keys: the browser tells it by the key's own meaning (a digit, not an arrow).
    var handle = SDL.handleEvent;
    SDL.handleEvent = function(event) {
      handle.apply(SDL, arguments);
      if (event.type !== 'keydown' && event.type !== 'keyup') return;
      if ((event.getModifierState && event.getModifierState('NumLock')) ||
          (event.location === 3 && /^[0-9]$/.test(event.key)))
        SDL.modState |= 0x1000;
    };
    var main = Module['_main'];
    Module['_main'] = function(argc, argv) {
      Asyncify.asyncPromiseHandlers = {
        resolve: function(status) {
          try {
            exit(status);
          } catch (ended) {  // exit() ends by throwing, with no caller here to catch it
            if (!(ended instanceof ExitStatus)) throw ended;
          }
        },
        reject: function(error) { throw error; },
      };
      var status = main(argc, argv);
      if (!Asyncify.currData) Asyncify.asyncPromiseHandlers = null;  // it never slept
      return status;
    };
  };
  Module['onExit'] = function(status) {
    document.getElementById('status').textContent = program + ' ended with status ' + status;
    document.body.dataset.status = String(status);
  };
  // Explore mode's status area (apps/common/status_area_web.cpp hands it over): what is shown
  // and the cell under the pointer, the legend, and the entry being typed or the last message.
  Module['show_status'] = status_area();

  canvas.addEventListener('mousedown', function() { canvas.focus(); });
  canvas.focus();

  // Explore mode times a held key's repeats itself, from its press to its release, so every
  // release must reach it: a key let go after the focus left the canvas (the window keeps it,
  // so SDL's own release of the keys held at a blur of the window does not come) is released
  // when the focus goes, as SDL does for the window.
  canvas.addEventListener('blur', function() {
    if (typeof SDL == 'object' && SDL.receiveEvent)
      SDL.receiveEvent({type: 'blur', preventDefault: function() {}});
  });
  // SDL makes each wheel event over the canvas one step (button 4 or 5), a sideways one a step
  // down. A mouse's notch (50 pixels or more, or lines) stays one step; a touchpad's many small
  // turns reach SDL only once they add up to as much, and a sideways one never.
  var step_pixels = 50, wheel_turned = 0;
  window.addEventListener('wheel', function(event) {
    if (event.target !== canvas) return;
    var pixels = event.deltaY * [1, step_pixels, 16 * step_pixels][event.deltaMode];
    if (pixels * wheel_turned < 0) wheel_turned = 0;  // turned back
    wheel_turned += pixels || 0;
    if (Math.abs(wheel_turned) >= step_pixels) {
      wheel_turned = 0;
    } else {
      event.stopPropagation();
      event.preventDefault();  // nor does the page scroll
    }
  }, {capture: true, passive: false});
  // A drag goes on outside the canvas, as in a window that holds the pointer while a button
  // is down: the canvas keeps the pointer's events until the release.
  canvas.addEventListener('pointerdown', function(event) {
    if (event.button === 0) canvas.setPointerCapture(event.pointerId);
  });

  // The fields show the command line and make the next one: a field left empty is an option
  // left out.
  var form = document.getElementById('options');
  for (var i = 0; i < args.length; ++i) {
    var option = /^--([a-z]+)(?:=(.*))?$/.exec(args[i]);
    var field = option && form.elements[option[1]];
    if (!field) continue;
    if (field.type === 'checkbox') {
      field.checked = true;
    } else {
      var value = option[2] !== undefined ? option[2] : args[++i];
      if (value !== undefined) field.value = value;
    }
  }
  form.addEventListener('submit', function(event) {
    event.preventDefault();
    var items = [];
    Array.prototype.forEach.call(form.elements, function(field) {
      if (!field.name) return;
      if (field.type === 'checkbox') {
        if (field.checked) items.push('--' + field.name);
      } else if (field.value !== '') {
        items.push('--' + field.name + '=' + field.value);
      }
    });
    var encoded = items.map(function(item) {
      return encodeURIComponent(item).replace(/%3D/g, '=');
    });
    location.href = location.pathname + '?' + encoded.join('&');
  });
})();
