// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file as the program reads and rewrites it: any file content must load, keep
// every byte it was not asked to change, and hand back what was written into it. The file's
// bytes go straight to the document, as reading the file does once it is in memory.

#include "fuzz_support.h"
#include "settings/profile_document.h"
#include "settings/stored_settings.h"

#include <string>

namespace {

bool Same(const StoredSettings& a, const StoredSettings& b) {
    return a.outputDir == b.outputDir && a.overwriteExistingFile == b.overwriteExistingFile &&
           a.shutDown == b.shutDown && a.outputFormat == b.outputFormat &&
           a.letterBox == b.letterBox && a.comboDropItem == b.comboDropItem &&
           a.filesAtOnce == b.filesAtOnce;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = FuzzText(data, size);
    // Any bytes at all also as a number in the file.
    (void)ParseWholeNumber(text);

    ProfileDocument document(text);
    FUZZ_CHECK(document.Text() == text);
    const StoredSettings loaded = ReadStoredSettings(document);
    (void)SelectorIndexOrDefault(loaded.outputFormat, 40, StoredSettings().outputFormat);

    // Saving what was loaded changes no value; saving other values gives those back, whatever
    // else the file holds, and again after the text is read anew.
    if (loaded.outputDir.find_first_of("\r\n") == std::string::npos) {
        FUZZ_CHECK(WriteStoredSettings(document, loaded));
        FUZZ_CHECK(Same(ReadStoredSettings(document), loaded));
    }
    StoredSettings changed;
    changed.outputDir = " \"/home/user/Videos/out\" ";
    changed.overwriteExistingFile = !loaded.overwriteExistingFile;
    changed.shutDown = !loaded.shutDown;
    changed.outputFormat = loaded.outputFormat == -7 ? 12 : -7;
    changed.letterBox = loaded.letterBox == 0 ? 1 : 0;
    changed.comboDropItem = loaded.comboDropItem == INT32_MIN ? INT32_MAX : INT32_MIN;
    changed.filesAtOnce = loaded.filesAtOnce == 2 ? 3 : 2;
    FUZZ_CHECK(WriteStoredSettings(document, changed));
    FUZZ_CHECK(Same(ReadStoredSettings(document), changed));
    FUZZ_CHECK(Same(ReadStoredSettings(ProfileDocument(document.Text())), changed));
    return 0;
}
