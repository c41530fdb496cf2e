// SPDX-License-Identifier: GPL-3.0-or-later
#include "command/output_naming.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// Only the part after the last slash is searched for a dot, so "/in/v1.0/clip" gives "clip" and
// "/in/a.b.wav" gives "a.b"; only the last extension is dropped.
std::string OutputBaseName(std::string_view path) {
    const size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    return std::string(name);
}

// The error_code overload keeps a failed lookup from throwing, and both a failure and a missing
// entry answer false.
bool OutputNameTaken(const std::string& path) {
    std::error_code error;
    // symlink_status: a link that points nowhere still occupies the name. An entry that
    // cannot be examined counts as free; the encoder reports what it cannot write.
    const fs::file_status status = fs::symlink_status(fs::path(path), error);
    return !error && fs::exists(status);
}

// This tries base-1, base-2 and so on with no upper bound, stopping at the first name that is
// absent on disk and unclaimed. For base "song" and extension ".mp3" in "/out", the first
// candidate is "/out/song-1.mp3".
std::string UniqueOutputName(std::string_view outputFolder, std::string_view base,
                             std::string_view extension, const OutputNameClaimed& claimed) {
    const std::string prefix = std::string(outputFolder) + "/" + std::string(base) + "-";
    for (unsigned long long n = 1;; ++n) {
        std::string stem = prefix + std::to_string(n);
        const std::string path = stem + std::string(extension);
        if (!OutputNameTaken(path) && !(claimed && claimed(path))) {
            return stem;
        }
    }
}

// This walks the path one slash-separated part at a time. "a/b" passes, "a//b" and "a/" fail on
// their empty part, and "../x" fails on its ".." part.
bool IsPlainSubfolder(std::string_view subfolder) {
    if (subfolder.empty() || subfolder.front() == '/') {
        return false;
    }
    for (;;) {
        const size_t slash = subfolder.find('/');
        const std::string_view part = subfolder.substr(0, slash);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        subfolder.remove_prefix(slash + 1);
    }
}

std::string OutputFolderFor(std::string_view outputFolder, std::string_view subfolder,
                            bool keepFolderTree) {
    if (!keepFolderTree || !IsPlainSubfolder(subfolder)) {
        return std::string(outputFolder);
    }
    return std::string(outputFolder) + "/" + std::string(subfolder);
}

// Each level is made in turn because create_directory makes only the last part. An already
// existing folder is not an error, and the is_directory check confirms the name really holds a
// folder. For "A/B" under "/out" this makes "/out/A", then "/out/A/B".
bool MakeOutputSubfolders(std::string_view outputFolder, std::string_view subfolder) {
    if (!IsPlainSubfolder(subfolder)) {
        return false;
    }
    std::string folder(outputFolder);
    for (;;) {
        const size_t slash = subfolder.find('/');
        folder += "/";
        folder += subfolder.substr(0, slash);
        std::error_code error;
        fs::create_directory(fs::path(folder), error);
        if (error || !fs::is_directory(fs::path(folder), error)) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        subfolder.remove_prefix(slash + 1);
    }
}

namespace {
// Equal strings settle it at once. Otherwise fs::equivalent compares the files themselves, and any
// error it reports makes the answer false.
bool IsSameFile(const std::string& outputPath, std::string_view sourcePath) {
    if (outputPath == sourcePath) {
        return true;
    }
    std::error_code error;
    return fs::equivalent(fs::path(outputPath), fs::path(std::string(sourcePath)), error) && !error;
}
} // namespace

// Example: with folder "/out", source "/in/song.wav" and extension "mp3", the wanted name is
// "/out/song.mp3". If that exists and overwriting is off, the result is "/out/song-1.mp3".
std::string ChooseOutputFilePath(std::string_view outputFolder, std::string_view sourcePath,
                                 std::string_view outputExtension, bool overwriteExisting,
                                 const OutputNameClaimed& claimed) {
    const std::string base = OutputBaseName(sourcePath);
    const std::string extension = "." + std::string(outputExtension);
    std::string stem = std::string(outputFolder) + "/" + base;
    const std::string wanted = stem + extension;
    // Overwriting the source would destroy it before the encoder has read it, so the source
    // is never replaced, whatever the overwrite option says.
    const bool taken = OutputNameTaken(wanted) || (claimed && claimed(wanted));
    // The same-file test matters only with overwriting on, since with it off any taken name is
    // renamed anyway.
    if (taken && (!overwriteExisting || IsSameFile(wanted, sourcePath))) {
        stem = UniqueOutputName(outputFolder, base, extension, claimed);
    }
    return stem + extension;
}
