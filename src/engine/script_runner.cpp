/*
 * Turns a test script into input, one frame at a time. load cuts the text into lines and
 * parse_line checks each into a ScriptCommand, so next_frame works only from commands that passed.
 * next_frame reads the command at _next, fills a ScriptFrame with its events or request, and calls
 * finish_command when it is over; a drag, a wait or a retried hook stays current over several
 * frames by leaving _next alone. Hooks are looked up by name both at load and at run time, so they
 * must be registered before load.
 */
#include "engine/script_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

#include "engine/ascii.h"
#include "engine/real_number.h"
#include "engine/utf8.h"

namespace quill {

namespace {

constexpr std::string_view BUILT_IN[] = {"tap", "drag", "key", "type", "wait", "screenshot", "quit"};

// These must be the same characters trim_left strips. If one counted as a space here but was not
// stripped there, split would cut an empty word and never get past it.
bool is_space(char c) { return c == ' ' || c == '\t'; }

std::string_view trim_left(std::string_view s) { return Ascii::trim_start(s, " \t"); }

// A line of a file written on Windows ends in "\r".
std::string_view trim(std::string_view s) { return Ascii::trim_end(trim_left(s)); }

std::vector<std::string_view> split(std::string_view s) {
    std::vector<std::string_view> out;
    s = trim(s);
    while (!s.empty()) {
        size_t end = 0;
        while (end < s.size() && !is_space(s[end])) ++end;
        out.push_back(s.substr(0, end));
        s = trim_left(s.substr(end));
    }
    return out;
}

bool parse_number(std::string_view s, double& out) {
    if (s.starts_with('+')) s.remove_prefix(1);
    const std::optional<double> v = RealNumber::parse(s);
    if (v) out = *v;
    return v.has_value();
}

bool parse_coord(std::string_view s, float& out) {
    double v = 0.0;
    if (!parse_number(s, v) || std::fabs(v) > ScriptRunner::MAX_COORD) return false;
    out = static_cast<float>(v);
    return true;
}

bool parse_seconds(std::string_view s, double& out) {
    return parse_number(s, out) && out >= 0.0 && out <= ScriptRunner::MAX_SECONDS;
}

// Rounds to the nearest microsecond, so a product that lands just under a whole number is not one
// short. The limit of 3600 seconds gives 3600000000, more than a signed 32-bit integer holds.
int64_t to_us(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1e6)); }

}  // namespace

// Refuses a hook without `run`, since next_frame calls it unchecked. Registering a name twice
// replaces the earlier hook.
bool ScriptRunner::add_command(std::string name, ScriptHook hook) {
    if (name.empty() || std::find(std::begin(BUILT_IN), std::end(BUILT_IN), name) != std::end(BUILT_IN)) return false;
    if (!hook.run) return false;
    _hooks[std::move(name)] = std::move(hook);
    return true;
}

