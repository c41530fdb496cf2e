// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line splitter the encoder is started through, with the two ways the program puts
// a text between quotes: whatever the text, it must come back as exactly one argument.

#include "analysis/probe_parser.h"
#include "encoder/command_line.h"
#include "encoder/encoder_contract.h"
#include "fuzz_support.h"

#include <string>

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + EscapeForQuotes(text) + "\"";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = FuzzText(data, size);

    // Any text as a command line.
    const std::vector<std::string> args = SplitCommandLine(text);

    // Quoting gives the text back as one argument, also behind other arguments.
    FUZZ_CHECK(SplitCommandLine(Quoted(text)) == std::vector<std::string>{std::string(text)});
    const std::vector<std::string> behind = SplitCommandLine("x " + Quoted(text) + "\ty");
    FUZZ_CHECK(behind == (std::vector<std::string>{"x", std::string(text), "y"}));

    // The arguments of any line, each quoted again, make a line that splits into the same ones.
    std::string requoted;
    for (const std::string& arg : args) {
        requoted += Quoted(arg);
        requoted += ' ';
    }
    FUZZ_CHECK(SplitCommandLine(requoted) == args);

    // The probe's line names the path as one argument, with or without the tolerant prefix.
    for (const bool directShow : {false, true}) {
        const std::vector<std::string> probe = SplitCommandLine(ProbeCommandLine(text, directShow));
        std::string input = directShow ? std::string(kDirectShowPrefix) : std::string();
        input += text;
        FUZZ_CHECK(probe == (std::vector<std::string>{std::string(kEncoderFileName), "-@", "-y",
                                                      "-i", input}));
    }
    return 0;
}
