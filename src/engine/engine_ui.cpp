// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/engine_ui.h"

#include "engine/batch_state_keeper.h"

#include "base/ui_thread.h"
#include "desktop/run_desktop_feedback.h"
#include "engine/batch_meter.h"
#include "engine/conversion_job.h"
#include "engine/watchdog_rule.h"
#include "jobs/job_list.h"
#include "support/dialog_seam.h"
#include "support/startup_values.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace {

// QString::toStdString gives UTF-8, so display text leaves the widgets as UTF-8 bytes.
std::string Utf8(const QString& text) {
    return text.toStdString();
}

// The reverse of Utf8: the bytes are read as UTF-8, so strings the engine hands back for display
// must be UTF-8.
QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Paths go to the file system in its own encoding, not as display text.
std::string PathBytes(const QString& path) {
    // encodeName gives the bytes the file system expects for this name, which need not match its
    // UTF-8 form.
    return QFile::encodeName(path).toStdString();
}

// A combo left null in EngineControls reads as an empty choice instead of failing, so optional
// combos may stay unset.
std::string SelectedText(const QComboBox* combo) {
    return combo != nullptr ? Utf8(combo->currentText()) : std::string();
}

// -1 for a missing combo is also what QComboBox reports when nothing is selected, so readers see
// one "no choice" value.
int SelectedIndex(const QComboBox* combo) {
    return combo != nullptr ? combo->currentIndex() : -1;
}

} // namespace

// m_meter is built from pointers inside m_controls, so m_controls must be declared before m_meter:
// members are initialised in declaration order, whatever the order written here.
EngineUi::EngineUi(EngineControls controls)
    : m_controls(std::move(controls)),
      m_meter(std::make_unique<BatchMeter>(m_controls.ListView1, m_controls.ProgressBar1,
                                           m_controls.TimeLeftPanel)) {}

// Defined here, where batch_meter.h is included, because destroying the unique_ptr<BatchMeter>
// needs the complete type.
EngineUi::~EngineUi() = default;

// The callback is only stored; FilesAtOnce calls it later on the user-interface thread.
void EngineUi::AttachFilesAtOnce(std::function<int()> filesAtOnce) {
    m_filesAtOnce = std::move(filesAtOnce);
}

int EngineUi::FilesAtOnce() const {
    // No callback means one file at a time, and any answer below 1 is raised to 1: 0 or -2 both
    // give 1, while 3 stays 3.
    return ReadOnUiThread<int>([this] { return m_filesAtOnce ? std::max(m_filesAtOnce(), 1) : 1; });
}

// Any box may be null; each read below treats a missing box as unchecked.
void EngineUi::AttachOptionCheckBoxes(QCheckBox* overwrite, QCheckBox* shutDown,
                                      QCheckBox* keepFolderTree) {
    m_checkBoxOverWrite = overwrite;
    m_checkBoxShutDown = shutDown;
    m_checkBoxKeepFolderTree = keepFolderTree;
}

JobSettings EngineUi::ReadJobSettings() const {
    // Every value is read in one pass on the user-interface thread, so the settings come from a
    // single moment of the window. Edit1 and Values are used without a null check and must be set;
    // combos and boxes may be missing.
    return ReadOnUiThread<JobSettings>([this] {
        const EngineControls& c = m_controls;
        JobSettings s;
        s.outputFormatText = SelectedText(c.ComboOutputFormat);
        s.videoCodecText = SelectedText(c.ComboVideoCodec);
        s.audioCodecText = SelectedText(c.ComboAudioCodec);
        s.videoSizeText = SelectedText(c.ComboVideoSize);
        s.videoBitrateText = SelectedText(c.ComboVideoBitrate);
        s.audioBitrateText = SelectedText(c.ComboAudioBitrate);
        s.frameRateText = SelectedText(c.ComboVideoFramerate);
        s.sampleRateText = SelectedText(c.ComboSamplingRate);
        s.audioChannelIndex = SelectedIndex(c.ComboAudioChannel);
        s.aspectRatioIndex = SelectedIndex(c.ComboAspectRatio);
        s.letterBoxIndex = SelectedIndex(c.ComboLetterBox);
        s.outputFolder = PathBytes(c.Edit1->text());
        s.overwriteExisting = m_checkBoxOverWrite && m_checkBoxOverWrite->isChecked();
        s.keepFolderTree = m_checkBoxKeepFolderTree && m_checkBoxKeepFolderTree->isChecked();
        s.volumeLevel = c.Values->VolumeLevel;
        s.appDir = c.Values->AppDir;
        return s;
    });
}

