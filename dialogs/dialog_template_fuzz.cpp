// The dialog template builder and the style rules on any values: the bytes read back, field by
// field as the dialog manager reads them, as the values given (within what each field can hold),
// their length is linear in the caption's, and the forced and barred style bits always hold.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/fuzz_check.h"
#include "dialogs/dialog_template.h"

namespace {

// Reads a template's bytes in order, as little-endian words and double words.
class TemplateReader {
public:
    explicit TemplateReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    uint32_t Word() {
        FUZZ_CHECK(pos_ + 2 <= bytes_.size());
        uint32_t value = bytes_[pos_] | bytes_[pos_ + 1] << 8;
        pos_ += 2;
        return value;
    }
    uint32_t DoubleWord() {
        uint32_t low = Word();
        return low | Word() << 16;
    }
    int Short() { return static_cast<int16_t>(Word()); }
    uint8_t Byte() {
        FUZZ_CHECK(pos_ < bytes_.size());
        return bytes_[pos_++];
    }
    // A zero-terminated UTF-16 text.
    std::u16string Text() {
        std::u16string text;
        for (uint32_t c = Word(); c != 0; c = Word()) {
            text += static_cast<char16_t>(c);
        }
        return text;
    }
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    const std::vector<uint8_t>& bytes_;
    size_t pos_ = 0;
};

int HeldInShort(int value) {
    return value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value;
}

void CheckTemplate(FuzzedDataProvider& input) {
    const int x = input.ConsumeIntegral<int>(), y = input.ConsumeIntegral<int>();
    const int width = input.ConsumeIntegral<int>(), height = input.ConsumeIntegral<int>();
    const uint32_t style = input.ConsumeIntegral<uint32_t>(), exStyle = input.ConsumeIntegral<uint32_t>();
    std::u16string caption;
    while (input.remaining_bytes() >= 2) {
        caption += static_cast<char16_t>(input.ConsumeIntegral<uint16_t>());
    }

    std::vector<uint8_t> bytes;
    CheckLinearTime(caption.size(), [&] { bytes = BuildDialogTemplate(caption, x, y, width, height, style, exStyle); });
    TemplateReader reader(bytes);
    FUZZ_CHECK(reader.Word() == 1 && reader.Word() == 0xFFFF);  // an extended template
    FUZZ_CHECK(reader.DoubleWord() == 0);                       // help id
    FUZZ_CHECK(reader.DoubleWord() == exStyle);
    FUZZ_CHECK(reader.DoubleWord() == style);
    FUZZ_CHECK(reader.Word() == 0);  // no items
    FUZZ_CHECK(reader.Short() == HeldInShort(x));
    FUZZ_CHECK(reader.Short() == HeldInShort(y));
    FUZZ_CHECK(reader.Short() == HeldInShort(width));
    FUZZ_CHECK(reader.Short() == HeldInShort(height));
    FUZZ_CHECK(reader.Word() == 0 && reader.Word() == 0);  // no menu, the standard class
    // A caption cannot hold a zero: it would end it, and the font would be read from its rest.
    FUZZ_CHECK(reader.Text() == caption.substr(0, caption.find(u'\0')));
    FUZZ_CHECK(reader.Word() == 8 && reader.Word() == 400 && reader.Byte() == 0 && reader.Byte() == 0);
    FUZZ_CHECK(reader.Text() == u"MS Sans Serif");
    FUZZ_CHECK(reader.AtEnd());
}

void CheckStyles(FuzzedDataProvider& input) {
    constexpr uint32_t WS_VISIBLE_ = 0x10000000, DS_SYSMODAL_ = 0x02, DS_FONT_BITS = 0x54;
    const uint32_t style = input.ConsumeIntegral<uint32_t>(), exStyle = input.ConsumeIntegral<uint32_t>();
    const uint32_t dialog = EffectiveDialogStyle(style);
    FUZZ_CHECK((dialog & DS_FONT_BITS) == DS_FONT_BITS && (dialog & (WS_VISIBLE_ | DS_SYSMODAL_)) == 0);

    const auto kind = static_cast<ControlKind>(input.ConsumeIntegralInRange(0, 4));
    const ControlStyle control = EffectiveControlStyle(kind, style, exStyle);
    if (kind == ControlKind::Custom) {
        FUZZ_CHECK(control.style == style && control.exStyle == exStyle);
    } else {
        FUZZ_CHECK((control.style & 0x50000000) == 0x50000000);  // always a visible child
        FUZZ_CHECK((control.exStyle & exStyle) == exStyle);      // extended bits are only ever added
    }
    if (kind == ControlKind::CheckBox) {
        FUZZ_CHECK((control.style & 0xA7FC00CC) == 0 && (control.style & 3) == 3);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider styles(data, size);
    CheckStyles(styles);
    FuzzedDataProvider input(data, size);
    CheckTemplate(input);
    return 0;
}
