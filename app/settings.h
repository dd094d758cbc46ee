// KOR.ini, the one settings file, beside annotate.csv: where the windows were, the zoom, the map
// set and whether the map follows the party. Plain values; a missing, empty or garbled file, or a
// garbled line in it, gives the defaults for what it could not say.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A window's normal (restored) rectangle in screen pixels, and whether it was maximised.
struct WindowPlace {
    int left, top, right, bottom;
    bool maximized;
    bool operator==(const WindowPlace&) const = default;
};

struct Settings {
    std::optional<WindowPlace> mapWindow;
    std::optional<WindowPlace> notesWindow;
    std::optional<int> zoom;  // the zoom slider's position, 978 to 5000
    bool alternateSet = false;
    bool followParty = true;
    bool operator==(const Settings&) const = default;
};

Settings ParseSettings(std::string_view text);
std::string SettingsText(const Settings& settings);
