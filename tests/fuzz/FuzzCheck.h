#pragma once

#include <cstdint>
#include <cstdlib>

// A broken property stops the run at once, as a crash would: libFuzzer keeps the input.
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
