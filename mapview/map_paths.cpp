/*
 * Builds the picture paths by plain concatenation onto the given directory.
 */
#include "mapview/map_paths.h"

std::wstring TownPicturePath(const std::wstring& currentDirectory) {
    return currentDirectory + L"\\Levels\\town.jpg";
}

std::wstring LevelPicturePath(const std::wstring& currentDirectory, int level, int alternate) {
    // Any value of alternate other than 1 selects the regular set.
    std::wstring folder = alternate == 1 ? L"\\Levels - YEL\\Level" : L"\\Levels\\Level";
    // Pads to two digits: 7 gives Level07.png.
    return currentDirectory + folder + (level < 10 ? L"0" : L"") + std::to_wstring(level) + L".png";
}
