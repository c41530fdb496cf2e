// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the fuzz targets. A broken property must stop the run the way a sanitizer finding
// does, in the libFuzzer build and in the replay driver alike, so it aborts rather than
// returning: both then keep or name the input that broke it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

[[noreturn]] inline void FuzzPropertyBroken(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
    std::abort();
}

#define FUZZ_CHECK(condition)                                                                      \
    ((condition) ? void(0) : FuzzPropertyBroken(#condition, __FILE__, __LINE__))

inline std::string_view FuzzText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The encoder's console report as the runner hands it over: reads of `readSize` bytes, each
// cut at its first zero byte (the rest of that read is never seen).
inline std::vector<std::string_view> PipeChunks(std::string_view report, size_t readSize) {
    std::vector<std::string_view> chunks;
    for (size_t pos = 0; pos < report.size(); pos += readSize) {
        const std::string_view read = report.substr(pos, readSize);
        chunks.push_back(read.substr(0, read.find('\0')));
    }
    return chunks;
}

// The first byte of an input picks the size of the pipe reads, 1 to 255: the pipe may hand over
// less than a full read at any point, and every cut must be survived.
inline size_t ReadSizeFrom(uint8_t byte) {
    return byte % 255 + 1;
}
