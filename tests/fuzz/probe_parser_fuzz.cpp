// SPDX-License-Identifier: GPL-3.0-or-later
// The probe's description of a source, read the way adding files reads it: chunk by chunk into
// the line buffer, the first-line verdict after each chunk, the values at the end.

#include "analysis/probe_parser.h"
#include "encoder/output_lines.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const size_t readSize = ReadSizeFrom(data[0]);
    const std::string_view report = FuzzText(data + 1, size - 1);

    LineBuffer log;
    for (const std::string_view chunk : PipeChunks(report, readSize)) {
        log.AppendChunk(chunk);
        if (ProbeOutputRejected(log.Lines())) {
            break;
        }
    }
    const ProbeResult result = ParseProbeOutput(log.Lines());
    // The add-files flow shows the size as "W x H" and splits it there again.
    FUZZ_CHECK(result.frameSizeText.find(" x ") != std::string::npos);
    return 0;
}
