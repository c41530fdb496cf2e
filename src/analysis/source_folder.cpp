// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/source_folder.h"

#include "analysis/open_dialog_filter.h"

#include <algorithm>
#include <dirent.h>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <utility>

namespace {

// Lists, depth first, the files under a folder whose names the open dialog's patterns accept.
// ReadFolder reads one folder with lstat, keeps sub-folders and matching regular files or links to
// them, and sorts them by name bytes. FolderWalk recurses into each sub-folder at its place in
// that order. It carries the sub-folder path relative to the start and records each folder's
// device and inode. ListSourceFolder strips trailing slashes and passes the root as an empty
// string, which ReadFolder and Walk turn back into "/".
struct FolderEntry {
    std::string name;
    bool isFolder = false;
};

// The entries of one folder worth looking at, sorted by name; nothing when it cannot be opened.
bool ReadFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.empty() || name.front() == '.') {
            continue; // ".", ".." and hidden names
        }
        // For the root the folder is empty, so the path is "/name" and not "//name".
        const std::string path = folder + "/" + std::string(name);
        struct stat info {};
        // lstat: a link to a folder is seen as a link and never entered.
        if (::lstat(path.c_str(), &info) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            entries.push_back({std::string(name), true});
        } else if (S_ISREG(info.st_mode) ||
                   (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) == 0 &&
                    S_ISREG(info.st_mode))) {
            // Only a symbolic link is followed, by stat. A link to a regular file is kept; a
            // dangling link or a link to a folder is dropped.
            if (OpenDialogListsFile(name)) {
                entries.push_back({std::string(name), false});
            }
        }
    }
    ::closedir(dir);
    // Comparing std::string compares bytes, so the order does not depend on the locale.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return true;
}

class FolderWalk {
public:
    explicit FolderWalk(FolderListing& listing) : m_listing(listing) {}

    void Walk(const std::string& folder, const std::string& subfolder) {
        // If stat fails the folder is still read, just not recorded in m_seen; only a successful
        // stat can mark it as already listed.
        struct stat info {};
        // A folder reached twice (a bind mount of its own parent) is listed once.
        if (::stat(folder.empty() ? "/" : folder.c_str(), &info) == 0 &&
            !m_seen.insert({info.st_dev, info.st_ino}).second) {
            return;
        }
        std::vector<FolderEntry> entries;
        if (!ReadFolder(folder, entries)) {
            ++m_listing.unreadableFolders;
            return;
        }
        for (FolderEntry& entry : entries) {
            const std::string path = folder + "/" + entry.name;
            if (entry.isFolder) {
                Walk(path, subfolder.empty() ? entry.name : subfolder + "/" + entry.name);
            } else {
                m_listing.files.push_back({path, subfolder});
            }
        }
    }

private:
    FolderListing& m_listing;
    std::set<std::pair<dev_t, ino_t>> m_seen;
};

} // namespace

FolderListing ListSourceFolder(const std::string& folder) {
    std::string top = folder;
    while (top.size() > 1 && top.back() == '/') {
        top.pop_back();
    }
    FolderListing listing;
    // The root becomes "", so its children's paths are built as "/" + name.
    FolderWalk(listing).Walk(top == "/" ? std::string() : top, std::string());
    return listing;
}
