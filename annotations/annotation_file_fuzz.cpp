// The annotation file's line count and field reader on any bytes: both in time linear in the
// length, the count adding up over the lines, and the reader taking every byte at most once and
// then staying at the end.
#include <cstdint>
#include <string>
#include <string_view>

#include "annotations/annotation_file.h"
#include "common/fuzz_check.h"

namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

void CheckLineCount(std::string_view bytes) {
    int lines = 0;
    CheckLinearTime(bytes.size(), [&] { lines = CountLines(bytes); });
    size_t lineEnds = 0;
    for (char c : bytes) {
        lineEnds += IsLineEnd(c) ? 1 : 0;
    }
    FUZZ_CHECK(lines >= 0 && static_cast<size_t>(lines) <= lineEnds + 1);
    FUZZ_CHECK((lines == 0) == bytes.empty());

    // Split after a line end (not between the CR and the LF of one): the lines of the two parts
    // add up to the lines of the whole.
    size_t split = bytes.find_first_of("\r\n", bytes.size() / 3);
    if (split != std::string_view::npos) {
        ++split;
        if (bytes[split - 1] == '\r' && split < bytes.size() && bytes[split] == '\n') {
            ++split;
        }
        FUZZ_CHECK(CountLines(bytes) == CountLines(bytes.substr(0, split)) + CountLines(bytes.substr(split)));
    }
}

void CheckFieldReader(std::string_view bytes) {
    // Every call takes at least one byte until the end, so size + 1 calls reach it; a field holds
    // each byte of the file at most once.
    FieldReader reader(bytes);
    size_t fieldBytes = 0;
    CheckLinearTime(bytes.size(), [&] {
        for (size_t i = 0; i <= bytes.size(); ++i) {
            fieldBytes += reader.Next().size();
        }
    });
    FUZZ_CHECK(fieldBytes <= bytes.size());
    FUZZ_CHECK(reader.Next().empty() && reader.Next().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = Repeated(data, size);
    CheckLineCount(bytes);
    CheckFieldReader(bytes);
    return 0;
}
