// For the fuzz targets (host only): the properties they check, and the inputs they build.
// A property that fails ends the run like a crash, so that libFuzzer keeps the input that broke it.
#pragma once

#include <time.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition) ((condition) ? (void)0 : FuzzFailure(#condition, __FILE__, __LINE__))

[[noreturn]] inline void FuzzFailure(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, what);
    std::abort();
}

// The calling thread's CPU time: what the work itself took, whatever else the machine is running.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Time linear in the input: `work` on `bytes` bytes of input may take a fixed allowance plus a
// budget per byte. Both lie far above what a linear pass costs with the sanitizers, and far below
// what a quadratic one needs on the long inputs that Repeated makes (128 KB).
inline constexpr double kFixedSeconds = 0.25;
inline constexpr double kSecondsPerByte = 4e-6;

template <typename Work>
void CheckLinearTime(size_t bytes, Work&& work) {
    double start = ThreadSeconds();
    work();
    double seconds = ThreadSeconds() - start;
    if (seconds > kFixedSeconds + kSecondsPerByte * static_cast<double>(bytes)) {
        std::fprintf(stderr, "%zu bytes took %.3f s of CPU time\n", bytes, seconds);
        FuzzFailure("time linear in the input", __FILE__, __LINE__);
    }
}

// The input as text. A short input whose first byte is kRepeatMark stands for the rest of it
// repeated up to 128 KB, so that the fuzzer reaches long inputs, where work that is not linear in
// their length shows, as easily as short ones; longer inputs are taken as they are, so that most
// runs stay quick.
inline constexpr uint8_t kRepeatMark = 0xFF;
inline constexpr size_t kLongestPattern = 64;
inline constexpr size_t kRepeatedSize = 1 << 17;

inline std::string Repeated(const uint8_t* data, size_t size) {
    if (size < 2 || size > kLongestPattern + 1 || data[0] != kRepeatMark) {
        return std::string(reinterpret_cast<const char*>(data), size);
    }
    std::string pattern(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string text;
    text.reserve(kRepeatedSize + pattern.size());
    while (text.size() < kRepeatedSize) {
        text += pattern;
    }
    return text;
}
