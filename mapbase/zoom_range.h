// The zoom slider's range, in thousandths of the picture's size. The bottom is 978, not 1000: the
// thumb's top shows the picture a little smaller. KOR.ini keeps a zoom only within it.
#pragma once

constexpr int kZoomMin = 978;
constexpr int kZoomMax = 5000;
