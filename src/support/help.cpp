// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/help.h"

#include <QDesktopServices>
#include <QString>

namespace {
// Built on first call, and empty until a test installs an opener.
std::function<void(const QUrl&)>& UrlOpener() {
    static std::function<void(const QUrl&)> opener;
    return opener;
}
} // namespace

void OpenExternalUrl(const QUrl& url) {
    // While an opener is installed the desktop is never asked; setting an empty function brings
    // the desktop back.
    if (UrlOpener()) {
        UrlOpener()(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

void SetExternalUrlOpener(std::function<void(const QUrl&)> opener) {
    UrlOpener() = std::move(opener);
}

void ShowHelpContents(const std::string& appDir) {
    // appDir must already end in "/", as ProgramFolder gives it, since the name is appended
    // directly.
    OpenExternalUrl(QUrl::fromLocalFile(QString::fromStdString(appDir + kHelpFileName)));
}

void VisitKestrelWebsite() {
    OpenExternalUrl(QUrl(QString::fromLatin1(kKestrelWebsite)));
}
