// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoder/file_size.h"

#include <cerrno>
#include <charconv>
#include <sys/stat.h>

void FileSizeText(const std::string& path, std::string& text) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Besides ENOENT, ENOTDIR also means nothing exists at the path, since the path runs
        // through a file as if it were a folder.
        if (errno != ENOENT && errno != ENOTDIR) {
            text = "nil";
        }
        return;
    }
    const long long size = S_ISREG(info.st_mode) ? static_cast<long long>(info.st_size) : 0;
    // Twenty-four bytes hold any long long in decimal (19 digits and a sign), so to_chars always
    // has room.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, size);
    text.assign(digits, end);
}
