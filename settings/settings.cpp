/*
 * Turns the settings text into values and back. readSettings takes the text line by line and
 * either stores a value or records a numbered problem, so one bad line does not cost the others.
 * Key bindings are only gathered on the way and settled together after the last line, since a key
 * may clash with another action's. writeSettings prints from the same SettingsTable that the
 * reader looks keys up in, so a new entry there is both read and written.
 */
#include "settings/settings.h"

#include <algorithm>
#include <charconv>

namespace forest {

Settings::Settings() {
    for (std::size_t i = 0; i < SettingCount; ++i) values_[i] = SettingsTable[i].fallback;
}

// The index must be below SettingCount; it is not checked. The value is pulled into range, so zoom
// 9 is stored as 4.
void Settings::set(std::size_t index, int value) {
    const SettingSpec& spec = SettingsTable[index];
    values_[index] = std::clamp(value, spec.low, spec.high);
}

controls::Bindings Settings::bindings() const {
    controls::Bindings b;
    for (std::size_t i = 0; i < controls::ActionCount; ++i) {
        if (binds_[i]) b.set(static_cast<controls::Action>(i), *binds_[i]);
    }
    return b;
}

// Works on its own copy of `base`, so the caller's settings stay as they were. Values go through
// set() and are therefore clamped here, not when the override was given.
Settings SettingOverrides::over(Settings base) const {
    for (std::size_t i = 0; i < SettingCount; ++i) {
        if (values_[i]) base.set(i, *values_[i]);
    }
    return base;
}

namespace {

std::string_view trim(std::string_view s) {
    // Lines are split at '\n' alone, so text with CRLF endings leaves a '\r' at the end of each
    // line, dropped here.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Outside input made safe to print: anything but printable ASCII as \xNN, cut after 40.
std::string quoted(std::string_view s) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out = "'";
    for (std::size_t i = 0; i < s.size() && i < 40; ++i) {
        // Unsigned, because a plain char above 0x7f may be negative and the shift below would then
        // index outside Hex. Byte 0xE3 comes out as \xe3. The limit of 40 counts input bytes, not
        // the longer escaped text.
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x20 || b >= 0x7f || b == '\\' || b == '\'') {
            out += "\\x";
            out += Hex[b >> 4];
            out += Hex[b & 15];
        } else {
            out += static_cast<char>(b);
        }
    }
    if (s.size() > 40) out += "...";
    return out + "'";
}

// Changes ASCII letters only, whatever the locale; other bytes pass through.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::optional<int> flagValue(std::string_view text) {
    const std::string v = lower(text);
    if (v == "true" || v == "on" || v == "yes" || v == "1") return 1;
    if (v == "false" || v == "off" || v == "no" || v == "0") return 0;
    return std::nullopt;
}

std::optional<int> numberValue(std::string_view text, const SettingSpec& spec) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Requiring `end` to reach the end of the text refuses "12px", and `ec` catches a number too
    // large for int.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Refused here, not clamped as set() would do: "speed = 9" is a problem and speed stays 1,
    // where set() would store 8.
    if (v < spec.low || v > spec.high) return std::nullopt;
    return v;
}

// What a value must be, for a problem's message.
std::string wanted(const SettingSpec& spec) {
    if (spec.kind == SettingKind::Flag) return "true or false";
    return "a whole number from " + std::to_string(spec.low) + " to " + std::to_string(spec.high);
}

constexpr std::string_view BindPrefix = "bind.";

}  // namespace

