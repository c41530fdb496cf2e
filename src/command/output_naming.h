// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Naming the output file: the source's name without its extension, in the output folder, with
// the profile's extension. An existing file is replaced only when the user allowed it, and
// never when it is the source itself.
//
// Paths use "/" and are taken exactly as given: a Linux file name may begin or end with a
// blank, and a backslash or colon is an ordinary character in it.

#include <functional>
#include <string>
#include <string_view>

// Whether a job that is still converting has already chosen this output path. Such a name
// counts as taken, as its file would if the job had finished first. May be empty.
using OutputNameClaimed = std::function<bool(const std::string& path)>;

// The file name part (after the last "/") without its extension, the extension being
// everything from the last "." on. A name without "." is returned whole.
std::string OutputBaseName(std::string_view path);

// outputFolder + "/" + base + "-" + N, without the extension, for the smallest N from 1 up
// whose file (with `extension`, dot included) does not exist yet and is not claimed.
std::string UniqueOutputName(std::string_view outputFolder, std::string_view base,
                             std::string_view extension, const OutputNameClaimed& claimed = {});

// The full path the job writes: outputFolder + "/" + base + "." + outputExtension, or the
// numbered free name when that file exists and either overwriting is off or it is the source
// file itself (the same path, or the same file reached through another path). A name claimed
// by a running job counts as an existing file; with overwriting on it is still returned, and
// the caller waits for that job before it lets its own encoder replace the file.
std::string ChooseOutputFilePath(std::string_view outputFolder, std::string_view sourcePath,
                                 std::string_view outputExtension, bool overwriteExisting,
                                 const OutputNameClaimed& claimed = {});

// Whether `subfolder` is a relative path of plain names only ("Artist/Album"): not absolute, no
// empty part, no "." or "..". Only such a path may place an output below the output folder, so
// that no stored or crafted text can reach beyond it.
bool IsPlainSubfolder(std::string_view subfolder);

// The folder a job's output goes to: the output folder, or, with the folder tree kept and a
// plain sub-folder, that sub-folder under it.
std::string OutputFolderFor(std::string_view outputFolder, std::string_view subfolder,
                            bool keepFolderTree);

// Creates the missing folders of `subfolder` under `outputFolder`, one level after the other
// (never the output folder itself). False when one cannot be made; the encoder then reports
// that it cannot write its output.
bool MakeOutputSubfolders(std::string_view outputFolder, std::string_view subfolder);

// True when a directory entry of that name exists; a dangling symbolic link counts, so that
// nothing is ever written through it.
bool OutputNameTaken(const std::string& path);
