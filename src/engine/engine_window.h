// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's side of the engine: what the conversion worker and the jobs do with the windows,
// each named after its purpose. They never touch a widget: every call here hands its work to
// the user-interface thread through RunOnUiThread (where the caller needs an answer or must see
// the change done) or PostToUiThread (progress shown while the encoder runs). Both go through
// the same queue, so the user-interface thread carries the work out in the order it was asked.

#include "command/job_command.h"
#include "desktop/run_desktop_feedback.h"
#include "engine/engine_controls.h"
#include "engine/progress_monitor.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BatchMeter;
class QCheckBox;

// One row as the job loop reads it when it reaches the row.
struct JobRowSnapshot {
    int row = 0;
    std::string sourcePath;      // the caption, as it stands, in the file system's encoding
    std::string outputText;      // the Output column
    std::string videoSize;       // the Video Size column
    std::string framesText;      // the Frames column (a new job's watchdog starts from it)
    std::string outputSubfolder; // where it lies under a folder added whole, file-system bytes
    bool checked = false;
};

class EngineWindow {
public:
    explicit EngineWindow(EngineControls controls);
    ~EngineWindow();

    // The options dialog's two check boxes; either may be missing (counts as unchecked).
    // User-interface thread only.
    void AttachOptionCheckBoxes(QCheckBox* overwrite, QCheckBox* shutDown,
                                QCheckBox* keepFolderTree = nullptr);
    // Where the number of files converted at once is read when a run begins; without one, 1.
    void AttachFilesAtOnce(std::function<int()> filesAtOnce);

    const EngineControls& Controls() const { return m_controls; }

    // Reading.
    JobSettings ReadJobSettings() const;
    int RowCount() const;
    bool AnyRowChecked() const;
    JobRowSnapshot ReadRow(int row) const;
    std::string ProgressText(int row) const;
    bool ShutDownBoxChecked() const;
    std::string AppDir() const;
    int FilesAtOnce() const;
    // How often a job's stall watchdog ticks: the interval of the window's ConversionCountTimer.
    // User-interface thread only.
    int WatchdogIntervalMs() const;

    // Writing, done before these return.
    void EmptyProgressColumn();
    void SetProgressText(int row, const std::string& text);
    void SetProgressBar(int value);
    // While the bar follows the job in hand (one file at a time): an empty bar as a row is
    // reached, and a job's verdict as a full bar for a moment (`fillBar`), else an empty one.
    // While it shows the batch, both leave it alone.
    void EmptyJobBar();
    void ShowJobVerdictOnBar(bool fillBar);
    void LockForRun();     // "Go Convert ", "Add File" and the list's context menu off
    void UnlockAfterRun(); // and on again
    void ScrollToRow(int row);
    // The batch's progress and time left: the checked rows from now on, what becomes of them,
    // and the end of the run. With `wholeBatchBar` the progress bar shows the batch.
    void BeginBatch(bool wholeBatchBar);
    void RowSkipped(int row);
    // `outputPath` is the file the row's encoder writes; `outputExisted`: a file was there
    // before the run.
    void RowStarted(int row, const std::string& outputPath, bool outputExisted);
    void RowFinished(int row);
    // `workedThrough`: every row was worked through without a stop.
    void EndBatch(bool workedThrough);
    // Stop was confirmed: the bar empties and the time left goes at once, before the jobs end.
    void ShowRunStopped();
    // The batch's figures for the launcher (user-interface thread); see BatchMeter::Figures.
    std::optional<RunFigures> BatchFigures() const;
    // Sends `figuresChanged` whenever the batch's figures move (user-interface thread).
    void OnBatchFiguresChanged(QObject* receiver, std::function<void()> figuresChanged);
    void DisableCombos();
    void EnableCombos();
    void StartCountdown();
    // Every row has been worked through; the desktop hears of it if the user is elsewhere.
    void AnnounceRunCompleted();
    // The plain message box; returns once the user has closed it.
    void Inform(const std::string& text);

    // The row and status bar changes of one chunk of the encoder's report, queued as one
    // piece of work: the one place where a job's progress reaches the window. LastFrameText
    // is not among them: the job keeps that itself.
    void ShowMonitorUpdates(int row, std::vector<MonitorUpdate> updates);

private:
    EngineControls m_controls;
    std::unique_ptr<BatchMeter> m_meter;
    std::function<int()> m_filesAtOnce;
    QPointer<QCheckBox> m_checkBoxOverWrite;
    QPointer<QCheckBox> m_checkBoxShutDown;
    QPointer<QCheckBox> m_checkBoxKeepFolderTree;
};
