/*
 * Runs the round-rect button's window procedure: WM_CREATE allocates a zeroed RRButtonRecord into
 * slot 0 of the window's extra bytes, later messages find it there and pass through HandleMessage,
 * and WM_DESTROY frees it. Property messages write record fields, mostly with lParam as a redraw
 * flag, and two getter tables read them back. Painting takes the frame, the content and the image
 * and text places from the button_look functions and composes them in a memory bitmap clipped to
 * the round region. Input handlers move state between 0 idle, 1 hot and 2 pressed, with
 * pressSource telling a mouse press (1) from a space press (2), and send BN_CLICKED to the parent.
 */
#include "rrbutton/rrbutton.h"

#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include "common/win_handles.h"
#include "rrbutton/button_look.h"

namespace {

// The hover timer's period in milliseconds; OnTimer polls the cursor at this rate while a plain
// button is hot.
constexpr UINT kHoverMilliseconds = 10;

using Slot = HANDLE RRButtonRecord::*;

// The four image slots, in the order of ImageSlot::Normal .. Disabled and of RRBM_LOADIMAGE ..
// RRBM_LOADDISABLEDIMAGE.
constexpr Slot kImageSlots[] = {&RRButtonRecord::image, &RRButtonRecord::hotImage, &RRButtonRecord::pressedImage,
                                &RRButtonRecord::disabledImage};
// ImageIn maps ImageSlot n to kImageSlots[n - 1] and None to no slot, so the enum must keep
// exactly these values.
static_assert(static_cast<int>(ImageSlot::None) == 0 && static_cast<int>(ImageSlot::Normal) == 1 &&
                  static_cast<int>(ImageSlot::Hot) == 2 && static_cast<int>(ImageSlot::Pressed) == 3 &&
                  static_cast<int>(ImageSlot::Disabled) == 4,
              "ImageSlot n names kImageSlots[n - 1]");
// HandleMessage indexes kImageSlots with message - RRBM_LOADIMAGE, so the four load messages must
// stay consecutive in this order.
static_assert(RRBM_LOADHOTIMAGE == RRBM_LOADIMAGE + 1 && RRBM_LOADPRESSEDIMAGE == RRBM_LOADIMAGE + 2 &&
                  RRBM_LOADDISABLEDIMAGE == RRBM_LOADIMAGE + 3,
              "RRBM_LOADIMAGE + n loads kImageSlots[n]");

// Images are released by their own kind, whatever imageType says now: the four slots share one
// imageType, which a later load may have changed.
void ReleaseImage(HANDLE image) {
    if (!image) {
        return;
    }
    // GetObjectType reports OBJ_BITMAP only for bitmaps; any other handle here is taken as an icon
    // or cursor and goes to DestroyIcon.
    if (GetObjectType(image) == OBJ_BITMAP) {
        DeleteObject(image);
    } else {
        DestroyIcon(static_cast<HICON>(image));
    }
}

void ReleaseSlot(RRButtonRecord& r, Slot slot) {
    // The normal image handed in through BM_SETIMAGE (imageIsCallers) stays the caller's to free;
    // every other slot holds what the button loaded itself. The slot is nulled in every case, so
    // no later paint or release sees the old handle.
    if (slot != &RRButtonRecord::image || !r.imageIsCallers) {
        ReleaseImage(r.*slot);
    }
    r.*slot = nullptr;
}

void Redraw(const RRButtonRecord& r) {
    // FALSE skips erasing the background, since PaintContent fills every pixel of the client
    // itself; UpdateWindow then paints at once instead of waiting for the queue.
    InvalidateRect(r.hwnd, nullptr, FALSE);
    UpdateWindow(r.hwnd);
}

void RedrawIf(const RRButtonRecord& r, LPARAM flag) {
    // The lParam of most property messages is this redraw flag: nonzero repaints now, zero leaves
    // the change for the next paint.
    if (flag) {
        Redraw(r);
    }
}

bool IsPassive(const RRButtonRecord& r) {
    // A passive button shows a static look and takes no clicks; it only sets its cursor and hands
    // the focus on.
    return r.staticLook > 0 && r.interactive == 0;
}

// The screen cursor lies inside the button's round shape.
bool IsCursorOver(const RRButtonRecord& r) {
    RECT window;
    POINT cursor;
    // The cheap rectangle test comes first; a button without a region is never under the cursor,
    // so the mouse can make it neither hot nor pressed.
    if (!r.region || !GetWindowRect(r.hwnd, &window) || !GetCursorPos(&cursor) || !PtInRect(&window, cursor)) {
        return false;
    }
    // PtInRegion needs client coordinates, the ones the region was built in.
    ScreenToClient(r.hwnd, &cursor);
    return PtInRegion(r.region, cursor.x, cursor.y);
}

void Click(const RRButtonRecord& r) {
    // A disabled button sends nothing; the notification carries the id and BN_CLICKED in wParam
    // and the button in lParam, as standard buttons send it.
    if (IsWindowEnabled(r.hwnd)) {
        SendMessageA(r.parent, WM_COMMAND, MAKEWPARAM(r.id, BN_CLICKED), reinterpret_cast<LPARAM>(r.hwnd));
    }
}

// The parent may destroy the button while it handles a click; then the record is gone.
bool StillAlive(HWND button, const RRButtonRecord& r) {
    // OnDestroy zeroes the pointer slot before freeing, and a destroyed window has no slot to
    // read, so either way the comparison fails once the record is gone.
    return RRButtonRecordOf(button) == &r;
}

void FillWithSystemFace(HWND button) {
    RECT client;
    GetClientRect(button, &client);
    WindowDc dc(button);
    FillRect(dc.Get(), &client, GetSysColorBrush(COLOR_BTNFACE));
}

// Makes the round-rect region of the client area grown by `grow` pixels on the right and bottom
// and moved by `origin`, and puts it in place of the old one.
void RebuildRegion(RRButtonRecord& r, int origin, int grow) {
    // The whole client is filled first because painting is clipped to the region: pixels the new
    // shape leaves out would otherwise keep whatever the old frame drew there.
    FillWithSystemFace(r.hwnd);
    RECT client;
    GetClientRect(r.hwnd, &client);
    DeleteObject(r.region);
    // For an 80 x 24 client, OnSize (origin 0, grow 1) gives the region from 0,0 to 81,25, and
    // RRBM_SETCORNER (origin -1, grow 2) the one from -1,-1 to 82,26.
    r.region = CreateRoundRectRgn(origin, origin, client.right + grow, client.bottom + grow, r.corner, r.corner);
}

void RefreshColors(RRButtonRecord& r) {
    // The face colour follows the system face through FollowSystemFace, given the face seen last
    // time; lastSysFace then records the face these colours came from, which OnPaint compares
    // against.
    const COLORREF system = GetSysColor(COLOR_BTNFACE);
    r.faceColor = FollowSystemFace(r.faceColor, r.lastSysFace, system);
    r.paletteEntries[0] = r.faceColor;
    r.paletteEntries[1] = RingShade(system);
    r.paletteEntries[2] = GetSysColor(COLOR_INFOBK);
    r.paletteEntries[3] = GetSysColor(COLOR_SCROLLBAR);
    r.lastSysFace = system;
    {
        WindowDc dc(r.hwnd);
        // NUMCOLORS is -1 on displays deeper than 8 bits and RC_PALETTE marks a palette device;
        // only then is a logical palette of the four entries made.
        if (GetDeviceCaps(dc.Get(), NUMCOLORS) > -1 && (GetDeviceCaps(dc.Get(), RASTERCAPS) & RC_PALETTE)) {
            struct {
                WORD version, count;
                PALETTEENTRY entries[4];
            } palette{0x300, 4, {}};
            for (int i = 0; i < 4; ++i) {
                palette.entries[i] = {GetRValue(r.paletteEntries[i]), GetGValue(r.paletteEntries[i]),
                                      GetBValue(r.paletteEntries[i]), 0};
            }
            DeleteObject(r.palette);
            r.palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&palette));
            for (COLORREF& entry : r.paletteEntries) {
                entry |= 0x02000000;  // palette-relative, as PALETTERGB makes it
            }
            // The face colour takes the palette-relative form too, so the brush made below draws
            // with the palette's entry.
            r.faceColor = r.paletteEntries[0];
        }
    }
    // Rebuilt on every refresh because the face colour may have changed; PaintContent selects this
    // brush to fill the frame's round rectangles.
    DeleteObject(r.faceBrush);
    r.faceBrush = CreateSolidBrush(r.faceColor);
}

