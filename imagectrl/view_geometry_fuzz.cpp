// The image control's view geometry for any picture size, client size, zoom and scroll: the
// layout stays within the client and the scroll range, and every sampling table has one entry per
// client pixel that shows the picture, each naming a picture pixel that exists.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/fuzz_check.h"
#include "imagectrl/view_geometry.h"

namespace {

// Tables are made for clients up to this size: one entry per client pixel, as a window can have.
constexpr int kLargestTabledClient = 1 << 16;

void CheckAxis(const ViewAxis& axis, int picture, int client, double zoom) {
    FUZZ_CHECK(axis.picture == std::max(picture, 0) && axis.client == std::max(client, 0));
    FUZZ_CHECK(axis.zoomed >= 0 && axis.offset >= 0 && axis.maxScroll >= 0);
    FUZZ_CHECK(axis.scroll >= 0 && axis.scroll <= axis.maxScroll);
    FUZZ_CHECK(axis.DestStart() <= axis.client && axis.DestEnd() <= axis.client);
    // A picture smaller than the client is centred and never scrolls.
    if (axis.zoomed < axis.client) {
        FUZZ_CHECK(axis.maxScroll == 0 && axis.offset == (axis.client - axis.zoomed) / 2);
    }
    const int shown = axis.DestEnd() - axis.DestStart();
    if (shown <= 0 || axis.client > kLargestTabledClient) {
        return;
    }
    std::vector<int> nearest;
    std::vector<BilinearTap> bilinear;
    CheckLinearTime(static_cast<size_t>(shown), [&] {
        nearest = NearestTable(axis, zoom);
        bilinear = BilinearTable(axis, zoom);
    });
    FUZZ_CHECK(nearest.size() == static_cast<size_t>(shown) && bilinear.size() == nearest.size());
    for (size_t i = 0; i < nearest.size(); ++i) {
        FUZZ_CHECK(nearest[i] >= 0 && nearest[i] < axis.picture);
        FUZZ_CHECK(i == 0 || nearest[i] >= nearest[i - 1]);  // the picture is never shown backwards
        const BilinearTap& tap = bilinear[i];
        FUZZ_CHECK(tap.index >= 0 && tap.next < axis.picture && tap.next - tap.index <= 1 && tap.next >= tap.index);
        FUZZ_CHECK(tap.weight <= kWholeWeight);
    }
    const SourceRange range = VisibleSource(axis, zoom);
    FUZZ_CHECK(range.first == nearest.front() && range.last == nearest.back());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const int width = input.ConsumeIntegral<int>(), height = input.ConsumeIntegral<int>();
    const int clientWidth = input.ConsumeIntegral<int>(), clientHeight = input.ConsumeIntegral<int>();
    const int scrollX = input.ConsumeIntegral<int>(), scrollY = input.ConsumeIntegral<int>();
    const double zoom = input.ConsumeFloatingPoint<double>();
    const double otherZoom = input.ConsumeFloatingPoint<double>();

    // Any zoom at all, and the zoom the control takes from it.
    for (double z : {zoom, AcceptableZoom(zoom)}) {
        const ViewGeometry view = LayoutView(width, height, z, clientWidth, clientHeight, scrollX, scrollY);
        CheckAxis(view.x, width, clientWidth, z);
        CheckAxis(view.y, height, clientHeight, z);
    }

    const double accepted = AcceptableZoom(zoom);
    FUZZ_CHECK(accepted == 0 || (accepted >= kMinZoom && accepted <= kMaxZoom));
    const int steady = SteadyScroll(scrollX, width, clientWidth, otherZoom, zoom);
    FUZZ_CHECK(steady >= 0 && steady <= LayoutAxis(width, accepted, clientWidth, 0).maxScroll);

    // The fitted zoom shows the whole picture inside the client, unless even the smallest zoom
    // cannot (or there is no picture or no client to fit).
    const float fit = FitZoom(width, height, clientWidth, clientHeight);
    FUZZ_CHECK(fit >= kMinZoom && fit <= kMaxZoom);
    const ViewGeometry fitted = LayoutView(width, height, fit, clientWidth, clientHeight, 0, 0);
    if (fit > kMinZoom && width > 0 && height > 0 && clientWidth > 0 && clientHeight > 0) {
        FUZZ_CHECK(fitted.x.maxScroll == 0 && fitted.y.maxScroll == 0);
    }
    return 0;
}