int EngineUi::RowCount() const {
    return ReadOnUiThread<int>([this] { return m_controls.ListView1->rowCount(); });
}

bool EngineUi::AnyRowChecked() const {
    // Stops at the first checked row; an empty list gives false.
    return ReadOnUiThread<bool>([this] {
        const QTableWidget* list = m_controls.ListView1;
        for (int row = 0; row < list->rowCount(); ++row) {
            if (IsJobChecked(list, row)) {
                return true;
            }
        }
        return false;
    });
}

JobRowSnapshot EngineUi::ReadRow(int row) const {
    // Copies the row's cells into plain strings, so the worker keeps no pointer into the table
    // once the call returns. File name and subfolder are file-system paths, the other cells
    // display text.
    return ReadOnUiThread<JobRowSnapshot>([this, row] {
        const QTableWidget* list = m_controls.ListView1;
        JobRowSnapshot snapshot;
        snapshot.sourcePath = PathBytes(JobCellText(list, row, kJobFileName));
        snapshot.outputText = Utf8(JobCellText(list, row, kJobOutput));
        snapshot.videoSize = Utf8(JobCellText(list, row, kJobVideoSize));
        snapshot.outputSubfolder = PathBytes(JobOutputSubfolder(list, row));
        snapshot.checked = IsJobChecked(list, row);
        return snapshot;
    });
}

// Returns whatever the Progress cell shows at the moment the user-interface thread reads it.
std::string EngineUi::ProgressText(int row) const {
    return ReadOnUiThread<std::string>(
        [this, row] { return Utf8(JobCellText(m_controls.ListView1, row, kJobProgress)); });
}

bool EngineUi::ShutDownBoxChecked() const {
    return ReadOnUiThread<bool>(
        [this] { return m_checkBoxShutDown && m_checkBoxShutDown->isChecked(); });
}

std::string EngineUi::AppDir() const {
    return ReadOnUiThread<std::string>([this] { return m_controls.Values->AppDir; });
}

// Clears the Progress cell of every row, checked or not.
void EngineUi::EmptyProgressColumn() {
    RunOnUiThread([this] {
        QTableWidget* list = m_controls.ListView1;
        for (int row = 0; row < list->rowCount(); ++row) {
            SetJobCellText(list, row, kJobProgress, QString());
        }
    });
}

void EngineUi::SetProgressText(int row, const std::string& text) {
    // text is captured by reference, so this relies on the work running before the call returns,
    // as the blocking RunOnUiThread does.
    RunOnUiThread([this, row, &text] {
        SetJobCellText(m_controls.ListView1, row, kJobProgress, FromUtf8(text));
    });
}

void EngineUi::SetProgressBar(int value) {
    RunOnUiThread([this, value] { m_meter->SetBar(value); });
}

void EngineUi::ShowFullBarThenEmpty() {
    RunOnUiThread([this] { m_meter->ShowFullBarThenEmpty(); });
}

// Disables the buttons that start a run or add files and keeps the list's context menu from
// opening; the menu callback and desktop feedback are used only if present. UnlockAfterRun undoes
// the same steps.
void EngineUi::LockForRun() {
    RunOnUiThread([this] {
        m_controls.ConvertNowButton->setEnabled(false);
        m_controls.AddFileButton->setEnabled(false);
        if (m_controls.SetJobListMenuEnabled) {
            m_controls.SetJobListMenuEnabled(false);
        }
        if (m_controls.DesktopFeedback) {
            m_controls.DesktopFeedback->RunStarted();
        }
    });
}

