// SPDX-License-Identifier: GPL-3.0-or-later
// Kestrel Ravelcast: start-up. Creates the windows in their order and runs the message loop.

#include "app/main_window.h"
#include "app/ravelcast_app.h"
#include "desktop/session_desktop.h"
#include "power/logind_power_off.h"
#include "power/shutdown_countdown.h"
#include "support/folders.h"
#include "support/program_icon.h"
#include "support/translations.h"
#include "support/window_font.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The application's name only, not a display name: Qt would append a display name to every
    // window caption, and the captions must read exactly as they are set.
    QApplication::setApplicationName(QStringLiteral("Kestrel Video Converter"));
    QApplication::setFont(DesignFont());
    ApplyProgramIcon();

    // Installed, the program is started through a link in bin/; its encoder, help page and
    // translations lie beside the real file.
    const std::string appDir = ProgramFolder();
    // Before the first window, whose texts are looked up as it is built.
    InstallTranslations(application, appDir);

    LogindPowerOff powerOff(QDBusConnection::systemBus());
    FreedesktopNotifier notifier(QDBusConnection::sessionBus());
    LauncherEntryProgress taskbar(QDBusConnection::sessionBus());
    RavelcastApp app(appDir, &powerOff, &ShutdownCountdown::EndProgram, {&notifier, &taskbar});
    app.Form1().show();
    // Asked over the shown window, once start-up is complete.
    QTimer::singleShot(0, &app.Form1(), [&app] { app.OfferLeftoverBatch(); });
    return QApplication::exec();
}
