// The button's placement arithmetic for any sizes, margins and codes a caller can send: the image
// sits where its code says (centred places to the nearest pixel, a half to the even one), the
// text rectangle is the client inset by the margins, and nothing overflows, the pressed look's
// one-pixel shift included. The frame and content choices hold for any look.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

#include "common/fuzz_check.h"
#include "rrbutton/button_look.h"

namespace {

bool Held(int64_t place) {
    return place >= -kFarthestPlace && place <= kFarthestPlace;
}

// A place the arithmetic gives exactly when its true value lies within the held range.
void CheckPlace(int placed, int64_t exact) {
    FUZZ_CHECK(Held(placed));  // and so placed + 1, the pressed look, is an int too
    if (Held(exact)) {
        FUZZ_CHECK(placed == exact);
    } else {
        FUZZ_CHECK(placed == (exact < 0 ? -kFarthestPlace : kFarthestPlace));
    }
}

// A centred place: twice the place is the free room plus twice the margin, or one off it when that
// is odd, and then the place is the even one of the two.
void CheckCentred(int placed, int64_t room, int margin) {
    FUZZ_CHECK(Held(placed));  // and so placed + 1, the pressed look, is an int too
    const int64_t twice = room + 2 * int64_t{margin};
    if (Held(twice / 2 - 1) && Held(twice / 2 + 1)) {
        const int64_t off = 2 * int64_t{placed} - twice;
        FUZZ_CHECK(off == 0 || (std::llabs(off) == 1 && placed % 2 == 0));
    } else if (!Held(twice / 2)) {
        FUZZ_CHECK(placed == (twice < 0 ? -kFarthestPlace : kFarthestPlace));
    }
}

void CheckImage(FuzzedDataProvider& input) {
    ImageLayout image;
    image.pos = input.ConsumeIntegralInRange(-11, 1);
    image.x = input.ConsumeIntegral<int>();
    image.y = input.ConsumeIntegral<int>();
    image.width = input.ConsumeIntegral<int>();
    image.height = input.ConsumeIntegral<int>();
    image.marginLeft = input.ConsumeIntegral<int>();
    image.marginTop = input.ConsumeIntegral<int>();
    image.marginRight = input.ConsumeIntegral<int>();
    image.marginBottom = input.ConsumeIntegral<int>();
    const int width = input.ConsumeIntegral<int>(), height = input.ConsumeIntegral<int>();

    const Point at = PlaceImage(image, width, height);
    if (image.pos > -1 || image.pos < -9) {
        CheckPlace(at.x, image.x);
        CheckPlace(at.y, image.y);
        return;
    }
    const int column = (-image.pos - 1) % 3, row = (-image.pos - 1) / 3;
    const int64_t roomX = int64_t{width} - image.width, roomY = int64_t{height} - image.height;
    if (column == 0) {
        CheckPlace(at.x, image.marginLeft);
    } else if (column == 1) {
        CheckCentred(at.x, roomX, image.marginLeft);
    } else {
        CheckPlace(at.x, roomX - image.marginRight);
    }
    if (row == 0) {
        CheckPlace(at.y, image.marginTop);
    } else if (row == 1) {
        CheckCentred(at.y, roomY, image.marginTop);
    } else {
        CheckPlace(at.y, roomY - image.marginBottom);
    }
}

void CheckText(FuzzedDataProvider& input) {
    TextLayout text;
    text.marginLeft = input.ConsumeIntegral<int>();
    text.marginTop = input.ConsumeIntegral<int>();
    text.marginRight = input.ConsumeIntegral<int>();
    text.marginBottom = input.ConsumeIntegral<int>();
    const int width = input.ConsumeIntegral<int>(), height = input.ConsumeIntegral<int>();
    const Box box = PlaceText(text, width, height);
    CheckPlace(box.left, text.marginLeft);
    CheckPlace(box.top, text.marginTop);
    CheckPlace(box.right, int64_t{width} - text.marginRight);
    CheckPlace(box.bottom, int64_t{height} - text.marginBottom);
}

void CheckLook(FuzzedDataProvider& input) {
    ButtonLook look;
    look.staticLook = input.ConsumeIntegral<int>();
    look.state = input.ConsumeIntegralInRange(0, 2);
    look.idleRaised = input.ConsumeIntegralInRange(0, 1);
    look.interactive = input.ConsumeIntegral<int>();
    look.focused = input.ConsumeBool();
    const Frame frame = ChooseFrame(look);
    FUZZ_CHECK(frame.count >= 1 && frame.count <= static_cast<int>(frame.outlines.size()));
    for (int i = 0; i < frame.count; ++i) {
        FUZZ_CHECK(frame.outlines[i].a >= 0 && frame.outlines[i].a <= 2 && frame.outlines[i].b >= 0 &&
                   frame.outlines[i].b <= 2);
    }
    const ImagesHeld images{input.ConsumeBool(), input.ConsumeBool(), input.ConsumeBool(), input.ConsumeBool()};
    const Content content = ChooseContent(look, input.ConsumeBool(), input.ConsumeBool(), input.ConsumeBool(), images);
    // Only an image the button holds is drawn.
    const bool held[] = {true, images.normal, images.hot, images.pressed, images.disabled};
    FUZZ_CHECK(held[static_cast<int>(content.image)]);

    const Color color = input.ConsumeIntegral<uint32_t>();
    const int delta = input.ConsumeIntegralInRange(-255, 255);
    const Color shifted = ShiftChannels(color, delta);
    FUZZ_CHECK((shifted & 0xFF000000) == (color & 0xFF000000));
    for (int shift = 0; shift < 24; shift += 8) {
        const int before = (color >> shift) & 0xFF, after = (shifted >> shift) & 0xFF;
        FUZZ_CHECK(after == std::min(255, std::max(0, before + delta)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    CheckImage(input);
    CheckText(input);
    CheckLook(input);
    return 0;
}