// ---- painting ----

COLORREF InkColor(const RRButtonRecord& r, Ink ink) {
    // Face and RingShade come from the record, so on a palette device they draw with the
    // palette-relative values; a value outside the enum falls through to the face colour.
    switch (ink) {
        case Ink::Highlight:
            return GetSysColor(COLOR_BTNHIGHLIGHT);
        case Ink::Shadow:
            return GetSysColor(COLOR_BTNSHADOW);
        case Ink::Face:
            return r.faceColor;
        case Ink::RingShade:
            return r.paletteEntries[1];
        case Ink::InfoBackground:
            return GetSysColor(COLOR_INFOBK);
    }
    return r.faceColor;
}

ButtonLook LookOf(const RRButtonRecord& r) {
    // The focus is read live from GetFocus, so a look holds only for the moment it is taken.
    return {r.staticLook, r.state, r.idleRaised, r.interactive, GetFocus() == r.hwnd};
}

void DrawFrame(const RRButtonRecord& r, const Frame& frame, HDC dc, int width, int height) {
    for (int i = 0; i < frame.count; ++i) {
        const Outline& o = frame.outlines[i];
        // Each outline is a round rectangle inset by a at left and top and by b at right and
        // bottom: a = 1, b = 2 on an 80 x 24 client draws from 1,1 to 78,22, filled with the brush
        // the DC holds.
        PenHandle pen(CreatePen(PS_SOLID, 1, InkColor(r, o.ink)));
        SelectionGuard selected(dc, pen.Get());
        RoundRect(dc, o.a, o.a, width - o.b, height - o.b, r.corner, r.corner);
    }
}

void DrawImage(const RRButtonRecord& r, HDC dc, HANDLE image, Point at) {
    // imageType decides how every slot is drawn: a bitmap at its own size through DrawStateA (a 0
    // x 0 size asks for that), an icon stretched to imageWidth x imageHeight.
    if (r.imageType == IMAGE_BITMAP) {
        DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(image), 0, at.x, at.y, 0, 0, DST_BITMAP);
    } else {
        DrawIconEx(dc, at.x, at.y, static_cast<HICON>(image), r.imageWidth, r.imageHeight, 0, nullptr, DI_NORMAL);
    }
}

HANDLE ImageIn(const RRButtonRecord& r, ImageSlot slot) {
    return slot == ImageSlot::None ? nullptr : r.*kImageSlots[static_cast<int>(slot) - 1];
}

ImagesHeld ImagesOf(const RRButtonRecord& r) {
    // ChooseContent learns only which slots are filled, so it can pick nothing but an image the
    // button holds.
    return {ImageIn(r, ImageSlot::Normal) != nullptr, ImageIn(r, ImageSlot::Hot) != nullptr,
            ImageIn(r, ImageSlot::Pressed) != nullptr, ImageIn(r, ImageSlot::Disabled) != nullptr};
}

