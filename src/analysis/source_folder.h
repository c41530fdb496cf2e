// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files beneath a folder that the user adds as a whole: a music library (Artist/Album/…) or
// a camera's tree of clips.
//
// Names are taken as the file system holds them (bytes, no character set assumed), and the
// order never depends on the locale.

#include <string>
#include <vector>

struct FolderSource {
    std::string path;      // folder + "/" + subfolder + "/" + name
    std::string subfolder; // where it lies under the added folder, "" directly inside it
};

struct FolderListing {
    std::vector<FolderSource> files;
    // Folders that could not be opened (no permission, gone while listed); their files are
    // missing from the listing. The added folder itself counts when it cannot be opened.
    int unreadableFolders = 0;
};

// Every file beneath `folder` whose name the open dialog lists, in path order: within a folder
// by the bytes of the names, a sub-folder's files in the place of its name, so that a folder's
// files stay together. Hidden files and folders (names beginning with ".") are left out, as the
// open dialog leaves them out. A symbolic link to a file counts as that file; a link to a
// folder is not followed, which rules out loops. A trailing "/" on `folder` is ignored.
FolderListing ListSourceFolder(const std::string& folder);
