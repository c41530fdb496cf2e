// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/conversion_engine.h"

#include "base/conversion_state.h"
#include "command/text_rules.h"
#include "engine/conversion_job.h"
#include "engine/job_loop.h"
#include "support/dialog_seam.h"
#include "support/startup_values.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>

#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace {

bool FolderExists(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

ConversionEngine::ConversionEngine(EngineControls controls, QObject* parent)
    : QObject(parent), m_window(std::move(controls)) {}

ConversionEngine::~ConversionEngine() {
    if (m_worker.Running()) {
        AbortRun();
        // The worker waits on this thread for every window it touches, so this thread keeps
        // serving it until the loop has returned.
        while (m_worker.Running()) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        QCoreApplication::sendPostedEvents();
    }
    m_worker.JoinFinished();
}

void ConversionEngine::AttachOptionCheckBoxes(QCheckBox* overwrite, QCheckBox* shutDown,
                                              QCheckBox* keepFolderTree) {
    m_window.AttachOptionCheckBoxes(overwrite, shutDown, keepFolderTree);
}

void ConversionEngine::AttachFilesAtOnce(std::function<int()> filesAtOnce) {
    m_window.AttachFilesAtOnce(std::move(filesAtOnce));
}

void ConversionEngine::AbortRun() {
    // StopRequested is up before any job is aborted, so no job, which wakes up when its
    // encoder's output closes, can go on to a retry, and the run starts no further row. A job
    // that starts in between clears its abort flag and then looks at StopRequested, and must
    // find it.
    m_window.Controls().State->StopRequested = true;
    for (const auto& job : m_slots.RunningJobs()) {
        job->Abort();
    }
}

void ConversionEngine::ConvertNowButtonClick() {
    const EngineControls& c = m_window.Controls();
    // Not while files are being analysed, and not during the power-off countdown: a power-off
    // in the middle of a conversion would cut the file in hand.
    if (c.Values->AnalysisDialogShown || c.State->ShutdownPending.load()) {
        return;
    }
    const QString folder = c.Edit1->text();
    if (TrimAscii(folder.toStdString()).empty()) {
        DialogSeam::InformWithIcon(
            c.MessageParent, QCoreApplication::translate(kMessagesContext, kChooseFolderText));
        if (c.BrowseForFolder) {
            c.BrowseForFolder();
        }
        return;
    }
    // The folder as it stands: a Linux folder name may end in a blank, and the job writes
    // into exactly this folder.
    if (!FolderExists(folder)) {
        // The folder goes in after the lookup, so that no "%1" in its name is taken as a
        // place for text.
        const QString text = QCoreApplication::translate(
            "Messages", "The output folder \"%1\"\n\rdoes not exist or has been deleted!"
                        "\n\rPlease choose a new output folder.");
        DialogSeam::InformWithIcon(c.MessageParent, text.arg(folder));
        if (c.BrowseForFolder) {
            c.BrowseForFolder();
        }
        return;
    }
    // Does nothing while a run is under way, so a second press starts nothing.
    m_worker.Start([this] { JobLoop(m_window, *m_window.Controls().State, m_slots); });
}

void ConversionEngine::StopConvertButtonClick() {
    const EngineControls& c = m_window.Controls();
    ConversionState& state = *c.State;
    if (!state.Converting.load()) {
        return;
    }
    if (DialogSeam::Confirm(c.MessageParent,
                            QCoreApplication::translate(kMessagesContext, kStopQuestionText),
                            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
        return;
    }
    // The run may have ended while the question was open. Then there is nothing to stop, and
    // flags raised now would outlive the run and the encoders ended would be someone else's.
    // The job loop lowers Converting on this thread, so it cannot end between this look and
    // the flags below.
    if (!state.Converting.load()) {
        return;
    }
    AbortRun();
    m_window.ShowRunStopped();
}