COLORREF TextColorOf(const RRButtonRecord& r, TextInk ink) {
    // The disabled text uses the system shadow colour rather than a record field; Normal and any
    // unknown value give textColor.
    switch (ink) {
        case TextInk::Hot:
            return r.hotTextColor;
        case TextInk::Pressed:
            return r.pressedTextColor;
        case TextInk::Disabled:
            return GetSysColor(COLOR_BTNSHADOW);
        case TextInk::Normal:
            break;
    }
    return r.textColor;
}

// Everything but the copy to the screen: background, frame, image and text, into `dc`.
void PaintContent(RRButtonRecord& r, const Frame& frame, HDC dc, int width, int height, const char* text) {
    // Without a set font the stock variable-width font is used and kept; stock objects need no
    // deletion, and OnDestroy deletes only ownedFont.
    if (!r.font) {
        r.font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    }
    SelectionGuard font(dc, r.font);
    SetBkMode(dc, r.textBkMode);
    SetBkColor(dc, r.textBkColor);

    const RECT client{0, 0, width, height};
    // The system face fills the whole client first; with faceBrush selected after it, the frame's
    // round rectangles are filled with the button's own face colour.
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    SelectionGuard brush(dc, r.faceBrush);

    const ImageLayout layout{r.imagePos,        r.imageX,         r.imageY,           r.imageWidth,       r.imageHeight,
                             r.imageMarginLeft, r.imageMarginTop, r.imageMarginRight, r.imageMarginBottom};
    // Placement runs only when the normal image is set; otherwise any image drawn starts at the
    // client's top-left corner.
    const Point at = r.image ? PlaceImage(layout, width, height) : Point{0, 0};

    DrawFrame(r, frame, dc, width, height);

    const Content content =
        ChooseContent(LookOf(r), IsWindowEnabled(r.hwnd), r.emboss != 0, r.imageNoShift != 0, ImagesOf(r));
    if (HANDLE image = ImageIn(r, content.image)) {
        // The pressed look moves the image one pixel right and down; PlaceImage keeps every place
        // small enough that the added pixel cannot overflow an int.
        DrawImage(r, dc, image, content.shiftImage ? Point{at.x + 1, at.y + 1} : at);
    }
    // The text box is the client inset by the four margins: margins 12, 0, 0, 0 on a 100 x 30
    // client give 12,0 to 100,30.
    const Box box =
        PlaceText({r.textMarginLeft, r.textMarginTop, r.textMarginRight, r.textMarginBottom}, width, height);
    RECT rect{box.left, box.top, box.right, box.bottom};
    if (content.shiftText) {
        OffsetRect(&rect, 1, 1);
    }
    if (content.embossCopy) {
        // The embossed copy is drawn first in the highlight colour, one pixel right and down, and
        // the real text lands over it.
        RECT copy = rect;
        OffsetRect(&copy, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextA(dc, text, -1, &copy, r.textFormat);
    }
    SetTextColor(dc, TextColorOf(r, content.ink));
    DrawTextA(dc, text, -1, &rect, r.textFormat);
}

void SelectPaletteInto(const RRButtonRecord& r, HDC dc) {
    // TRUE selects the palette as a background palette, so painting a button never claims the
    // foreground palette.
    if (r.palette) {
        SelectPalette(dc, r.palette, TRUE);
        RealizePalette(dc);
    }
}

// The parent hears which frame is drawn before anything of the button's is selected into a DC,
// and may destroy the button meanwhile, and the record, brush and font with it. Then the paint
// stops. Returns whether the button is still there.
bool NotifyFrame(const RRButtonRecord& r, const Frame& frame) {
    // Frames with no notification paint without asking the parent; the message carries the button
    // in wParam and its id in lParam.
    if (!frame.notification) {
        return true;
    }
    const HWND button = r.hwnd;
    SendMessageA(r.parent, frame.notification, reinterpret_cast<WPARAM>(button), r.id);
    return StillAlive(button, r);
}

// Composes the whole button in a memory bitmap and copies it in one go, clipped to the round
// shape, so it never flickers and never touches a pixel outside the shape. Without a memory
// bitmap it paints straight onto the screen instead.
LRESULT OnPaint(RRButtonRecord& r) {
    // Colours are refreshed lazily, on the first paint after the system face differs from the one
    // they were built from.
    if (GetSysColor(COLOR_BTNFACE) != r.lastSysFace) {
        RefreshColors(r);
    }
    PaintDc paint(r.hwnd);
    const Frame frame = ChooseFrame(LookOf(r));
    if (!NotifyFrame(r, frame)) {
        return 0;
    }
    // Read after the notification: the parent may have changed the button while handling it.
    RECT client;
    GetClientRect(r.hwnd, &client);
    // Captions longer than the buffer are cut; GetWindowTextA always ends the string with a zero.
    char text[1024];
    GetWindowTextA(r.hwnd, text, sizeof text);
    if (r.region) {
        // SelectClipRgn copies the region into the DC, so the record keeps ownership of its own.
        SelectClipRgn(paint.Get(), r.region);
    }
    SelectPaletteInto(r, paint.Get());

    MemoryDc memory(CreateCompatibleDC(paint.Get()));
    // The bitmap is made compatible with the screen DC, not the memory DC, whose default bitmap is
    // one monochrome pixel; when either cannot be made, the content is painted straight into the
    // paint DC.
    BitmapHandle bitmap(memory ? CreateCompatibleBitmap(paint.Get(), client.right, client.bottom) : nullptr);
    if (!bitmap) {
        PaintContent(r, frame, paint.Get(), client.right, client.bottom, text);
        return 0;
    }
    // The memory DC gets the same palette and clip, so composing there matches the screen and
    // stays inside the shape.
    SelectPaletteInto(r, memory.Get());
    SelectionGuard selected(memory.Get(), bitmap.Get());
    if (r.region) {
        SelectClipRgn(memory.Get(), r.region);
    }
    PaintContent(r, frame, memory.Get(), client.right, client.bottom, text);
    // One copy puts the finished image on the screen, clipped by the region selected into the
    // paint DC above.
    BitBlt(paint.Get(), 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
    return 0;
}

// ---- creation and destruction ----

LRESULT OnCreate(HWND button) {
    // The zeroed allocation leaves every field not set below at zero: no handles, no timer,
    // margins 0, staticLook 0. Returning -1 from WM_CREATE makes window creation fail.
    auto* r = static_cast<RRButtonRecord*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(RRButtonRecord)));
    if (!r) {
        return -1;
    }
    // Stored before the RRBM_SETCORNER below, which comes back through RRButtonProc and finds the
    // record by this slot.
    SetWindowLongPtrA(button, 0, reinterpret_cast<LONG_PTR>(r));
    r->parent = reinterpret_cast<HWND>(GetWindowLongPtrA(button, GWLP_HWNDPARENT));
    r->hwnd = button;
    r->id = static_cast<LONG>(GetWindowLongPtrA(button, GWLP_ID));
    // Images come from a particular DLL when it is loaded in the process, else from the instance
    // the window was created with.
    r->resourceModule = GetModuleHandleA("VURIZODA.DLL");
    if (!r->resourceModule) {
        r->resourceModule = reinterpret_cast<HMODULE>(GetWindowLongPtrA(button, GWLP_HINSTANCE));
    }
    r->corner = 5;
    r->cursor = LoadCursorA(nullptr, IDC_ARROW);
    r->textBkMode = TRANSPARENT;
    r->lastSysFace = kNoColor;
    r->faceColor = NewFaceColor(GetSysColor(COLOR_BTNFACE));
    r->textBkColor = r->faceColor;
    r->textColor = r->hotTextColor = r->pressedTextColor = GetSysColor(COLOR_BTNTEXT);
    r->interactive = 1;
    // Place -4 is column 0, row 1 of the 3 x 3 place grid: the left edge, centred vertically.
    r->imagePos = -4;
    r->textFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    r->imageWidth = r->imageHeight = 16;
    // This builds the first region, from -1,-1 to the client size plus 2, and with redraw 0 paints
    // nothing yet.
    SendMessageA(button, RRBM_SETCORNER, r->corner, 0);
    return 0;
}