// The command is built in a local and appended only after its last check, so a failed line adds
// nothing. `rest` keeps its inner spacing, which is why type, screenshot and hooks use it rather
// than the split `args`.
Status ScriptRunner::parse_line(std::string_view line, int number) {
    ScriptCommand c;
    c.line = number;
    std::string_view body = trim(line);
    size_t word_end = 0;
    while (word_end < body.size() && !is_space(body[word_end])) ++word_end;
    std::string_view name = body.substr(0, word_end);
    std::string_view rest = trim(body.substr(word_end));
    auto args = split(rest);
    c.name = name;
    auto need = [&](size_t n, std::string_view form) -> Status {
        if (args.size() != n) return fail(std::string(name) + " needs " + std::string(form));
        return {};
    };

    if (name == "tap") {
        c.kind = ScriptCommand::Kind::Tap;
        if (Status e = need(2, "X Y"); !e) return e;
        if (!parse_coord(args[0], c.from.x) || !parse_coord(args[1], c.from.y))
            return fail("tap: bad coordinates '" + std::string(rest) + "'");
    } else if (name == "drag") {
        c.kind = ScriptCommand::Kind::Drag;
        if (Status e = need(5, "X1 Y1 X2 Y2 SECONDS"); !e) return e;
        if (!parse_coord(args[0], c.from.x) || !parse_coord(args[1], c.from.y) || !parse_coord(args[2], c.to.x) ||
            !parse_coord(args[3], c.to.y))
            return fail("drag: bad coordinates '" + std::string(rest) + "'");
        if (!parse_seconds(args[4], c.seconds)) return fail("drag: bad duration '" + std::string(args[4]) + "'");
    } else if (name == "key") {
        c.kind = ScriptCommand::Kind::Key;
        if (Status e = need(1, "a key NAME"); !e) return e;
        c.key = key_from_name(args[0]);
        if (c.key == Key::Unknown) return fail("key: unknown key '" + std::string(args[0]) + "'");
    } else if (name == "type") {
        c.kind = ScriptCommand::Kind::Type;
        if (rest.empty()) return fail("type needs TEXT");
        if (!Utf8::valid(rest)) return fail("type: text is not valid UTF-8");
        c.text = rest;
    } else if (name == "wait") {
        c.kind = ScriptCommand::Kind::Wait;
        if (Status e = need(1, "SECONDS"); !e) return e;
        if (!parse_seconds(args[0], c.seconds)) return fail("wait: bad duration '" + std::string(args[0]) + "'");
    } else if (name == "screenshot") {
        c.kind = ScriptCommand::Kind::Screenshot;
        if (rest.empty()) return fail("screenshot needs FILE.png");
        // Five characters leave room for one before the ending, so ".png" alone is refused.
        if (rest.size() < 5 || !rest.ends_with(".png"))
            return fail("screenshot: '" + std::string(rest) + "' is not a .png file");
        c.text = rest;
    } else if (name == "quit") {
        c.kind = ScriptCommand::Kind::Quit;
        if (!args.empty()) return fail("quit takes no arguments");
    } else if (auto h = _hooks.find(name); h != _hooks.end()) {
        c.kind = ScriptCommand::Kind::Custom;
        if (!Utf8::valid(rest)) return fail(std::string(name) + ": text is not valid UTF-8");
        if (h->second.retries) {
            if (args.empty() || !parse_seconds(args[0], c.seconds))
                return fail(std::string(name) + " needs SECONDS first");
            // `rest` is trimmed, so it begins with args[0] and cutting that many characters
            // removes just the time: for "5 a b" the time is 5 and the hook gets "a b", both in
            // its check and in its runs.
            rest = trim(rest.substr(args[0].size()));
        }
        if (h->second.check) {
            if (Status e = h->second.check(rest); !e) return fail(std::string(name) + ": " + e.error());
        }
        c.text = rest;
    } else {
        return fail("unknown command '" + std::string(name) + "'");
    }
    _commands.push_back(std::move(c));
    return {};
}

// Old commands and progress go first, so after a failure the runner is empty and finished() is
// true.
Status ScriptRunner::load(std::string_view text) {
    _commands.clear();
    _next = 0;
    _started = false;
    _elapsed_us = 0;
    if (text.size() > MAX_SCRIPT_BYTES)
        return fail("script is larger than " + std::to_string(MAX_SCRIPT_BYTES) + " bytes");
    int number = 0;
    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the file.
        ++number;
        std::string_view body = trim(line);
        if (body.empty() || body.front() == '#') continue;
        Status parsed;
        if (line.size() > MAX_LINE_BYTES) {
            parsed = fail("line is longer than " + std::to_string(MAX_LINE_BYTES) + " bytes");
        } else if (std::any_of(body.begin(), body.end(), [](char ch) { return ch == '\0'; })) {
            parsed = fail("line holds a NUL byte");
        } else {
            parsed = parse_line(body, number);
        }
        if (!parsed) {
            _commands.clear();
            return fail("line " + std::to_string(number) + ": " + parsed.error());
        }
    }
    return {};
}

Status ScriptRunner::load_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(path + ": cannot open the script");
    std::string text;
    // One byte over the limit is enough for load to see that a file is too large, without reading
    // all of it.
    text.resize(MAX_SCRIPT_BYTES + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the fail and end-of-file bits, which is normal here, so
    // only bad() counts as an error and gcount() tells how much was read.
    if (in.bad()) return fail(path + ": cannot read the script");
    text.resize(static_cast<size_t>(in.gcount()));
    if (Status loaded = load(text); !loaded) return fail(path + ": " + loaded.error());
    return {};
}