void EngineUi::UnlockAfterRun() {
    RunOnUiThread([this] {
        m_controls.ConvertNowButton->setEnabled(true);
        if (m_controls.SetJobListMenuEnabled) {
            m_controls.SetJobListMenuEnabled(true);
        }
        m_controls.AddFileButton->setEnabled(true);
        if (m_controls.DesktopFeedback) {
            m_controls.DesktopFeedback->RunEnded();
        }
    });
}

// item returns null for a row past the end or without a file-name cell, and then nothing scrolls.
void EngineUi::ScrollToRow(int row) {
    RunOnUiThread([this, row] {
        QTableWidget* list = m_controls.ListView1;
        if (QTableWidgetItem* cell = list->item(row, kJobFileName)) {
            list->scrollToItem(cell);
        }
    });
}

void EngineUi::StartWatchdog(ConversionJob& job) {
    // One at a time the job ticks on the window's shared timer; side by side each job gets its own
    // timer, owned by the meter and copying the shared interval, so each job is watched apart from
    // the others.
    RunOnUiThread([this, &job] {
        QTimer* shared = m_controls.ConversionCountTimer;
        QTimer* timer = shared;
        if (!job.OneAtATime()) {
            timer = new QTimer(m_meter.get());
            timer->setInterval(shared->interval());
        }
        // Kept on the job so StopWatchdog can find and stop this very timer.
        job.watchdog = timer;
        // The tick holds the job only weakly: a job that has ended is never ticked.
        std::weak_ptr<ConversionJob> weakJob = job.weak_from_this();
        // QPointer turns null once the table is destroyed; the tick checks it before reading a
        // cell.
        QPointer<QTableWidget> list = m_controls.ListView1;
        job.watchdogTick =
            QObject::connect(timer, &QTimer::timeout, m_meter.get(), [weakJob, list, timer] {
                const auto watched = weakJob.lock();
                if (!watched || !list) {
                    return;
                }
                // The row is asked of the job at every tick, and its Frames text goes to
                // WatchdogTick, which returns what to do.
                const QString frames = JobCellText(list, watched->Row(), kJobFrames);
                if (WatchdogTick(watched->Flags(), frames.toStdString()) ==
                    WatchdogAction::TerminateAndStopTimer) {
                    // Ends this job's encoder and stops only the timer that ticked, which for a
                    // one-at-a-time job is the shared one.
                    watched->EndEncoder();
                    timer->stop();
                }
            });
        timer->start();
    });
}

void EngineUi::StopWatchdog(ConversionJob& job) {
    RunOnUiThread([this, &job] {
        // The tick is disconnected before the timer stops, so a shared timer keeps no link to this
        // job.
        QObject::disconnect(job.watchdogTick);
        if (QTimer* timer = job.watchdog) {
            timer->stop();
            // The shared timer is stopped but kept for the next job; a timer made for this job is
            // deleted later by the event loop.
            if (timer != m_controls.ConversionCountTimer) {
                timer->deleteLater();
            }
        }
        job.watchdog = nullptr;
    });
}

void EngineUi::BeginBatch(bool wholeBatchBar) {
    RunOnUiThread([this, wholeBatchBar] {
        m_meter->Begin(wholeBatchBar);
        if (m_controls.BatchState != nullptr) {
            m_controls.BatchState->BeginKeeping();
        }
    });
}

void EngineUi::RowSkipped(int row) {
    RunOnUiThread([this, row] { m_meter->RowSkipped(row); });
}

void EngineUi::RowStarted(int row, const std::string& outputPath, bool outputExisted) {
    // Blocking: the row is on disk as started before its encoder writes anything.
    RunOnUiThread([this, row, &outputPath, outputExisted] {
        m_meter->RowStarted(row);
        if (m_controls.BatchState != nullptr) {
            m_controls.BatchState->RowStarted(row, outputPath, outputExisted);
        }
    });
}

