// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The confined converter may not create, rename or remove files: a hostile source could
// otherwise plant or delete files in the output folder. The little file-system work the
// output needs is done by a small program started before the converter confines itself, the
// output keeper. It knows two names, fixed when it starts (the file being written and the
// output's name), and answers three requests over a socket: create the file being written
// and hand over a descriptor for it; put it in place under the output's name (a rename, then
// the folder flushed); remove it. It is confined too, to its three requests in the output's
// folder.
//
// The keeper ends with the converter (the kernel ends it when the converter ends). Without a
// request it changes nothing, so a conversion that is killed leaves its partial file as it
// always has.

#include <string>
#include <string_view>

// The keeper's program file, beside the encoder's.
inline constexpr std::string_view kOutputKeeperFileName = "ravelcast-output-keeper";

// Requests are single letters; every answer is the request's capital and a status byte
// (0 for done), with the descriptor attached to a successful create. Packets keep the two
// bytes together and a request from a signal handler cannot split another.
inline constexpr char kKeeperCreate = 'c';
inline constexpr char kKeeperPutInPlace = 'p';
inline constexpr char kKeeperRemove = 'r';

constexpr char KeeperAnswerTo(char request) {
    return static_cast<char>(request - 'a' + 'A');
}

// The folder of a path: "." for a bare name, "/" for a file at the root.
inline std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}
