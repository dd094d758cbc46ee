/*
 * Builds the bytes of broken and unusual picture files for decoder tests. Most broken files are
 * cut from, or rebuilt around, a good PNG the caller gives; the unusual ones and the cut JPEG are
 * read from the unusual-pictures folder. HugeHeader rewrites the PNG header's sizes and recomputes
 * that chunk's CRC with Crc32, so only the claimed size is wrong.
 */
#include "tools/testkit/test_pictures.h"

#include "tools/testkit/temp_folder.h"

namespace {

std::string UnusualFile(const wchar_t* name) {
    return ReadFileBytes(std::wstring(KOR_UNUSUAL_PICTURES_DIR) + L"\\" + name);
}

uint32_t Crc32(const std::string& bytes, size_t from, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = from; i < from + size; ++i) {
        crc ^= static_cast<unsigned char>(bytes[i]);
        for (int bit = 0; bit < 8; ++bit) {
            // Standard reflected CRC-32: 0 - (crc & 1) is all ones when the low bit is set, so the
            // polynomial is applied only then.
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

// The PNG's signature and header, with 60000 as width and height and the header's CRC made right,
// and its end chunk.
std::string HugeHeader(const std::string& png) {
    // Bytes 0 to 32 are the 8-byte signature and the 25-byte IHDR chunk; the last 12 are the IEND
    // chunk, so all image data is dropped.
    std::string huge = png.substr(0, 33) + png.substr(png.size() - 12);
    for (int at : {16, 20}) {
        // Width at 16 and height at 20 are big-endian, and the bytes 00 00 EA 60 make 60000.
        huge[at] = 0, huge[at + 1] = 0, huge[at + 2] = static_cast<char>(0xEA), huge[at + 3] = 0x60;
    }
    // The CRC covers IHDR's type and its 13 data bytes, offsets 12 to 28, and is stored big-endian
    // from offset 29.
    uint32_t crc = Crc32(huge, 12, 17);
    for (int i = 0; i < 4; ++i) {
        huge[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    }
    return huge;
}

}  // namespace

std::vector<PictureFile> BrokenPictures(const std::string& goodPng) {
    return {
        {L"empty.png", ""},
        {L"truncated.png", goodPng.substr(0, goodPng.size() / 2)},
        {L"text.png", "This is a text file, not a picture.\r\n"},
        {L"huge.png", HugeHeader(goodPng)},
        {L"truncated.jpg", UnusualFile(L"truncated.jpg")},
    };
}

std::vector<UnusualPicture> UnusualPictures() {
    return {
        {{L"sixteen_bit.png", UnusualFile(L"sixteen_bit.png")}, 0},
        {{L"interlaced.png", UnusualFile(L"interlaced.png")}, 0},
        {{L"cmyk.jpg", UnusualFile(L"cmyk.jpg")}, 12},
        {{L"gif_named.png", UnusualFile(L"gif_named.png")}, 0},
        {{L"bmp_named.png", UnusualFile(L"bmp_named.png")}, 0},
    };
}
