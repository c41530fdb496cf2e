// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/stored_settings.h"

namespace {
// Section names shared by reading and writing, so both sides address the same places in the file.
constexpr std::string_view kGeneral = "General";
constexpr std::string_view kCheckBoxes = "CheckBoxes";
constexpr std::string_view kCombo = "Combo";
constexpr std::string_view kBatch = "Batch";
} // namespace

// Every field falls back to the matching field of a default-constructed StoredSettings, so the
// struct's initialisers are the one source of defaults.
StoredSettings ReadStoredSettings(const ProfileDocument& file) {
    const StoredSettings defaults;
    StoredSettings values;
    values.outputDir = file.ReadString(kGeneral, "OutputDir", defaults.outputDir);
    values.overwriteExistingFile =
        file.ReadBool(kCheckBoxes, "OverwriteExistingFile", defaults.overwriteExistingFile);
    values.shutDown = file.ReadBool(kCheckBoxes, "ShutDown", defaults.shutDown);
    values.comboDropItem = file.ReadInteger(kCombo, "ComboDropItem", defaults.comboDropItem);
    values.outputFormat = file.ReadInteger(kCombo, "OutputFormat", defaults.outputFormat);
    values.letterBox = file.ReadInteger(kCombo, "LetterBox", defaults.letterBox);
    values.filesAtOnce = file.ReadInteger(kBatch, "FilesAtOnce", defaults.filesAtOnce);
    values.keepFolderTree = file.ReadBool(kBatch, "KeepFolderTree", defaults.keepFolderTree);
    return values;
}

bool WriteStoredSettings(ProfileDocument& file, const StoredSettings& values) {
    // OutputDir goes first so that, when it is refused, the document is still unchanged;
    // SaveSettings then skips writing the file at all.
    if (!file.WriteString(kGeneral, "OutputDir", values.outputDir)) {
        return false;
    }
    file.WriteBool(kCheckBoxes, "OverwriteExistingFile", values.overwriteExistingFile);
    file.WriteBool(kCheckBoxes, "ShutDown", values.shutDown);
    file.WriteInteger(kCombo, "OutputFormat", values.outputFormat);
    file.WriteInteger(kCombo, "LetterBox", values.letterBox);
    file.WriteInteger(kCombo, "ComboDropItem", values.comboDropItem);
    file.WriteInteger(kBatch, "FilesAtOnce", values.filesAtOnce);
    // Written once the option has been used: a file from a program that never turned it on
    // stays exactly as the program always wrote it.
    if (values.keepFolderTree || file.ReadString(kBatch, "KeepFolderTree")) {
        // Once the key is in the file it is rewritten on every save, so turning the option off
        // stores false rather than leaving an earlier true behind.
        file.WriteBool(kBatch, "KeepFolderTree", values.keepFolderTree);
    }
    return true;
}

// Example with 3 items: a stored 2 is kept, while -1 or 3 returns defaultIndex as given.
int32_t SelectorIndexOrDefault(int32_t storedIndex, int32_t itemCount, int32_t defaultIndex) {
    return (storedIndex >= 0 && storedIndex < itemCount) ? storedIndex : defaultIndex;
}
