// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_location.h"

#include "support/folders.h"

std::string SettingsFolder() {
    return LocalAppDataFolder() + "/Kestrel/Ravelcast/";
}

// SettingsFolder() already ends in "/", so the file name is appended directly.
std::string SettingsFile() {
    return SettingsFolder() + "ravelcast.ini";
}