SettingsRead readSettings(std::string_view text) {
    SettingsRead read;
    // The line that gave each setting or action its value; 0 means none yet, which works because
    // lines count from 1.
    std::array<int, SettingCount> givenOn{};
    std::array<int, controls::ActionCount> boundOn{};
    std::vector<controls::BindLine> binds;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // A last line without '\n' gives npos: substr took all that was left, and clearing the
        // text ends the loop.
        text.remove_prefix(end == text.npos ? text.size() : end + 1);
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        const auto problem = [&](std::string what) {
            read.problems.push_back({number, std::move(what)});
        };
        // Splits at the first '=', so any later one belongs to the value.
        const std::size_t eq = line.find('=');
        if (eq == line.npos) {
            problem(quoted(line) + " is not of the form key = value");
            continue;
        }
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        if (key.starts_with(BindPrefix)) {
            const auto bindProblem = [&](std::string what) {
                read.problems.push_back({number, std::move(what), true});
            };
            const auto action = controls::actionNamed(key.substr(BindPrefix.size()));
            if (!action) {
                bindProblem("no action is named " + quoted(key.substr(BindPrefix.size())));
                continue;
            }
            int& on = boundOn[static_cast<std::size_t>(*action)];
            if (on != 0) {
                bindProblem(quoted(key) + " is set already on line " + std::to_string(on));
                continue;
            }
            const controls::ParsedKeys keys = controls::parseKeys(value);
            if (keys.bad) {
                bindProblem(quoted(key) +
                            " takes key names such as k, F2, Ctrl+Up or Gamepad A, not " +
                            quoted(*keys.bad) + "; the action keeps its default keys");
                continue;
            }
            // Noted only once the keys have parsed, so a line that failed does not block a later
            // one for the same action.
            on = number;
            binds.push_back({*action, keys.chords, number});
            continue;
        }
        const auto spec = std::find_if(SettingsTable.begin(), SettingsTable.end(),
                                       [&](const SettingSpec& s) { return s.key == key; });
        if (spec == SettingsTable.end()) {
            problem("unknown setting " + quoted(key));
            continue;
        }
        const auto index = static_cast<std::size_t>(spec - SettingsTable.begin());
        if (givenOn[index] != 0) {
            problem(quoted(key) + " is set already on line " + std::to_string(givenOn[index]));
            continue;
        }
        const std::optional<int> v =
            spec->kind == SettingKind::Flag ? flagValue(value) : numberValue(value, *spec);
        if (!v) {
            problem(quoted(key) + " takes " + wanted(*spec) + ", not " + quoted(value) +
                    "; it stays at its default");
            continue;
        }
        givenOn[index] = number;
        read.values.set(index, *v);
    }
    // Needs every binding line at once; only those it keeps reach the values, the rest become
    // problems under their own line numbers.
    const controls::Resolved resolved = controls::resolve(binds);
    for (const controls::BindLine& b : resolved.kept) read.values.bind(b.action, b.chords);
    for (const controls::BindProblem& p : resolved.problems) {
        read.problems.push_back({p.line, p.what, true});
    }
    // One problem a line: in the order of lines.
    std::sort(read.problems.begin(), read.problems.end(),
              [](const SettingsProblem& a, const SettingsProblem& b) { return a.line < b.line; });
    return read;
}

std::string writeSettings(const Settings& values) {
    std::string out =
        "# Forest Spring's settings, written by the game whenever a key changes one.\n"
        "# One \"key = value\" a line; lines starting with # are comments. A line the game\n"
        "# cannot read is reported and its setting takes its default.\n";
    for (std::size_t i = 0; i < SettingCount; ++i) {
        const SettingSpec& spec = SettingsTable[i];
        out += "\n# ";
        out += spec.about;
        out += "\n";
        out += spec.key;
        out += " = ";
        if (spec.kind == SettingKind::Flag) {
            out += values.at(i) != 0 ? "true" : "false";
        } else {
            out += std::to_string(values.at(i));
        }
        out += "\n";
    }
    out += "\n# Keys: bind.ACTION = KEY, KEY puts yours in place of an action's own.\n";
    for (const controls::ActionSpec& a : controls::ActionTable) {
        const auto& mine = values.bound(a.action);
        // An action without keys of the player's is written as a comment showing its defaults, so
        // reading the file back leaves it unbound.
        if (!mine) out += "# ";
        out += "bind.";
        out += a.name;
        const std::string keys = mine ? controls::keysText(*mine) : std::string(a.keys);
        out += keys.empty() ? " =\n" : " = " + keys + "\n";
    }
    return out;
}

}  // namespace forest
