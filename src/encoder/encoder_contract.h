// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names every part of the program uses for the encoder. The file name stays the same on
// Linux: it appears in command lines, in ending encoders by name and in the required-files
// check, and one name has to serve all three.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::string_view kEncoderFileName = "zorir3e.exe";

// Put in front of the input path (D, S, a colon and two backslashes): the encoder then reads
// the file by its second, tolerant route.
inline constexpr std::string_view kDirectShowPrefix = "DS:\\\\";

// Where the encoder writes while a file is already at its output path (overwriting): a hidden
// name in the same folder, put in place of the old file by a rename only once the new one is
// complete. The program looks there for what a run wrote, and removes what a killed run left.
inline std::string PendingOutputPath(std::string_view outputPath) {
    const std::size_t slash = outputPath.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::string path(outputPath.substr(0, nameStart));
    path += '.';
    path += outputPath.substr(nameStart);
    path += ".part";
    return path;
}

// The environment variable through which the program tells the encoder its own process id, so
// that the encoder can end with the program (see the encoder's start).
inline constexpr const char* kParentProcessVariable = "RAVELCAST_PARENT_PID";
