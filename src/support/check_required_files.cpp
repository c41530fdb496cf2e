// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/check_required_files.h"

#include "base/ui_thread.h"
#include "support/dialog_seam.h"

#include <QCoreApplication>

bool CheckRequiredFiles(const std::string& appDir, QWidget* parent,
                        const std::function<void()>& enableCombos,
                        const LibraryLookup& libraryFound) {
    // Only whether a file is missing matters here; which file was found first is not shown to the
    // user.
    const bool missing = FirstMissingRequiredFile(appDir, libraryFound).has_value();
    if (missing) {
        RunOnUiThread([parent] {
            DialogSeam::Inform(
                parent, QCoreApplication::translate(kMessagesContext, kRequiredFileMissingText));
        });
    }
    if (enableCombos) {
        // Runs in both outcomes; it is skipped only when the caller passed no callback.
        RunOnUiThread(enableCombos);
    }
    return missing;
}
