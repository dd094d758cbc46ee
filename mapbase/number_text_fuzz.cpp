// NumberFromText on any text, and the texts TextFromNumber makes of what it reads: every text gives
// a finite number in time linear in its length, and a number's text reads back as the same number.
#include <cmath>
#include <cstdint>
#include <string>

#include "common/fuzz_check.h"
#include "mapbase/number_text.h"

namespace {

// The text of a number: a blank or "-" first, then at most the digits, a point and an exponent.
void CheckNumberText(long double value, int digits) {
    const std::string text = TextFromNumber(value, digits);
    FUZZ_CHECK(text.size() >= 2 && text.size() <= static_cast<size_t>(digits) + 9);
    FUZZ_CHECK(text[0] == (value < 0 ? '-' : ' '));
    FUZZ_CHECK(text.back() != ' ' && text.find(' ', 1) == std::string::npos);
    // It reads back as a number with the same text: writing a file twice gives the same bytes.
    const long double back = NumberFromText(text);
    FUZZ_CHECK(TextFromNumber(back, digits) == text);
    // Whole numbers of up to `digits` digits are written out and come back exactly.
    if (std::fabs(value) < std::pow(10.0L, digits) && value == std::floor(value)) {
        FUZZ_CHECK(back == value);
        FUZZ_CHECK(text.find_first_of(".E") == std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = Repeated(data, size);
    long double value = 0;
    CheckLinearTime(text.size(), [&] { value = NumberFromText(text); });
    FUZZ_CHECK(std::isfinite(value));

    // Leading blanks, tabs and line ends are skipped; what follows a number is ignored.
    FUZZ_CHECK(NumberFromText(" \t\r\n" + text) == value);
    FUZZ_CHECK(NumberFromText(text + ",") == value);

    // A radix form is a whole number from a 64-bit unsigned value, possibly taken as 16 or 32 bits.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '&') {
        FUZZ_CHECK(value == std::floor(value) && value >= -0x100000000LL && value < 0x1p64L);
    }

    CheckNumberText(value, kNumberDigits);
    CheckNumberText(value, kSingleDigits);
    return 0;
}
