// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's windows to PNG files without a display (run with
// QT_QPA_PLATFORM=offscreen), so the layout can be checked anywhere: scripts/screenshots.
//
//   ravelcast-screenshots <output folder> <AppDir> [language]
//
// Without a language the windows are in English, whatever the desktop's language is; with one
// ("de", "pt_BR", ...) they are in that language, Qt's own buttons included.

#include "analysis/analyzing_splash.h"
#include "app/main_window.h"
#include "app/ravelcast_app.h"
#include "base/translatable.h"
#include "engine/conversion_engine.h"
#include "jobs/job_list.h"
#include "power/countdown_dialog.h"
#include "power/power_off_request.h"
#include "settings/options_dialog.h"
#include "support/about_dialog.h"
#include "support/translations.h"
#include "support/window_font.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool Save(QWidget* widget, const QDir& folder, const QString& name) {
    QApplication::processEvents();
    const QString path = folder.filePath(name);
    if (!widget->grab().save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The pictures never end in a power-off.
class NoPowerOff : public PowerOffRequest {
public:
    bool ShutDownPC() override { return false; }
};

void PickFormat(TForm1& form, const QString& entry) {
    const int index = form.ComboOutputFormat->findText(entry);
    form.ComboOutputFormat->setCurrentIndex(index);
    emit form.ComboOutputFormat->activated(index);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrel Video Converter"));
    QApplication::setFont(DesignFont());
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s <output folder> <AppDir> [language]\n", argv[0]);
        return 2;
    }
    if (argc == 4 &&
        InstallTranslations(application, argv[2], QLocale(QString::fromLocal8Bit(argv[3])))
            .isEmpty()) {
        std::fprintf(stderr, "no translation for %s in %s\n", argv[3],
                     qPrintable(TranslationsFolder(argv[2])));
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    // A settings folder of its own, so the pictures show the start-up state and the user's
    // settings are neither read nor written.
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());

    NoPowerOff noPowerOff;
    RavelcastApp app(argv[2], &noPowerOff, [] {});
    TForm1& form = app.Form1();
    form.show();

    form.Edit1->setText(QStringLiteral("/home/user/Videos/Converted"));
    form.AddJobRow(QStringLiteral("/home/user/Videos/holiday at the lake.avi"),
                   QStringLiteral("640 x 480"), QStringLiteral("30"), QStringLiteral("00:03:12"));
    form.AddJobRow(QStringLiteral("/home/user/Videos/concert.mpg"), QStringLiteral("720 x 576"),
                   QStringLiteral("25"), QStringLiteral("01:12:40"));
    form.AddJobRow(QStringLiteral("/home/user/Music/interview.mp3"), QStringLiteral("0 x 0"),
                   QStringLiteral("0"), QStringLiteral("00:45:03"));
    SetJobCellText(form.ListView1, 0, kJobProgress, QStringLiteral("Done"));
    SetJobCellText(form.ListView1, 0, kJobFrames, QStringLiteral("5760"));
    SetJobCellText(form.ListView1, 1, kJobProgress, QStringLiteral("42%"));
    SetJobCellText(form.ListView1, 1, kJobFrames, QStringLiteral("45812"));
    form.AddJobRow(QStringLiteral("/home/user/Videos/broken.wmv"), QStringLiteral("Unknown"),
                   QString(), QString());
    SetJobCellText(form.ListView1, 3, kJobProgress, QStringLiteral("Failed"));
    form.ListView1->selectRow(1);

    bool ok = Save(&form, folder, QStringLiteral("main-window.png"));

    PickFormat(form, QStringLiteral("3GP - 3rd Generation Partnership Project (*.3gp)"));
    ok = Save(&form, folder, QStringLiteral("main-window-3gp.png")) && ok;
    PickFormat(form, QStringLiteral("WAV - Waveform Audio (*.wav)"));
    ok = Save(&form, folder, QStringLiteral("main-window-wav.png")) && ok;
    PickFormat(form, QStringLiteral("MOV - QuickTime Video (*.mov)"));
    form.DisableCombos();
    // A run as it shows in the status bar: the output size and the time the batch still needs.
    form.StatusBar1Panels[1]->setText(
        QCoreApplication::translate("EngineWindow", "Output File Size : %1 KB").arg(98304));
    form.StatusBar1Panels[2]->setText(QStringLiteral("1:08:25"));
    ok = Save(&form, folder, QStringLiteral("main-window-busy.png")) && ok;
    form.StatusBar1Panels[1]->clear();
    form.StatusBar1Panels[2]->clear();
    form.EnableCombos();

    form.PopupListView1->popup(form.mapToGlobal(QPoint(200, 200)));
    ok = Save(form.PopupListView1, folder, QStringLiteral("job-list-menu.png")) && ok;
    form.PopupListView1->hide();

    app.FormAbout().show();
    ok = Save(&app.FormAbout(), folder, QStringLiteral("about-box.png")) && ok;
    app.FormAbout().hide();

    app.Form4().show();
    ok = Save(&app.Form4(), folder, QStringLiteral("options-dialog.png")) && ok;
    app.Form4().hide();

    app.Form3().Label2()->setText(QStringLiteral("12"));
    app.Form3().show();
    ok = Save(&app.Form3(), folder, QStringLiteral("countdown-dialog.png")) && ok;
    app.Form3().hide();

    // A message as the run shows it, with the buttons of the desktop's language.
    QMessageBox question(QMessageBox::Question,
                         QCoreApplication::translate("DialogSeam", "Confirm"),
                         QCoreApplication::translate(kMessagesContext, kStopQuestionText),
                         QMessageBox::Ok | QMessageBox::Cancel, &form);
    question.show();
    ok = Save(&question, folder, QStringLiteral("message.png")) && ok;
    question.hide();

    TFormAnalyzingSplash& splash = app.FormAnalyzingSplash();
    splash.Panel1->setText(QStringLiteral("holiday at the lake.avi"));
    splash.show();
    ok = Save(&splash, folder, QStringLiteral("analysis-dialog.png")) && ok;
    splash.hide();
    return ok ? 0 : 1;
}