void ScriptRunner::finish_command() {
    ++_next;
    _started = false;
    _elapsed_us = 0;
}

ScriptFrame ScriptRunner::next_frame(int64_t dt_us) {
    ScriptFrame frame;
    if (finished()) {
        frame.done = true;
        return frame;
    }
    const ScriptCommand& c = _commands[_next];
    frame.line = c.line;
    auto touch = [&](InputEvent::Type type, Vec2 pos) {
        InputEvent e;
        e.type = type;
        e.finger = 0;
        e.pos = pos;
        frame.events.push_back(std::move(e));
    };
    auto key = [&](InputEvent::Type type) {
        InputEvent e;
        e.type = type;
        e.key = c.key;
        frame.events.push_back(std::move(e));
    };
    switch (c.kind) {
        case ScriptCommand::Kind::Tap:
            touch(InputEvent::Type::TouchDown, c.from);
            touch(InputEvent::Type::TouchUp, c.from);
            finish_command();
            break;
        case ScriptCommand::Kind::Drag: {
            // The first frame only presses, and its dt is not counted. With "drag 0 0 100 0 0.5"
            // and steps of 250000 the second frame moves to x 50, and the third moves to x 100 and
            // releases. A drag of 0 seconds takes two frames.
            if (!_started) {
                _started = true;
                touch(InputEvent::Type::TouchDown, c.from);
                break;
            }
            _elapsed_us += std::max<int64_t>(dt_us, 0);
            int64_t total = to_us(c.seconds);
            // A total of 0 would divide by zero, so it counts as complete. At the end `c.to`
            // itself is used, which keeps rounding out of the last position.
            double t = total <= 0 ? 1.0 : std::min(1.0, static_cast<double>(_elapsed_us) / static_cast<double>(total));
            Vec2 pos = t >= 1.0 ? c.to : c.from + (c.to - c.from) * static_cast<float>(t);
            touch(InputEvent::Type::TouchMove, pos);
            if (_elapsed_us >= total) {
                touch(InputEvent::Type::TouchUp, c.to);
                finish_command();
            }
            break;
        }
        case ScriptCommand::Kind::Key:
            key(InputEvent::Type::KeyDown);
            key(InputEvent::Type::KeyUp);
            finish_command();
            break;
        case ScriptCommand::Kind::Type: {
            InputEvent e;
            e.type = InputEvent::Type::Text;
            e.text = c.text;
            frame.events.push_back(std::move(e));
            finish_command();
            break;
        }
        case ScriptCommand::Kind::Wait:
            // The current frame counts, so a wait of 0 still takes one frame, and 0.05 at steps of
            // 16667 ends on the third, at 50001. A negative step adds nothing.
            _elapsed_us += std::max<int64_t>(dt_us, 0);
            if (_elapsed_us >= to_us(c.seconds)) finish_command();
            break;
        case ScriptCommand::Kind::Screenshot:
            frame.screenshot = c.text;
            finish_command();
            break;
        case ScriptCommand::Kind::Quit:
            frame.quit = true;
            finish_command();
            break;
        case ScriptCommand::Kind::Custom: {
            auto h = _hooks.find(c.name);
            Status ran = h == _hooks.end() ? fail("command is no longer registered") : h->second.run(c.text, frame);
            // The time is added after the run, so a hook is tried at least once even with 0
            // seconds. For 1 second at steps of 250000 it is tried on up to four frames, and a
            // fourth failure, at 1000000, is reported. Breaking out keeps the command current;
            // events a failed try added still go out with the frame.
            if (!ran && h != _hooks.end() && h->second.retries) {
                _elapsed_us += std::max<int64_t>(dt_us, 0);
                if (_elapsed_us < to_us(c.seconds)) break;
            }
            if (!ran) frame.failure = c.name + ": " + ran.error();
            finish_command();
            break;
        }
    }
    return frame;
}

}  // namespace quill