LRESULT OnDestroy(RRButtonRecord* r) {
    // The timer id is the button id, as SetTimer in OnMouseMove made it.
    if (r->hoverTimer) {
        KillTimer(r->hwnd, r->id);
    }
    // font is not deleted here: it may be the stock font or one a caller passed with WM_SETFONT;
    // only ownedFont is deleted.
    DeleteObject(r->palette);
    DeleteObject(r->faceBrush);
    DeleteObject(r->ownedFont);
    DeleteObject(r->region);
    for (Slot slot : kImageSlots) {
        ReleaseSlot(*r, slot);
    }
    // The slot is zeroed before the record is freed, so later messages such as WM_NCDESTROY reach
    // DefWindowProcA and StillAlive reports the record gone.
    SetWindowLongPtrA(r->hwnd, 0, 0);
    HeapFree(GetProcessHeap(), 0, r);
    return 0;
}

// ---- property messages ----

template <typename Field>
LRESULT Set(RRButtonRecord& r, Field RRButtonRecord::*field, WPARAM value, LPARAM redraw) {
    // One template serves every plain field: the value is cast from wParam to the field's own
    // type, and lParam is passed on as the redraw flag.
    r.*field = static_cast<Field>(value);
    RedrawIf(r, redraw);
    return 0;
}

LRESULT OnSetCorner(RRButtonRecord& r, int corner, LPARAM redraw) {
    // A negative corner becomes 0, square corners; the region is rebuilt at once because its
    // rounding depends on the corner.
    r.corner = corner < 0 ? 0 : corner;
    RebuildRegion(r, -1, 2);
    RedrawIf(r, redraw);
    return 0;
}

LRESULT OnSetFaceColor(RRButtonRecord& r, COLORREF color, LPARAM redraw) {
    // The new face goes through RefreshColors, which rebuilds the palette entries and the brush
    // from it.
    r.faceColor = color;
    RefreshColors(r);
    RedrawIf(r, redraw);
    return 0;
}

LRESULT OnSetStaticLook(RRButtonRecord& r, int look, LPARAM redraw) {
    // Any nonzero look turns interaction off and sets the state to look - 1: look 1 shows state 0,
    // look 3 state 2. Turning the look off leaves interactive as it is.
    r.staticLook = look;
    if (look) {
        r.interactive = 0;
    }
    r.state = look ? look - 1 : 0;
    RedrawIf(r, redraw);
    return 0;
}

LRESULT OnSetCursor(RRButtonRecord& r, WPARAM systemCursor, LPARAM cursor) {
    // A cursor handle in lParam wins; otherwise wParam is a system cursor id, passed through
    // MAKEINTRESOURCEA.
    r.cursor = cursor ? reinterpret_cast<HCURSOR>(cursor) : LoadCursorA(nullptr, MAKEINTRESOURCEA(systemCursor));
    return 0;
}

