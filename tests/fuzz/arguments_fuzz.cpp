// SPDX-License-Identifier: GPL-3.0-or-later
// The encoder's reading of its own arguments, fed the way the program starts it: one command
// line, split by the Windows rules, the program's name first. What the reading accepts must be
// something the encoder can set up a conversion with.

#include "cli/arguments.h"
#include "encoder/command_line.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args = SplitCommandLine(FuzzText(data, size));
    if (!args.empty()) {
        args.erase(args.begin());
    }
    const ParsedArguments parsed = ParseArguments(args);
    if (!parsed.Ok()) {
        return 0;
    }
    const TranscodeOptions& o = parsed.options;
    FUZZ_CHECK(!o.inputPath.empty());
    // Rates and ratios become time bases and picture shapes: nothing in them may be zero.
    if (o.frameRate) {
        FUZZ_CHECK(o.frameRate->num > 0 && o.frameRate->den > 0);
    }
    if (o.aspect) {
        FUZZ_CHECK(o.aspect->num > 0 && o.aspect->den > 0);
    }
    FUZZ_CHECK(o.width.has_value() == o.height.has_value());
    if (o.width) {
        FUZZ_CHECK(*o.width > 0 && *o.width <= 8192 && *o.height > 0 && *o.height <= 8192);
    }
    for (const int pad : {o.padTop, o.padBottom, o.padLeft, o.padRight}) {
        FUZZ_CHECK(pad >= 0 && pad <= 4096 && pad % 2 == 0);
    }
    for (const auto& kbps : {o.videoBitrateKbps, o.audioBitrateKbps}) {
        FUZZ_CHECK(!kbps || (*kbps > 0 && *kbps <= 1000000));
    }
    return 0;
}
