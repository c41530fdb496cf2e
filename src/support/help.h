// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help page, the maker's web site and the licence, all opened in the desktop's own
// viewer. Tests install an opener so that no browser starts.

#include <QUrl>

#include <functional>
#include <string>

inline constexpr char kHelpFileName[] = "help.html";
inline constexpr char kKestrelWebsite[] = "https://kestrel.example/ravelcast";
inline constexpr char kKestrelSupport[] = "https://kestrel.example/ravelcast/support";
inline constexpr char kLicenceUrl[] = "https://www.gnu.org/licenses/gpl-3.0.html";

// Hands the address to the desktop; the outcome is not examined.
void OpenExternalUrl(const QUrl& url);

// Test hook: while set, addresses go here instead of to the desktop.
void SetExternalUrlOpener(std::function<void(const QUrl&)> opener);

// Opens appDir + "help.html". A missing page is for the viewer to report.
void ShowHelpContents(const std::string& appDir);

void VisitKestrelWebsite();