LRESULT OnSetImagePos(RRButtonRecord& r, int pos, int y) {
    // Negative values are place codes; -1 to -9 name a cell of the 3 x 3 grid, -5 being column (5
    // - 1) % 3 = 1 and row (5 - 1) / 3 = 1, centred both ways. Zero or more is an x with y in
    // lParam, stored under code 0.
    if (pos < 0) {
        r.imagePos = pos;
    } else {
        r.imagePos = 0;
        r.imageX = pos;
        r.imageY = y;
    }
    return 0;
}

LRESULT OnSetImageSize(RRButtonRecord& r, int width, int height) {
    // The size icons are drawn at and that layout reserves; bitmaps still draw at their own size.
    r.imageWidth = width;
    r.imageHeight = height;
    return 0;
}

// A name with a full stop is a file path; one without is a resource name in resourceModule.
LRESULT OnLoadImage(RRButtonRecord& r, Slot slot, UINT kind, const char* name) {
    const bool normal = slot == &RRButtonRecord::image;
    // The old image is released first, by its own kind.
    ReleaseSlot(r, slot);
    if (normal) {
        r.imageIsCallers = 0;  // empty or loaded by the button, so the button's own again
    }
    // A null name just leaves the slot empty.
    if (!name) {
        return 0;
    }
    // The one imageType serves all four slots, so loading any of them changes how all are drawn.
    r.imageType = static_cast<LONG>(kind);
    if (normal) {
        // Pads with zeros; the last byte is never written and stays the zero of the new record.
        std::strncpy(r.imageName, name, sizeof r.imageName - 1);
    }
    // LR_LOADMAP3DCOLORS maps grey shades of the image to the system 3D colours; a name such as
    // a.ico loads from a file, while CHEST is looked up as a resource.
    const UINT flags = LR_LOADMAP3DCOLORS | (std::strchr(name, '.') ? LR_LOADFROMFILE : 0);
    // A failed load leaves the slot null.
    r.*slot = LoadImageA(r.resourceModule, name, kind, 0, 0, flags);
    if (normal) {
        // Only a normal load resets the size: 16 x 16 when it loaded, 0 x 0 when it failed.
        r.imageWidth = r.imageHeight = r.image ? 16 : 0;
    }
    return 0;
}

LRESULT OnGetImageName(const RRButtonRecord& r, char* buffer) {
    // A null buffer receives nothing; the result is 0 either way.
    if (buffer) {
        std::memcpy(buffer, r.imageName, std::strlen(r.imageName));
    }
    return 0;
}

// ---- standard messages that change properties ----

LRESULT OnSetFont(RRButtonRecord& r, HFONT font, LPARAM redraw) {
    // A null font keeps the current one, though DefWindowProcA still hears of it; a hidden button
    // is not repainted.
    if (font) {
        r.font = font;
        if (redraw && IsWindowVisible(r.hwnd)) {
            Redraw(r);
        }
    }
    DefWindowProcA(r.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
    return 0;
}

LRESULT OnSetImage(RRButtonRecord& r, UINT kind, HANDLE image) {
    // The caller's handle becomes the normal image, marked as the caller's so the button never
    // frees it; the previous handle is returned, not released.
    HANDLE previous = r.image;
    r.imageType = static_cast<LONG>(kind);
    r.image = image;
    r.imageIsCallers = 1;
    r.imageWidth = r.imageHeight = image ? 16 : 0;
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT OnSize(RRButtonRecord& r) {
    // A new size needs a new region, at origin 0 and grown by 1.
    RebuildRegion(r, 0, 1);
    return 0;
}

LRESULT OnSysColorChange(RRButtonRecord& r, WPARAM wParam, LPARAM lParam) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Only for a black or white system face are the face and all three text colours reset to the
    // system ones; only the last message redraws, once for all four.
    if (IsBlackOrWhite(face)) {
        const COLORREF text = GetSysColor(COLOR_BTNTEXT);
        SendMessageA(r.hwnd, RRBM_SETFACECOLOR, face, 0);
        SendMessageA(r.hwnd, RRBM_SETTEXTCOLOR, text, 0);
        SendMessageA(r.hwnd, RRBM_SETHOTTEXTCOLOR, text, 0);
        SendMessageA(r.hwnd, RRBM_SETPRESSEDTEXTCOLOR, text, 1);
    }
    return DefWindowProcA(r.hwnd, WM_SYSCOLORCHANGE, wParam, lParam);
}

LRESULT OnForward(RRButtonRecord& r, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND button = r.hwnd;  // the parent may destroy the button, and the record with it
    // Commands and notifications from windows inside the button go on to its parent.
    SendMessageA(r.parent, message, wParam, lParam);
    return DefWindowProcA(button, message, wParam, lParam);
}

// ---- focus, keyboard and mouse ----

bool IsPassiveButton(HWND window) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    // Only windows of this class are read through slot 0; lstrcmpiA compares the class name
    // without regard to case.
    const RRButtonRecord* r = lstrcmpiA(name, kRRButtonClass) == 0 ? RRButtonRecordOf(window) : nullptr;
    return r && IsPassive(*r);
}

// The next tab stop after the button that takes the focus: never the button itself nor another
// passive button, which would hand it on again without end. None when there is no such stop.
HWND NextFocusTaker(const RRButtonRecord& r, BOOL backwards) {
    // The walk ends at the end of the list, at this button, or back at the first passive button it
    // met, which catches a loop of passive buttons that never passes this one.
    HWND first = nullptr;
    for (HWND next = GetNextDlgTabItem(r.parent, r.hwnd, backwards); next && next != r.hwnd && next != first;
         next = GetNextDlgTabItem(r.parent, next, backwards)) {
        if (!IsPassiveButton(next)) {
            return next;
        }
        if (!first) {
            first = next;
        }
    }
    return nullptr;
}

