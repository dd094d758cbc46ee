// Tests with a long version run their smoke count unless the environment has KOR_FULL=1, which
// asks for the full count (`make soak`). Randomised tests print their seed and take KOR_SEED from
// the environment to repeat a run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

inline bool FullRun() {
    const char* full = std::getenv("KOR_FULL");
    return full && std::strcmp(full, "1") == 0;
}

inline int RunCount(int smoke, int full) {
    return FullRun() ? full : smoke;
}

inline uint32_t TestSeed() {
    const char* given = std::getenv("KOR_SEED");
    uint32_t seed = given ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::printf("KOR_SEED=%u\n", static_cast<unsigned>(seed));
    return seed;
}
