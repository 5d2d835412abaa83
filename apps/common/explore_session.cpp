#include "explore_session.h"

#include <utility>

namespace explore {

namespace {

// The ticks from `from` to `to`, negative when `to` comes first; right across a wrap-around.
Sint32 elapsed(Uint32 from, Uint32 to) { return static_cast<Sint32>(to - from); }

// When the n-th repeat of a key pressed at `pressed` falls due (n from 0).
Uint32 repeat_due(Uint32 pressed, int n) {
    return pressed + first_repeat_ms + static_cast<Uint32>(n * 1000 / repeats_per_second);
}

// When the n-th step of a sweep started at `started` falls due; the 0th is the start's.
Uint32 sweep_due(Uint32 started, int n) { return started + static_cast<Uint32>(n) * sweep_step_ms; }

bool repeats(Command c) {
    switch (c) {
        case Command::modulus_up:
        case Command::modulus_down:
        case Command::modulus_up_10:
        case Command::modulus_down_10:
        case Command::cell_up:
        case Command::cell_down:
        case Command::seed_up:
        case Command::seed_down: return true;
        default: return false;
    }
}

const char* name_of(Number number) {
    switch (number) {
        case Number::modulus: return "modulus";
        case Number::cell: return "cell";
        case Number::seed: return "seed";
    }
    return "";
}

}  // namespace

Effects& Effects::operator|=(const Effects& other) {
    paint = paint || other.paint;
    status = status || other.status;
    title = title || other.title;
    save = save || other.save;
    export_numbers = export_numbers || other.export_numbers;
    quit = quit || other.quit;
    return *this;
}

int digit_of(const SDL_keysym& key) {
    if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return key.sym - SDLK_0;
    // Looked up, not counted from SDLK_KP0: a web page's SDL numbers the keypad as SDL 2
    // does, 1 to 9 and then 0.
    constexpr SDLKey keypad[] = {SDLK_KP0, SDLK_KP1, SDLK_KP2, SDLK_KP3, SDLK_KP4,
                                 SDLK_KP5, SDLK_KP6, SDLK_KP7, SDLK_KP8, SDLK_KP9};
    if ((key.mod & KMOD_NUM) == 0) return -1;
    for (int digit = 0; digit < 10; ++digit)
        if (key.sym == keypad[digit]) return digit;
    return -1;
}

std::string entry_line(Number number, const std::string& digits, const Bounds* refused_range) {
    std::string line = std::string(name_of(number)) + ": " + digits + "_";
    if (refused_range != nullptr)
        line += "  out of range: " + std::to_string(refused_range->min) + " to " +
                std::to_string(refused_range->max);
    return line;
}

Session::Session(Picture& picture, int width, int height)
    : picture_(picture), width_(width), height_(height) {}

Effects Session::start() {
    Effects e = settle(true);
    e.status = e.title = true;  // nothing is shown yet, not even what equals the defaults
    return e;
}

Effects Session::key(const SDL_keysym& key, Uint32 now) {
    held_.reset();  // a new key ends the repeat of the one held, as a keyboard's own does
    if (entry_) return entry_key(key);
    if (const int digit = digit_of(key); digit >= 0) {
        entry_ = Entry{Number::modulus, std::string(1, static_cast<char>('0' + digit))};
        return settle(false);
    }
    if (key.sym == SDLK_c || (key.sym == SDLK_n && picture_.range(Number::seed))) {
        entry_ = Entry{key.sym == SDLK_c ? Number::cell : Number::seed, ""};
        return settle(false);
    }
    return command(command_for(key), key.sym, now);
}

Effects Session::entry_key(const SDL_keysym& key) {
    Entry& entry = *entry_;
    if (const int digit = digit_of(key); digit >= 0) {
        if (static_cast<int>(entry.digits.size()) < max_entry_digits) {
            entry.digits += static_cast<char>('0' + digit);
            entry.refused = false;
        }
        return settle(false);
    }
    switch (key.sym) {
        case SDLK_BACKSPACE:
            if (!entry.digits.empty()) entry.digits.pop_back();
            entry.refused = false;
            return settle(false);
        case SDLK_ESCAPE: entry_.reset(); return settle(false);
        case SDLK_RETURN:
        case SDLK_KP_ENTER: break;
        default: return settle(false);  // nothing else acts while an entry is open
    }
    if (entry.digits.empty()) {
        entry_.reset();
        return settle(false);
    }
    const long long value = std::stoll(entry.digits);
    const std::optional<Bounds> range = picture_.range(entry.number);
    if (!range || value < range->min || value > range->max) {
        entry.refused = true;
        return settle(false);
    }
    const bool changed = picture_.set(entry.number, value);
    entry_.reset();
    if (changed) sweep_.reset();
    return settle(changed);
}

Effects Session::command(Command c, SDLKey sym, Uint32 now) {
    Effects e;
    bool changed = false;
    switch (c) {
        case Command::none: break;
        case Command::quit: e.quit = true; break;
        case Command::save: e.save = true; break;
        case Command::export_numbers: e.export_numbers = true; break;
        case Command::sweep_up:
        case Command::sweep_down:
            if (sweep_) {
                sweep_.reset();
            } else {
                sweep_ = Sweep{c == Command::sweep_up ? 1 : -1, now, 1};
                changed = sweep_step();
            }
            e |= settle(changed);
            return e;  // a sweep goes on across its own steps
        case Command::home: changed = picture_.home(); break;
        case Command::drop_picked: changed = picture_.set_picked(-1); break;
        default:
            changed = picture_.apply(c, width_, height_);
            if (repeats(c)) held_ = Held{sym, c, now, 0};
            break;
    }
    if (changed) sweep_.reset();
    e |= settle(changed);
    return e;
}

bool Session::sweep_step() {
    const std::optional<Bounds> range = picture_.range(Number::modulus);
    if (!range) return false;
    long long next = picture_.value(Number::modulus) + sweep_->step;
    if (next > range->max) next = range->min;
    if (next < range->min) next = range->max;
    return picture_.set(Number::modulus, next);
}

Effects Session::key_up(const SDL_keysym& key) {
    if (held_ && held_->sym == key.sym) held_.reset();
    return {};
}

bool Session::in_area(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

Effects Session::press(int button, int x, int y) {
    if (button != 1) return {};
    press_ = Press{x, y, false};
    if (in_area(x, y)) picture_.begin_drag(x, y, width_, height_);
    return {};
}

Effects Session::release(int button, int x, int y) {
    if (button != 1 || !press_) return {};
    const Press was = *press_;
    press_.reset();
    pointer_ = std::make_pair(x, y);
    const bool moved = was.dragging || x != was.x || y != was.y;
    if (moved) {
        if (!in_area(was.x, was.y)) return settle(false);  // no drag began there
        sweep_.reset();
        return settle(picture_.drag_to(x, y, width_, height_));
    }
    // A click: on a cell of another residue than the one picked, picks it; anywhere else drops.
    const int residue = in_area(x, y) ? picture_.residue_at(x, y, width_, height_) : -1;
    const bool pick = residue >= 0 && residue != picture_.picked();
    return settle(picture_.set_picked(pick ? residue : -1));
}

Effects Session::wheel(int step, int x, int y) {
    sweep_.reset();
    pointer_ = std::make_pair(x, y);
    return settle(in_area(x, y) && picture_.zoom(step, x, y, width_, height_));
}

Effects Session::pointer(int x, int y) {
    pointer_ = std::make_pair(x, y);
    if (!press_ || (!press_->dragging && x == press_->x && y == press_->y)) return settle(false);
    press_->dragging = true;
    if (!in_area(press_->x, press_->y)) return settle(false);
    sweep_.reset();
    return settle(picture_.drag_to(x, y, width_, height_));
}

Effects Session::pointer_gone() {
    pointer_.reset();
    return settle(false);
}

Effects Session::resize(int width, int height) {
    width_ = width;
    height_ = height;
    return settle(true);
}

Effects Session::tick(Uint32 now) {
    bool changed = false;
    if (held_ && elapsed(repeat_due(held_->pressed, held_->repeats), now) >= 0) {
        changed = picture_.apply(held_->command, width_, height_);
        while (elapsed(repeat_due(held_->pressed, held_->repeats), now) >= 0) ++held_->repeats;
        if (changed) sweep_.reset();
    }
    if (sweep_ && elapsed(sweep_due(sweep_->started, sweep_->steps), now) >= 0) {
        changed = sweep_step() || changed;
        while (elapsed(sweep_due(sweep_->started, sweep_->steps), now) >= 0) ++sweep_->steps;
    }
    return settle(changed);
}

Effects Session::said(const std::string& message) {
    message_ = message;
    return settle(false);
}

std::optional<Uint32> Session::next_tick() const {
    std::optional<Uint32> next;
    if (held_) next = repeat_due(held_->pressed, held_->repeats);
    if (sweep_) {
        const Uint32 step = sweep_due(sweep_->started, sweep_->steps);
        if (!next || elapsed(step, *next) > 0) next = step;
    }
    return next;
}

int Session::pointed() const {
    if (!pointer_ || !in_area(pointer_->first, pointer_->second)) return -1;
    return picture_.residue_at(pointer_->first, pointer_->second, width_, height_);
}

std::string Session::title() const {
    std::string title = lines().shown;
    if (!message_.empty()) title += " | " + message_;
    return title;
}

status::Lines Session::lines() const {
    status::Lines lines;
    const bool over = pointer_ && in_area(pointer_->first, pointer_->second);
    const int at[2] = {over ? pointer_->first : 0, over ? pointer_->second : 0};
    lines.shown = picture_.title(over ? at : nullptr, width_, height_);
    if (entry_) {
        const std::optional<Bounds> range = picture_.range(entry_->number);
        lines.entry = entry_line(entry_->number, entry_->digits,
                                 entry_->refused && range ? &*range : nullptr);
    } else {
        lines.entry = message_;
    }
    return lines;
}

status::Legend Session::legend() const {
    status::Legend legend;
    legend.colours = picture_.legend();
    legend.pointed = pointed();
    legend.picked = picture_.picked();
    return legend;
}

Effects Session::settle(bool changed) {
    Effects e;
    if (changed) {
        message_.clear();
        e.paint = e.status = true;
    }
    status::Lines now = lines();
    const int pointed_now = pointed(), picked_now = picture_.picked();
    if (now.shown != shown_lines_.shown || now.entry != shown_lines_.entry ||
        pointed_now != shown_pointed_ || picked_now != shown_picked_)
        e.status = true;
    std::string title_now = now.shown;
    if (!message_.empty()) title_now += " | " + message_;
    if (title_now != shown_title_) {
        e.title = true;
        shown_title_ = std::move(title_now);
    }
    shown_lines_ = std::move(now);
    shown_pointed_ = pointed_now;
    shown_picked_ = picked_now;
    return e;
}

}  // namespace explore
