// Where a picture's file goes, the one line said when it cannot be written, and the saving of
// several pictures (and text files) together, the same for every way of writing them (png_file.cpp,
// png_file_web.cpp).
#include <cstdio>

#include "file_system.h"
#include "png_file.h"
#include "quote.h"

namespace {

void report_failure(const char* program, const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "%s: %s\n", program, cannot_write(path, reason).c_str());
}

void drop_all(PictureSave& save) {
    for (int i = 0; i < save.count; ++i) discard_png(save.staged[i]);
    save.count = 0;
}

}  // namespace

std::string cannot_write(const std::string& path, const std::string& reason) {
    return "cannot write " + shown_path(path) + ": " + reason;
}

std::string picture_path(const char* folder, const char* file_name) {
    return path_in_folder(folder, file_name);
}

namespace {

// Stages one more file of `save` with stage(path, staged, reason).
template <class Stage>
bool add_file(PictureSave& save, const char* file_name, Stage&& stage) {
    const std::string path = path_in_folder(save.folder, file_name);
    std::string reason = "too many pictures";
    if (save.count < PictureSave::max_pictures && stage(path, save.staged[save.count], reason)) {
        ++save.count;
        return true;
    }
    report_failure(save.program, path, reason);
    drop_all(save);
    return false;
}

}  // namespace

bool add_picture(PictureSave& save, const SDL_Surface* surface, const char* file_name) {
    return add_file(save, file_name,
                    [surface](const std::string& path, StagedPng& staged, std::string& reason) {
                        return stage_png(surface, path, staged, reason);
                    });
}

bool add_text(PictureSave& save, const std::string& text, const char* file_name) {
    return add_file(save, file_name,
                    [&text](const std::string& path, StagedPng& staged, std::string& reason) {
                        return stage_text(text, path, staged, reason);
                    });
}

bool finish_pictures(PictureSave& save) {
    int failed = 0;
    std::string reason;
    const bool published = publish_pngs(save.staged, save.count, failed, reason);
    if (!published) report_failure(save.program, save.staged[failed].path, reason);
    drop_all(save);
    return published;
}

bool save_picture(const char* program, const SDL_Surface* surface, const char* folder,
                  const char* file_name) {
    PictureSave save{program, folder};
    return add_picture(save, surface, file_name) && finish_pictures(save);
}
