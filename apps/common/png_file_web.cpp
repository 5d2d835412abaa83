// write_png in a web page: the browser encodes the picture (canvas.toBlob) and hands the file to
// the user as a download (write_text the same for text), under the name at the end of the path; a
// page has no folders to write in, and its own PNG encoder spares the page a copy of libpng.
#include <emscripten.h>

#include <cstring>
#include <string>
#include <vector>

#include "png_file.h"

namespace {

// `rgba`: width x height pixels, 4 bytes each, alpha 255. 1 once the browser has the file.
EM_ASYNC_JS(int, download_png, (const Uint8* rgba, int width, int height, const char* name), {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext('2d', {alpha : false});
    if (!context) return 0;
    var image = context.createImageData(width, height);
    image.data.set(HEAPU8.subarray(rgba, rgba + 4 * width * height));
    context.putImageData(image, 0, 0);
    var file = UTF8ToString(name);  // read now: the memory may move while the browser encodes
    var blob = await new Promise(function(resolve) { canvas.toBlob(resolve, 'image/png'); });
    if (!blob) return 0;
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = file;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(
        function() { URL.revokeObjectURL(link.href); }, 60000);
    return 1;
});

// `size` bytes of text at `bytes`, handed to the user as a download named `name`; 1 once the
// browser has it.
EM_JS(int, download_text, (const char* bytes, int size, const char* name), {
    var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {
        type:
            'text/csv'
    });
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(
        function() { URL.revokeObjectURL(link.href); }, 60000);
    return 1;
});

}  // namespace

// A download cannot wait for the others or be taken back: each picture goes to the browser
// as soon as it is staged, and there is nothing left to publish or drop.
bool stage_png(const SDL_Surface* surface, const std::string& path, StagedPng& staged,
               std::string& reason) {
    staged.path = path;
    return write_png(surface, path, reason);
}

bool stage_text(const std::string& text, const std::string& path, StagedPng& staged,
                std::string& reason) {
    staged.path = path;
    return write_text(text, path, reason);
}

bool write_text(const std::string& text, const std::string& path, std::string& reason) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (download_text(text.data(), static_cast<int>(text.size()), name.c_str())) return true;
    reason = "the browser could not take the file";
    return false;
}

bool publish_pngs(StagedPng*, int, int&, std::string&) { return true; }

void discard_png(StagedPng&) {}

bool write_png(const SDL_Surface* surface, const std::string& path, std::string& reason) {
    if (surface->format->BytesPerPixel != 4) {
        reason = "not a 32-bit surface";
        return false;
    }
    std::vector<Uint8> rgba(4 * static_cast<std::size_t>(surface->w) * surface->h);
    Uint8* out = rgba.data();
    for (int y = 0; y < surface->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x, out += 4) {
            Uint32 value;
            std::memcpy(&value, row + 4 * x, sizeof value);
            SDL_GetRGB(value, surface->format, &out[0], &out[1], &out[2]);
            out[3] = 255;
        }
    }
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (download_png(rgba.data(), surface->w, surface->h, name.c_str())) return true;
    reason = "the browser could not encode the picture";
    return false;
}
