// For tests of KOR.exe beside the stand-in game: the Map window's read-outs and zoom slider as the
// test reads them, and how a failure shows them.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "mapbase/map_state.h"
#include "tools/testkit/kor_session.h"

struct Readouts {
    std::string x, y, level;
    bool sliderEnabled;
    bool operator==(const Readouts&) const = default;
};

inline Readouts Read(const KorSession& kor) {
    return {kor.ControlText(kXReadout), kor.ControlText(kYReadout), kor.ControlText(kLevelReadout),
            IsWindowEnabled(kor.Control(kZoomSlider)) != FALSE};
}

inline std::string Describe(const Readouts& r) {
    return "\"" + r.x + "\" \"" + r.y + "\" \"" + r.level + "\" slider " + (r.sliderEnabled ? "on" : "off");
}

// The read-outs reach `expected` within a few ticks.
inline testing::AssertionResult Shows(const KorSession& kor, const Readouts& expected) {
    if (WaitUntil([&] { return Read(kor) == expected; })) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "shows " << Describe(Read(kor)) << ", not " << Describe(expected);
}
