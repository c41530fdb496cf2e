// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/engine_window.h"

#include "engine/batch_state_keeper.h"

#include "base/translatable.h"
#include "base/ui_thread.h"
#include "desktop/run_desktop_feedback.h"
#include "engine/batch_meter.h"
#include "jobs/job_list.h"
#include "support/dialog_seam.h"
#include "support/startup_values.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace {

// QString::toStdString gives UTF-8 bytes.
std::string Utf8(const QString& text) {
    return text.toStdString();
}

// Reads the bytes as UTF-8, the form Utf8 produces.
QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Paths go to the file system in its own encoding, not as display text.
std::string PathBytes(const QString& path) {
    // encodeName gives the bytes the file system expects, which need not equal the UTF-8 form of
    // the name.
    return QFile::encodeName(path).toStdString();
}

// A null combo reads as an empty choice, so optional combos may stay unset.
std::string SelectedText(const QComboBox* combo) {
    return combo != nullptr ? Utf8(combo->currentText()) : std::string();
}

// The monitor's size sentence, "Output File Size : <value> KB", in the user's language.
QString ShownSizeText(const std::string& text) {
    // Takes the value between kSizePanelPrefix and kSizePanelSuffix and puts it into the
    // translated sentence; a text without both parts is shown unchanged.
    const std::string_view whole = text;
    // The length check keeps a text whose prefix and suffix overlap from giving a negative value
    // length; such a text is shown as it is. For prefix + "2048" + suffix the value is "2048".
    if (!whole.starts_with(kSizePanelPrefix) || !whole.ends_with(kSizePanelSuffix) ||
        whole.size() < kSizePanelPrefix.size() + kSizePanelSuffix.size()) {
        return FromUtf8(text);
    }
    const std::string_view value = whole.substr(
        kSizePanelPrefix.size(), whole.size() - kSizePanelPrefix.size() - kSizePanelSuffix.size());
    // translate returns the source sentence when the user's language has no entry, so the shown
    // text falls back to the English form with the value filled in.
    return QCoreApplication::translate("EngineWindow", "Output File Size : %1 KB")
        .arg(FromUtf8(std::string(value)));
}

int SelectedIndex(const QComboBox* combo) {
    // -1 for a missing combo matches QComboBox's own "nothing selected" index.
    return combo != nullptr ? combo->currentIndex() : -1;
}

} // namespace

// m_meter is built from m_controls, so m_controls must be declared first: members are initialised
// in declaration order, not the order written here.
EngineWindow::EngineWindow(EngineControls controls)
    : m_controls(std::move(controls)),
      m_meter(std::make_unique<BatchMeter>(m_controls.ListView1, m_controls.ProgressBar1,
                                           m_controls.TimeLeftPanel)) {}

// Defined where batch_meter.h is included, because destroying unique_ptr<BatchMeter> needs the
// complete type.
EngineWindow::~EngineWindow() = default;

void EngineWindow::AttachFilesAtOnce(std::function<int()> filesAtOnce) {
    m_filesAtOnce = std::move(filesAtOnce);
}

int EngineWindow::FilesAtOnce() const {
    // No callback gives 1, and answers below 1 are raised to 1: 0 gives 1, 4 stays 4.
    return ReadOnUiThread<int>([this] { return m_filesAtOnce ? std::max(m_filesAtOnce(), 1) : 1; });
}

// Any box may be null; the reads below treat a missing box as unchecked.
void EngineWindow::AttachOptionCheckBoxes(QCheckBox* overwrite, QCheckBox* shutDown,
                                          QCheckBox* keepFolderTree) {
    m_checkBoxOverWrite = overwrite;
    m_checkBoxShutDown = shutDown;
    m_checkBoxKeepFolderTree = keepFolderTree;
}

