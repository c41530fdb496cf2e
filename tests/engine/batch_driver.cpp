// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program, offscreen, as a process of its own that a test can kill: it offers a
// batch left over from before, answering the question as told, adds the given rows, converts
// and prints what it saw. Built for the tests only.
//
//   batch_driver yes|no OUTPUT_FOLDER [--convert] [SOURCE ...]
//
// Prints one line per message box ("message<TAB>caption<TAB>icon<TAB>text"), and the rows
// ("row<TAB>checked<TAB>progress<TAB>source") after "restored" once the offer is settled and
// the given rows are added, and after "ended" when the run is over.

#include "app/main_window.h"
#include "app/ravelcast_app.h"
#include "engine/conversion_engine.h"
#include "jobs/job_list.h"
#include "power/power_off_request.h"
#include "settings/options_dialog.h"
#include "support/dialog_seam.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class NoPowerOff : public PowerOffRequest {
public:
    bool ShutDownPC() override { return false; }
};

void PrintRows(QTableWidget* list) {
    for (int row = 0; row < list->rowCount(); ++row) {
        std::printf("row\t%d\t%s\t%s\n", IsJobChecked(list, row) ? 1 : 0,
                    JobCellText(list, row, kJobProgress).toUtf8().constData(),
                    JobCellText(list, row, kJobFileName).toUtf8().constData());
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrel Video Converter"));
    if (argc < 3) {
        return 2;
    }
    const bool restore = std::string(argv[1]) == "yes";
    const QString outputFolder = QString::fromLocal8Bit(argv[2]);
    bool convert = false;
    std::vector<std::string> sources;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--convert") {
            convert = true;
        } else {
            sources.emplace_back(argv[i]);
        }
    }

    DialogSeam::SetMessageAnswerer([restore](const MessageRequest& request) {
        std::printf("message\t%s\t%d\t%s\n", request.caption.toUtf8().constData(),
                    static_cast<int>(request.icon), request.text.toUtf8().constData());
        std::fflush(stdout);
        if (request.buttons.testFlag(QMessageBox::Yes)) {
            return restore ? QMessageBox::Yes : QMessageBox::No;
        }
        return QMessageBox::Ok;
    });
    NoPowerOff powerOff;
    RavelcastApp app(RC_APPDIR, &powerOff, [] {});
    TForm1& form = app.Form1();
    form.show();
    app.Form4().CheckBoxShutDown->setChecked(false);
    app.Form4().CheckBoxOverWrite->setChecked(false);
    // One file at a time: the batch is cut off in a known row.
    app.Form4().SpinFilesAtOnce->setValue(1);

    QTimer::singleShot(0, &form, [&] {
        app.OfferLeftoverBatch();
        if (form.Edit1->text().isEmpty()) {
            form.Edit1->setText(outputFolder);
        }
        std::printf("restored\n");
        PrintRows(form.ListView1);
        if (!sources.empty()) {
            form.ComboOutputFormat->setCurrentIndex(
                form.ComboOutputFormat->findText(QStringLiteral("iPod (*.mp4)")));
            form.ComboOutputFormatChange();
            form.Edit1->setText(outputFolder);
            for (const std::string& source : sources) {
                form.AddJobRow(QFile::decodeName(QByteArray::fromStdString(source)),
                               QStringLiteral("160 x 120"), QStringLiteral("25"),
                               QStringLiteral("00:00:02"));
            }
        }
        if (!convert) {
            QCoreApplication::exit(0);
            return;
        }
        form.ConvertNowButton->click();
        auto* watch = new QTimer(&form);
        QObject::connect(watch, &QTimer::timeout, [&app, &form, watch] {
            if (!app.Engine().RunActive()) {
                watch->stop();
                std::printf("ended\n");
                PrintRows(form.ListView1);
                QCoreApplication::exit(0);
            }
        });
        watch->start(20);
    });
    return QApplication::exec();
}