// A passive button hands the focus on in the direction it came from; with nowhere to hand it, no
// window keeps it.
LRESULT OnSetFocus(RRButtonRecord& r) {
    r.state = 0;
    if (IsPassive(r)) {
        // Shift held means the focus came backwards, as Shift+Tab moves it, so it is handed on
        // backwards too.
        const BOOL backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        SetFocus(NextFocusTaker(r, backwards));
    }
    Redraw(r);
    return 0;
}

LRESULT OnKillFocus(RRButtonRecord& r) {
    // Losing the focus drops a space press without a click.
    r.state = 0;
    r.pressSource = 0;
    Redraw(r);
    return 0;
}

LRESULT OnGetDlgCode(RRButtonRecord& r, WPARAM wParam, LPARAM lParam) {
    // Plain buttons and interactive static looks ask for Enter, so the dialog manager does not
    // take it as the default-button key; a plain button asked with no message reports itself as a
    // non-default push button.
    if (r.staticLook == 0 || r.interactive != 0) {
        const MSG* message = reinterpret_cast<const MSG*>(lParam);
        if (message && (message->message == WM_KEYDOWN || message->message == WM_CHAR) &&
            message->wParam == VK_RETURN) {
            return DLGC_WANTALLKEYS;
        }
        if (!message && r.staticLook == 0) {
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        }
    }
    return DefWindowProcA(r.hwnd, WM_GETDLGCODE, wParam, lParam);
}