void EngineUi::RowFinished(int row) {
    RunOnUiThread([this, row] {
        m_meter->RowFinished(row);
        if (m_controls.BatchState != nullptr) {
            m_controls.BatchState->RowEnded(row);
        }
    });
}

std::optional<RunFigures> EngineUi::BatchFigures() const {
    return m_meter->Figures();
}

void EngineUi::OnBatchFiguresChanged(QObject* receiver, std::function<void()> figuresChanged) {
    // The receiver is the context: the callback runs on the receiver's thread, and the connection
    // ends when the receiver is destroyed.
    QObject::connect(m_meter.get(), &BatchMeter::FiguresChanged, receiver,
                     std::move(figuresChanged));
}

// Ends the meter only; unlike EndBatch, the batch kept on disk is not told the batch ended.
void EngineUi::ShowRunStopped() {
    RunOnUiThread([this] { m_meter->End(); });
}

void EngineUi::EndBatch(bool workedThrough) {
    RunOnUiThread([this, workedThrough] {
        m_meter->End();
        if (m_controls.BatchState != nullptr) {
            m_controls.BatchState->BatchEnded(workedThrough);
        }
    });
}

// Called on the caller's own thread, not handed to the user-interface thread, since the callback
// is meant to be callable from any thread. An unset callback does nothing.
void EngineUi::DisableCombos() {
    if (m_controls.DisableCombos) {
        m_controls.DisableCombos();
    }
}

void EngineUi::EnableCombos() {
    if (m_controls.EnableCombos) {
        m_controls.EnableCombos();
    }
}

void EngineUi::StartCountdown() {
    if (m_controls.StartCountdown) {
        m_controls.StartCountdown();
    }
}

void EngineUi::AnnounceRunCompleted() {
    RunOnUiThread([this] {
        if (m_controls.DesktopFeedback) {
            m_controls.DesktopFeedback->RunCompleted();
        }
    });
}

void EngineUi::Inform(const std::string& text) {
    // The text is shown as given, with no translation.
    RunOnUiThread([this, &text] { DialogSeam::Inform(m_controls.MessageParent, FromUtf8(text)); });
}

void EngineUi::ShowMonitorUpdates(int row, std::vector<MonitorUpdate> updates) {
    if (updates.empty()) {
        return;
    }
    // Queued, not waited for: the worker goes back to the pipe at once. The list is asked for
    // again when the work runs, in case the window is already gone.
    QPointer<QTableWidget> list = m_controls.ListView1;
    QPointer<BatchMeter> meter = m_meter.get();
    QPointer<QLabel> sizePanel = m_controls.SizePanel;
    // The updates are moved into the posted work and applied in their order, each only if its
    // widget still exists when the work runs.
    PostToUiThread([list, meter, sizePanel, row, updates = std::move(updates)] {
        using Target = MonitorUpdate::Target;
        for (const MonitorUpdate& update : updates) {
            switch (update.target) {
            case Target::FramesColumn:
                if (list) {
                    SetJobCellText(list, row, kJobFrames, FromUtf8(update.text));
                }
                break;
            case Target::DurationColumn:
                if (list) {
                    SetJobCellText(list, row, kJobDuration, FromUtf8(update.text));
                }
                break;
            case Target::ProgressColumn:
                if (list) {
                    SetJobCellText(list, row, kJobProgress, FromUtf8(update.text));
                }
                break;
            case Target::SizePanel:
                if (sizePanel) {
                    sizePanel->setText(FromUtf8(update.text));
                }
                break;
            case Target::ProgressBar:
                if (meter) {
                    // Percentages outside 0..100 are clamped, so 130 shows as 100 and -5 as 0.
                    meter->RowPercent(row, std::clamp(update.barValue, 0, 100));
                }
                break;
            case Target::LastFrameText:
                break; // kept in the shared state by the worker itself
            }
        }
    });
}
