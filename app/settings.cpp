/*
 * Reads and writes KOR.ini text as INI-style sections of key=value lines. ParseSettings splits the
 * text into lines, tracks the current section, and sends each known key to a small parser (Number,
 * YesOrNo, Place) that returns nothing for text it cannot read. That nothing becomes the field's
 * default. SettingsText writes the same keys in the forms those parsers accept, so its output
 * parses back to the same Settings.
 */
#include "app/settings.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "mapbase/zoom_range.h"

namespace {

// Both ends are excluded, so 1048576 and -1048576 themselves are rejected along with anything
// beyond.
constexpr int kFarthest = 1 << 20;  // no screen lies farther out; larger numbers are garbage

// Text that is all blanks, or empty, gives an empty view. Stripping '\r' lets files with CRLF line
// endings parse like LF ones.
std::string_view Trimmed(std::string_view text) {
    size_t first = text.find_first_not_of(" \t\r");
    size_t last = text.find_last_not_of(" \t\r");
    return first == std::string_view::npos ? std::string_view{} : text.substr(first, last - first + 1);
}

// The whole text must be digits with an optional '-'. For "25oo" parsing stops at 'o', so the
// result is nothing. Out-of-range values and a leading '+' also give nothing.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> YesOrNo(std::string_view text) {
    if (text == "yes") {
        return true;
    }
    if (text == "no") {
        return false;
    }
    return std::nullopt;
}

// "left top right bottom" and, after them, "maximized" or nothing.
std::optional<WindowPlace> Place(std::string_view text) {
    std::vector<int> numbers;
    bool maximized = false;
    for (size_t pos = 0; pos < text.size();) {
        // The last word has no space after it; find gives npos, which the min clamps to the text's
        // end, and pos then passes the end and stops the loop.
        size_t end = std::min(text.find(' ', pos), text.size());
        std::string_view word = text.substr(pos, end - pos);
        pos = end + 1;
        if (word.empty()) {
            continue;
        }
        // "maximized" is accepted only once and only after exactly four numbers; any number after
        // it fails the next branch, so "1 2 3 4 maximized 5" is rejected.
        if (numbers.size() == 4 && word == "maximized" && !maximized) {
            maximized = true;
        } else if (auto number = Number(word);
                   number && numbers.size() < 4 && !maximized && *number > -kFarthest && *number < kFarthest) {
            numbers.push_back(*number);
        } else {
            return std::nullopt;
        }
    }
    // The rectangle must be non-empty. For "10 10 5 20", right 5 is not above left 10, so nothing
    // is returned.
    if (numbers.size() != 4 || numbers[2] <= numbers[0] || numbers[3] <= numbers[1]) {
        return std::nullopt;
    }
    return WindowPlace{numbers[0], numbers[1], numbers[2], numbers[3], maximized};
}

std::string PlaceText(const WindowPlace& place) {
    return std::to_string(place.left) + ' ' + std::to_string(place.top) + ' ' + std::to_string(place.right) + ' ' +
           std::to_string(place.bottom) + (place.maximized ? " maximized" : "");
}

}  // namespace

Settings ParseSettings(std::string_view text) {
    Settings settings;
    std::string section;
    for (size_t pos = 0; pos < text.size();) {
        // Lines end at '\n'; a trailing '\r' is removed by Trimmed.
        size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = Trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.starts_with('[') && line.ends_with(']')) {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        // Keys before any section get a leading '.', for example ".place", which matches no known
        // key, so they are ignored. Repeated keys overwrite earlier ones, including with nothing
        // when the later value is garbled.
        std::string key = section + '.' + std::string(Trimmed(line.substr(0, equals)));
        std::string_view value = Trimmed(line.substr(equals + 1));
        if (key == "Map window.place") {
            settings.mapWindow = Place(value);
        } else if (key == "Notes window.place") {
            settings.notesWindow = Place(value);
        } else if (key == "Map window.zoom") {
            auto zoom = Number(value);
            // A zoom outside the slider's range is dropped rather than clamped.
            settings.zoom = zoom && *zoom >= kZoomMin && *zoom <= kZoomMax ? zoom : std::nullopt;
        } else if (key == "Map window.YEL version") {
            // Anything but exactly "yes" or "no" keeps the default for that setting.
            settings.alternateSet = YesOrNo(value).value_or(false);
        } else if (key == "Map window.follow the party") {
            settings.followParty = YesOrNo(value).value_or(true);
        }
    }
    return settings;
}

std::string SettingsText(const Settings& settings) {
    // The booleans are always written; the place and zoom lines, and the whole Notes window
    // section, only when set.
    std::string text = "; KOR's settings, written when KOR closes.\r\n[Map window]\r\n";
    if (settings.mapWindow) {
        text += "place=" + PlaceText(*settings.mapWindow) + "\r\n";
    }
    if (settings.zoom) {
        text += "zoom=" + std::to_string(*settings.zoom) + "\r\n";
    }
    text += std::string("YEL version=") + (settings.alternateSet ? "yes" : "no") + "\r\n";
    text += std::string("follow the party=") + (settings.followParty ? "yes" : "no") + "\r\n";
    if (settings.notesWindow) {
        text += "[Notes window]\r\nplace=" + PlaceText(*settings.notesWindow) + "\r\n";
    }
    return text;
}