// Enter clicks at once, on every key repeat; space presses the button until a key is released.
LRESULT OnKeyDown(RRButtonRecord& r, WPARAM key, LPARAM lParam) {
    const HWND button = r.hwnd;
    if (r.pressSource == 0) {
        if (key == VK_RETURN) {
            // Only the kept handle is used after the click, since the parent may destroy the
            // button while handling it.
            SendMessageA(r.parent, WM_COMMAND, MAKEWPARAM(r.id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        } else if (key == VK_SPACE) {
            r.state = 2;
            r.pressSource = 2;
            Redraw(r);
        }
    }
    return DefWindowProcA(button, WM_KEYDOWN, key, lParam);
}

LRESULT OnKeyUp(RRButtonRecord& r, WPARAM key, LPARAM lParam) {
    const HWND button = r.hwnd;
    // Any key released ends a space press; the click follows only if the button still shows
    // pressed.
    if (r.pressSource == 2) {
        r.pressSource = 0;
        if (r.state) {
            r.state = 0;
            Redraw(r);
            Click(r);
            // The parent may have destroyed the button while handling the click; then nothing of
            // the record may be touched.
            if (!StillAlive(button, r)) {
                return 0;
            }
        }
        r.state = 0;
        Redraw(r);
    }
    return DefWindowProcA(button, WM_KEYUP, key, lParam);
}

LRESULT OnLButtonDown(RRButtonRecord& r, WPARAM wParam, LPARAM lParam) {
    if (!IsCursorOver(r)) {
        return DefWindowProcA(r.hwnd, WM_LBUTTONDOWN, wParam, lParam);
    }
    // Capture keeps the button-up coming here even when the pointer leaves the shape first.
    SetCapture(r.hwnd);
    if (IsPassive(r)) {
        return 0;
    }
    if (r.pressSource == 2) {  // a keyboard press is under way: the mouse changes nothing
        return DefWindowProcA(r.hwnd, WM_LBUTTONDOWN, wParam, lParam);
    }
    r.pressSource = 1;
    // Plain buttons and interactive static looks take the focus on a press.
    if ((r.staticLook == 0 || (r.staticLook > 0 && r.interactive == 1)) && GetFocus() != r.hwnd) {
        SetFocus(r.hwnd);
    }
    r.state = 2;
    Redraw(r);
    return 0;
}

LRESULT OnLButtonUp(RRButtonRecord& r) {
    ReleaseCapture();
    if (IsPassive(r) || r.pressSource == 0) {
        return 0;
    }
    // Only a release that finds the button pressed clicks: dragging off the shape sets state 0 in
    // OnMouseMove, so the click is lost unless the pointer comes back before the release.
    const LONG wasPressed = r.state;
    r.pressSource = 0;
    // A plain button under the pointer turns hot after the release; every other case goes idle.
    r.state = IsCursorOver(r) && r.staticLook == 0 ? 1 : 0;
    Redraw(r);
    if (wasPressed) {
        Click(r);
    }
    return 0;
}

void SetCursorIfOther(HCURSOR cursor) {
    if (GetCursor() != cursor) {
        SetCursor(cursor);
    }
}

LRESULT OnMouseMove(RRButtonRecord& r, WPARAM wParam, LPARAM lParam) {
    const bool over = IsCursorOver(r);
    if (IsPassive(r)) {
        if (over) {
            SetCursorIfOther(r.cursor);
        }
        return 0;
    }
    // During a space press the mouse changes neither state nor cursor.
    if (r.pressSource != 2) {
        if (over) {
            SetCursorIfOther(r.cursor);
            if (!r.hoverTimer && r.staticLook == 0) {
                // Only plain buttons start the hover timer, with the button id as timer id;
                // OnTimer then notices the pointer leaving.
                r.hoverTimer = SetTimer(r.hwnd, r.id, kHoverMilliseconds, nullptr);
            }
            // Pressed while a mouse press lasts, else hot; a static look stays 0 but repaints.
            const LONG wanted = r.pressSource == 1 ? 2 : 1;
            if (r.state != wanted) {
                r.state = wanted == 1 && r.staticLook ? 0 : wanted;
                Redraw(r);
            }
        } else {
            // The arrow returns only if the button's own cursor is showing, so a cursor set by
            // another window is left alone.
            if (GetCursor() == r.cursor) {
                SetCursor(LoadCursorA(nullptr, IDC_ARROW));
            }
            if (r.state) {
                r.state = 0;
                Redraw(r);
            }
        }
    }
    return DefWindowProcA(r.hwnd, WM_MOUSEMOVE, wParam, lParam);
}

// The hover timer notices the pointer leaving the shape when no move message tells.
LRESULT OnTimer(RRButtonRecord& r, WPARAM wParam, LPARAM lParam) {
    // The timer stops and the button goes idle once the pointer is outside the shape; while it
    // stays over, the timer keeps running.
    if (!IsCursorOver(r)) {
        KillTimer(r.hwnd, r.id);
        r.hoverTimer = 0;
        r.state = 0;
        Redraw(r);
    }
    return DefWindowProcA(r.hwnd, WM_TIMER, wParam, lParam);
}

// The property getters: each message returns one field of the record.
template <typename Field>
using Getter = std::pair<UINT, Field RRButtonRecord::*>;

// Each getter message returns its field widened to LRESULT; the first match in table order wins,
// so the messages must differ.
constexpr Getter<LONG> kLongGetters[] = {
    {RRBM_GETCORNER, &RRButtonRecord::corner},
    {RRBM_GETTEXTBKMODE, &RRButtonRecord::textBkMode},
    {RRBM_GETEMBOSS, &RRButtonRecord::emboss},
    {RRBM_GETIDLERAISED, &RRButtonRecord::idleRaised},
    {RRBM_GETSTATICLOOK, &RRButtonRecord::staticLook},
    {RRBM_GETINTERACTIVE, &RRButtonRecord::interactive},
    {RRBM_GETTEXTFORMAT, &RRButtonRecord::textFormat},
    {RRBM_GETTEXTMARGINLEFT, &RRButtonRecord::textMarginLeft},
    {RRBM_GETTEXTMARGINTOP, &RRButtonRecord::textMarginTop},
    {RRBM_GETTEXTMARGINRIGHT, &RRButtonRecord::textMarginRight},
    {RRBM_GETTEXTMARGINBOTTOM, &RRButtonRecord::textMarginBottom},
    {RRBM_GETIMAGEPOS, &RRButtonRecord::imagePos},
    {RRBM_GETIMAGEWIDTH, &RRButtonRecord::imageWidth},
    {RRBM_GETIMAGEHEIGHT, &RRButtonRecord::imageHeight},
    {RRBM_GETIMAGEMARGINLEFT, &RRButtonRecord::imageMarginLeft},
    {RRBM_GETIMAGEMARGINTOP, &RRButtonRecord::imageMarginTop},
    {RRBM_GETIMAGEMARGINRIGHT, &RRButtonRecord::imageMarginRight},
    {RRBM_GETIMAGEMARGINBOTTOM, &RRButtonRecord::imageMarginBottom},
};

constexpr Getter<COLORREF> kColorGetters[] = {
    {RRBM_GETFACECOLOR, &RRButtonRecord::faceColor},
    {RRBM_GETTEXTBKCOLOR, &RRButtonRecord::textBkColor},
    {RRBM_GETTEXTCOLOR, &RRButtonRecord::textColor},
    {RRBM_GETPRESSEDTEXTCOLOR, &RRButtonRecord::pressedTextColor},
    {RRBM_GETHOTTEXTCOLOR, &RRButtonRecord::hotTextColor},
};

template <typename Field, size_t N>
std::optional<LRESULT> FindProperty(const RRButtonRecord& r, UINT message, const Getter<Field> (&getters)[N]) {
    for (const auto& [getterMessage, field] : getters) {
        if (getterMessage == message) {
            return r.*field;
        }
    }
    return std::nullopt;
}

// The value of a getter message of the tables; none for any other message.
std::optional<LRESULT> GetProperty(const RRButtonRecord& r, UINT message) {
    if (std::optional<LRESULT> value = FindProperty(r, message, kLongGetters)) {
        return value;
    }
    return FindProperty(r, message, kColorGetters);
}

LRESULT HandleMessage(RRButtonRecord& r, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto w = static_cast<int>(wParam);
    switch (message) {
        case WM_PAINT:
            return OnPaint(r);
        case WM_ENABLE:
            Redraw(r);
            return 0;
        case WM_SETFOCUS:
            return OnSetFocus(r);
        case WM_KILLFOCUS:
            return OnKillFocus(r);
        case WM_GETDLGCODE:
            return OnGetDlgCode(r, wParam, lParam);
        case WM_KEYDOWN:
            return OnKeyDown(r, wParam, lParam);
        case WM_KEYUP:
            return OnKeyUp(r, wParam, lParam);
        case WM_LBUTTONDOWN:
            return OnLButtonDown(r, wParam, lParam);
        case WM_LBUTTONDBLCLK:
            // Sent back as a button-down, the second click of a double click presses the button
            // just like the first.
            SendMessageA(r.hwnd, WM_LBUTTONDOWN, wParam, lParam);
            return 0;
        case WM_LBUTTONUP:
            return OnLButtonUp(r);
        case WM_MOUSEMOVE:
            return OnMouseMove(r, wParam, lParam);
        case WM_TIMER:
            return OnTimer(r, wParam, lParam);
        case WM_SETFONT:
            return OnSetFont(r, reinterpret_cast<HFONT>(wParam), lParam);
        case BM_SETIMAGE:
            return OnSetImage(r, static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam));
        case WM_SIZE:
            return OnSize(r);
        case WM_SYSCOLORCHANGE:
            return OnSysColorChange(r, wParam, lParam);
        case WM_COMMAND:
        case WM_NOTIFY:
            return OnForward(r, message, wParam, lParam);

        case RRBM_SETCORNER:
            return OnSetCorner(r, w, lParam);
        case RRBM_SETFACECOLOR:
            return OnSetFaceColor(r, static_cast<COLORREF>(wParam), lParam);
        case RRBM_SETTEXTBKMODE:
            return Set(r, &RRButtonRecord::textBkMode, wParam, lParam);
        case RRBM_SETTEXTBKCOLOR:
            return Set(r, &RRButtonRecord::textBkColor, wParam, lParam);
        case RRBM_SETTEXTCOLOR:
            return Set(r, &RRButtonRecord::textColor, wParam, lParam);
        case RRBM_SETPRESSEDTEXTCOLOR:
            return Set(r, &RRButtonRecord::pressedTextColor, wParam, lParam);
        case RRBM_SETHOTTEXTCOLOR:
            return Set(r, &RRButtonRecord::hotTextColor, wParam, lParam);
        case RRBM_SETEMBOSS:
            return Set(r, &RRButtonRecord::emboss, wParam, lParam);
        case RRBM_SETIDLERAISED:
            // Any nonzero wParam is stored as 1.
            return Set(r, &RRButtonRecord::idleRaised, wParam ? 1 : 0, lParam);
        case RRBM_SETSTATICLOOK:
            return OnSetStaticLook(r, w, lParam);
        case RRBM_SETCURSOR:
            return OnSetCursor(r, wParam, lParam);
        case RRBM_SETINTERACTIVE:
            return Set(r, &RRButtonRecord::interactive, wParam, lParam);
        case RRBM_REDRAW:
            Redraw(r);
            return 0;
        case RRBM_SETTEXTFORMAT:
            return Set(r, &RRButtonRecord::textFormat, wParam, lParam);
        case RRBM_SETTEXTMARGINLEFT:
            return Set(r, &RRButtonRecord::textMarginLeft, wParam, lParam);
        case RRBM_SETTEXTMARGINTOP:
            return Set(r, &RRButtonRecord::textMarginTop, wParam, lParam);
        case RRBM_SETTEXTMARGINRIGHT:
            return Set(r, &RRButtonRecord::textMarginRight, wParam, lParam);
        case RRBM_SETTEXTMARGINBOTTOM:
            return Set(r, &RRButtonRecord::textMarginBottom, wParam, lParam);
        case RRBM_SETIMAGEPOS:
            return OnSetImagePos(r, w, static_cast<int>(lParam));
        case RRBM_SETIMAGESIZE:
            return OnSetImageSize(r, w, static_cast<int>(lParam));
        case RRBM_SETIMAGENOSHIFT:
            // Always 0 for redraw: the lParam is ignored and the change shows at the next paint.
            return Set(r, &RRButtonRecord::imageNoShift, wParam, 0);
        case RRBM_SETIMAGEMARGINLEFT:
            return Set(r, &RRButtonRecord::imageMarginLeft, wParam, lParam);
        case RRBM_SETIMAGEMARGINTOP:
            return Set(r, &RRButtonRecord::imageMarginTop, wParam, lParam);
        case RRBM_SETIMAGEMARGINRIGHT:
            return Set(r, &RRButtonRecord::imageMarginRight, wParam, lParam);
        case RRBM_SETIMAGEMARGINBOTTOM:
            return Set(r, &RRButtonRecord::imageMarginBottom, wParam, lParam);
        case RRBM_LOADIMAGE:
        case RRBM_LOADHOTIMAGE:
        case RRBM_LOADPRESSEDIMAGE:
        case RRBM_LOADDISABLEDIMAGE:
            // The message's distance from RRBM_LOADIMAGE picks the slot: RRBM_LOADPRESSEDIMAGE is
            // 2 and loads pressedImage.
            return OnLoadImage(r, kImageSlots[message - RRBM_LOADIMAGE], static_cast<UINT>(wParam),
                               reinterpret_cast<const char*>(lParam));

        case RRBM_GETFACEBRUSH:
            // The brush stays the button's; OnDestroy deletes it and RefreshColors may replace it.
            return reinterpret_cast<LRESULT>(r.faceBrush);
        case RRBM_GETIMAGENAME:
            return OnGetImageName(r, reinterpret_cast<char*>(wParam));
        default:
            // Getter messages of the tables are answered here; anything else goes to
            // DefWindowProcA.
            if (std::optional<LRESULT> value = GetProperty(r, message)) {
                return *value;
            }
            return DefWindowProcA(r.hwnd, message, wParam, lParam);
    }
}

}  // namespace

RRButtonRecord* RRButtonRecordOf(HWND button) {
    // Slot 0 of the window's extra bytes holds the record OnCreate allocated.
    return reinterpret_cast<RRButtonRecord*>(GetWindowLongPtrA(button, 0));
}

LRESULT CALLBACK RRButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        // WM_CREATE comes before any record exists, so it is handled ahead of the lookup.
        return OnCreate(button);
    }
    RRButtonRecord* r = RRButtonRecordOf(button);
    if (!r) {  // before WM_CREATE and after WM_DESTROY
        return DefWindowProcA(button, message, wParam, lParam);
    }
    if (message == WM_DESTROY) {
        // The record is freed in OnDestroy, so WM_DESTROY never reaches HandleMessage.
        return OnDestroy(r);
    }
    return HandleMessage(*r, message, wParam, lParam);
}
