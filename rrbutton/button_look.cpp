/*
 * Works out how an owner-drawn button looks: its face colour as the system colours change, where
 * its image and text sit, which frame outlines it draws, and which image and text ink it shows.
 * Colours are shifted channel by channel with the top byte kept. Places are summed in 64 bits,
 * then held within kFarthestPlace. ChooseFrame and ChooseContent read the same ButtonLook, in
 * which staticLook 0 lets the frame follow state (1 hot, 2 pressed).
 */
#include "rrbutton/button_look.h"

#include <algorithm>

#include "common/rounding.h"
#include "rrbutton/rrbutton_messages.h"

// Adds delta to each of the three low bytes, clamped to 0..255; the top byte passes unchanged. For
// example, 0x00F8F0A0 shifted by +8 gives 0x00FFF8A8.
Color ShiftChannels(Color color, int delta) {
    Color result = color & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        int channel = std::clamp(static_cast<int>((color >> shift) & 0xFF) + delta, 0, 255);
        result |= static_cast<Color>(channel) << shift;
    }
    return result;
}

bool IsBlackOrWhite(Color color) {
    return color == 0x000000 || color == 0xFFFFFF;
}

// Black and white stay as they are; any other face is lightened by 8 per channel.
Color NewFaceColor(Color systemFace) {
    return IsBlackOrWhite(systemFace) ? systemFace : ShiftChannels(systemFace, 8);
}

// Keeps a face in step with a changed system face. A plain face takes the new system face, a
// lightened one takes the new face lightened, and any other face stays. With no last system face
// recorded, nothing changes.
Color FollowSystemFace(Color face, Color lastSystemFace, Color systemFace) {
    if (lastSystemFace == kNoColor) {
        return face;
    }
    // The plain face is tested first: where lightening changes nothing (white) the face was plain.
    if (face == lastSystemFace) {
        return systemFace;
    }
    if (face == ShiftChannels(lastSystemFace, 8)) {
        return ShiftChannels(systemFace, 8);
    }
    return face;
}

Color RingShade(Color systemFace) {
    return ShiftChannels(systemFace, -16);
}

namespace {

// Half of twice, an exact half going to the even neighbour. The sums of 32-bit values that come
// here are far inside what a long double holds exactly.
int64_t HalfRoundedToEven(int64_t twice) {
    return static_cast<int64_t>(RoundHalfEven(static_cast<long double>(twice) / 2));
}

// Sums of 32-bit values are made in 64 bits and then held to the reachable places.
int Held(int64_t place) {
    return static_cast<int>(std::clamp<int64_t>(place, -kFarthestPlace, kFarthestPlace));
}

}  // namespace

Point PlaceImage(const ImageLayout& image, int width, int height) {
    // A pos outside -9..-1 means the image's own x and y are used, only held within range.
    if (image.pos > -1 || image.pos < -9) {
        return {Held(image.x), Held(image.y)};
    }
    // pos -1..-9 picks one of nine anchors, row by row. For example, pos -6 gives index 5, which
    // is column 2 (right) and row 1 (middle).
    int column = (-image.pos - 1) % 3;  // 0 left, 1 centre, 2 right
    int row = (-image.pos - 1) / 3;     // 0 top, 1 middle, 2 bottom
    // Centring adds the margin once to half the free width. For example, a width of 101, an image
    // of 40 and a margin of 0 give 61/2 = 30.5, which rounds to the even 30.
    int64_t x = column == 0   ? image.marginLeft
                : column == 1 ? HalfRoundedToEven(int64_t{width} - image.width + 2 * int64_t{image.marginLeft})
                              : int64_t{width} - image.width - image.marginRight;
    int64_t y = row == 0   ? image.marginTop
                : row == 1 ? HalfRoundedToEven(int64_t{height} - image.height + 2 * int64_t{image.marginTop})
                           : int64_t{height} - image.height - image.marginBottom;
    return {Held(x), Held(y)};
}

Box PlaceText(const TextLayout& text, int width, int height) {
    return {Held(text.marginLeft), Held(text.marginTop), Held(int64_t{width} - text.marginRight),
            Held(int64_t{height} - text.marginBottom)};
}

Frame ChooseFrame(const ButtonLook& look) {
    const bool live = look.staticLook == 0;
    const bool interactive = look.interactive != 0;
    // Raised when staticLook is 2, or when live and hot, or when live, idle and idleRaised is 1.
    // The focus ring is added only for an interactive, focused button that is not idle-flat while
    // live.
    if (look.staticLook == 2 || (live && (look.state == 1 || (look.state == 0 && look.idleRaised == 1)))) {
        Frame frame{Look::Raised, RRBN_RAISED, {{{0, 1, Ink::Highlight}, {1, 0, Ink::Shadow}, {1, 1, Ink::Face}}}, 3};
        if (interactive && look.focused && (look.idleRaised != 0 || !live)) {
            frame.outlines[frame.count++] = {2, 2, Ink::RingShade};
        }
        return frame;
    }
    if (look.staticLook == 3 || (live && look.state == 2)) {
        Frame frame{Look::Sunken, RRBN_SUNKEN, {{{1, 0, Ink::Highlight}, {0, 1, Ink::Shadow}, {1, 1, Ink::Face}}}, 3};
        if (interactive && !live && look.focused) {
            frame.outlines[frame.count++] = {2, 2, Ink::InfoBackground};
        }
        return frame;
    }
    // Everything else is flat. It carries RRBN_FLAT only when idleRaised is 0, and only then can
    // it take a focus outline.
    Frame frame{Look::Flat, look.idleRaised == 0 ? RRBN_FLAT : 0u, {{{0, live ? 1 : 0, Ink::Face}}}, 1};
    if (interactive && look.idleRaised == 0 && look.focused) {
        frame.outlines[frame.count++] = {0, 1, live ? Ink::InfoBackground : Ink::RingShade};
    }
    return frame;
}

// Pressed prefers the pressed image, then hot, then normal. Hot prefers hot, then pressed, then
// normal. Only a pressed, live button sets the two shift flags, and the first of them not when
// imageNoShift is set.
Content ChooseContent(const ButtonLook& look, bool enabled, bool emboss, bool imageNoShift, const ImagesHeld& images) {
    auto first = [](std::initializer_list<std::pair<bool, ImageSlot>> choices) {
        for (auto [held, slot] : choices) {
            if (held) {
                return slot;
            }
        }
        return ImageSlot::None;
    };
    const bool live = look.staticLook == 0;
    if (look.state == 2) {
        return {first({{images.pressed, ImageSlot::Pressed},
                       {images.hot, ImageSlot::Hot},
                       {images.normal, ImageSlot::Normal}}),
                live && !imageNoShift, live, emboss, TextInk::Pressed};
    }
    if (look.state == 1) {
        return {first({{images.hot, ImageSlot::Hot},
                       {images.pressed, ImageSlot::Pressed},
                       {images.normal, ImageSlot::Normal}}),
                false, false, emboss, TextInk::Hot};
    }
    if (enabled) {
        return {images.normal ? ImageSlot::Normal : ImageSlot::None, false, false, emboss, TextInk::Normal};
    }
    // Disabled: the disabled image stands in for the normal one, and only where there is one.
    ImageSlot image = !images.normal ? ImageSlot::None : images.disabled ? ImageSlot::Disabled : ImageSlot::Normal;
    return {image, false, false, true, TextInk::Disabled};
}
