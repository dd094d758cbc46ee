// Pictures for tests of what KOR makes of a map pack of unknown origin: files that are no pictures
// at all, and pictures in unusual forms (imagectrl/testdata/unusual, made by make-unusual.sh).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PictureFile {
    std::wstring name;
    std::string bytes;
};

// Files that no decoder takes, most of them made from the bytes of a good PNG: an empty file, the
// PNG cut in half, a text file, the PNG with a header that claims 60000 x 60000 pixels (and the
// header's checksum right), and a JPEG cut off in its picture data.
std::vector<PictureFile> BrokenPictures(const std::string& goodPng);

// The 16 x 16 picture whose pixel (x, y) has the colour UnusualPictureColour(x, y) (0xRRGGBB),
// as a 16-bit PNG, an interlaced PNG, a CMYK JPEG, and a GIF and a BMP each named .png.
struct UnusualPicture {
    PictureFile file;
    int tolerance;  // of each colour channel: the JPEG's loss
};
std::vector<UnusualPicture> UnusualPictures();
constexpr int kUnusualPictureSize = 16;
constexpr uint32_t UnusualPictureColour(int x, int y) {
    return static_cast<uint32_t>((x * 16) << 16 | (y * 16) << 8 | 0x80);
}