JobSettings EngineWindow::ReadJobSettings() const {
    // One pass on the user-interface thread, so all settings come from the same moment. Edit1 and
    // Values must be set; combos and boxes may be missing.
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

int EngineWindow::RowCount() const {
    return ReadOnUiThread<int>([this] { return m_controls.ListView1->rowCount(); });
}

bool EngineWindow::AnyRowChecked() const {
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

JobRowSnapshot EngineWindow::ReadRow(int row) const {
    // Besides the cells, the snapshot carries its own row number and the Frames text, all copied
    // in one pass so the worker holds no widget pointer afterwards.
    return ReadOnUiThread<JobRowSnapshot>([this, row] {
        const QTableWidget* list = m_controls.ListView1;
        JobRowSnapshot snapshot;
        snapshot.row = row;
        snapshot.sourcePath = PathBytes(JobCellText(list, row, kJobFileName));
        snapshot.outputText = Utf8(JobCellText(list, row, kJobOutput));
        snapshot.videoSize = Utf8(JobCellText(list, row, kJobVideoSize));
        snapshot.framesText = Utf8(JobCellText(list, row, kJobFrames));
        snapshot.outputSubfolder = PathBytes(JobOutputSubfolder(list, row));
        snapshot.checked = IsJobChecked(list, row);
        return snapshot;
    });
}

std::string EngineWindow::ProgressText(int row) const {
    return ReadOnUiThread<std::string>(
        [this, row] { return Utf8(JobCellText(m_controls.ListView1, row, kJobProgress)); });
}

bool EngineWindow::ShutDownBoxChecked() const {
    return ReadOnUiThread<bool>(
        [this] { return m_checkBoxShutDown && m_checkBoxShutDown->isChecked(); });
}

std::string EngineWindow::AppDir() const {
    return ReadOnUiThread<std::string>([this] { return m_controls.Values->AppDir; });
}

// Read directly from the shared timer, not through the user-interface thread; ConversionCountTimer
// must be set.
int EngineWindow::WatchdogIntervalMs() const {
    return m_controls.ConversionCountTimer->interval();
}

void EngineWindow::EmptyProgressColumn() {
    // Clears the Progress cell of every row.
    RunOnUiThread([this] {
        QTableWidget* list = m_controls.ListView1;
        for (int row = 0; row < list->rowCount(); ++row) {
            SetJobCellText(list, row, kJobProgress, QString());
        }
    });
}

void EngineWindow::SetProgressText(int row, const std::string& text) {
    // text is captured by reference, so the work must run before this call returns, as the
    // blocking RunOnUiThread does.
    RunOnUiThread([this, row, &text] {
        SetJobCellText(m_controls.ListView1, row, kJobProgress, FromUtf8(text));
    });
}

void EngineWindow::SetProgressBar(int value) {
    RunOnUiThread([this, value] { m_meter->SetBar(value); });
}

// How an empty job bar looks is left to the meter.
void EngineWindow::EmptyJobBar() {
    RunOnUiThread([this] { m_meter->EmptyJobBar(); });
}

// fillBar is passed to the meter, which chooses how the verdict shows on the bar.
void EngineWindow::ShowJobVerdictOnBar(bool fillBar) {
    RunOnUiThread([this, fillBar] { m_meter->ShowJobVerdict(fillBar); });
}

void EngineWindow::LockForRun() {
    // Disables the start and add buttons and the list's context menu; the menu callback and
    // desktop feedback are used only if present. UnlockAfterRun reverses these steps.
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

void EngineWindow::UnlockAfterRun() {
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

void EngineWindow::ScrollToRow(int row) {
    RunOnUiThread([this, row] {
        QTableWidget* list = m_controls.ListView1;
        // item is null for a row past the end or without a file-name cell, and then nothing
        // scrolls.
        if (QTableWidgetItem* cell = list->item(row, kJobFileName)) {
            list->scrollToItem(cell);
        }
    });
}

void EngineWindow::BeginBatch(bool wholeBatchBar) {
    // The disk keeper is optional; without it only the meter starts a batch.
    RunOnUiThread([this, wholeBatchBar] {
        m_meter->Begin(wholeBatchBar);
        if (m_controls.BatchState != nullptr) {
            m_controls.BatchState->BeginKeeping();
        }
    });
}

void EngineWindow::RowSkipped(int row) {
    RunOnUiThread([this, row] { m_meter->RowSkipped(row); });
}

void EngineWindow::RowStarted(int row, const std::string& outputPath, bool outputExisted) {
    // Blocking: the row is on disk as started before its encoder writes anything.
    RunOnUiThread([this, row, &outputPath, outputExisted] {
        m_meter->RowStarted(row);
        if (m_controls.BatchState != nullptr) {
            m_controls.BatchState->RowStarted(row, outputPath, outputExisted);
        }
    });
}

void EngineWindow::RowFinished(int row) {
    RunOnUiThread([this, row] {
        m_meter->RowFinished(row);
        if (m_controls.BatchState != nullptr) {
            m_controls.BatchState->RowEnded(row);
        }
    });
}

std::optional<RunFigures> EngineWindow::BatchFigures() const {
    // Read directly, not through the user-interface thread.
    return m_meter->Figures();
}

void EngineWindow::OnBatchFiguresChanged(QObject* receiver, std::function<void()> figuresChanged) {
    // The receiver is the connection's context: the callback runs on its thread and the connection
    // ends with it.
    QObject::connect(m_meter.get(), &BatchMeter::FiguresChanged, receiver,
                     std::move(figuresChanged));
}

// Ends the meter only; the batch kept on disk is not told, unlike in EndBatch.
void EngineWindow::ShowRunStopped() {
    RunOnUiThread([this] { m_meter->End(); });
}

void EngineWindow::EndBatch(bool workedThrough) {
    RunOnUiThread([this, workedThrough] {
        m_meter->End();
        if (m_controls.BatchState != nullptr) {
            m_controls.BatchState->BatchEnded(workedThrough);
        }
    });
}

// Runs on the caller's thread, since the callback is meant to be callable from any thread; an
// unset callback does nothing.
void EngineWindow::DisableCombos() {
    if (m_controls.DisableCombos) {
        m_controls.DisableCombos();
    }
}

void EngineWindow::EnableCombos() {
    if (m_controls.EnableCombos) {
        m_controls.EnableCombos();
    }
}

void EngineWindow::StartCountdown() {
    if (m_controls.StartCountdown) {
        m_controls.StartCountdown();
    }
}

void EngineWindow::AnnounceRunCompleted() {
    RunOnUiThread([this] {
        if (m_controls.DesktopFeedback) {
            m_controls.DesktopFeedback->RunCompleted();
        }
    });
}

void EngineWindow::Inform(const std::string& text) {
    // The texts are the message constants of the job loop, looked up in the user's language.
    RunOnUiThread([this, &text] {
        // The text is the source string under kMessagesContext; a text with no entry in the
        // catalog is shown as given, so these constants must match the catalog's source texts
        // exactly.
        DialogSeam::Inform(m_controls.MessageParent,
                           QCoreApplication::translate(kMessagesContext, text.c_str()));
    });
}

void EngineWindow::ShowMonitorUpdates(int row, std::vector<MonitorUpdate> updates) {
    // An empty list posts nothing.
    if (updates.empty()) {
        return;
    }
    // Queued, not waited for: the worker goes back to the pipe at once. The list is asked for
    // again when the work runs, in case the window is already gone.
    QPointer<QTableWidget> list = m_controls.ListView1;
    QPointer<BatchMeter> meter = m_meter.get();
    QPointer<QLabel> sizePanel = m_controls.SizePanel;
    // The updates are moved into the posted work and applied in order, each only if its widget
    // still exists.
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
                    // Unlike the other targets, the size text is rebuilt in the user's language by
                    // ShownSizeText before it is shown.
                    sizePanel->setText(ShownSizeText(update.text));
                }
                break;
            case Target::ProgressBar:
                if (meter) {
                    // Percentages outside 0..100 are clamped: 130 shows as 100, -5 as 0.
                    meter->RowPercent(row, std::clamp(update.barValue, 0, 100));
                }
                break;
            case Target::LastFrameText:
                break; // kept by the job itself
            }
        }
    });
}
