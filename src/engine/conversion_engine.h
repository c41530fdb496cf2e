// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conversion commands of the main window: "Go Convert " with its output-folder checks and
// "Stop Convert". The rows are walked on the engine's worker thread and every started row runs
// as a job on a thread of its own (ConversionJob, in a slot of the JobSlotPool); these handlers
// run on the user-interface thread.

#include "base/translatable.h"
#include "engine/conversion_worker.h"
#include "engine/engine_controls.h"
#include "engine/engine_window.h"
#include "engine/job_slot_pool.h"

#include <QObject>

#include <functional>

class QCheckBox;

inline constexpr char kChooseFolderText[] =
    RC_TRANSLATABLE("Messages", "Please choose an output folder.");
inline constexpr char kStopQuestionText[] =
    RC_TRANSLATABLE("Messages", "Stop all the file conversions?");

class ConversionEngine : public QObject {
    Q_OBJECT
public:
    explicit ConversionEngine(EngineControls controls, QObject* parent = nullptr);
    // A run still going is ended like a confirmed Stop, without the question, and waited for
    // while the user-interface thread keeps serving the worker.
    ~ConversionEngine() override;

    // The options dialog's "overwrite" and "power off" boxes; missing ones count as unchecked.
    void AttachOptionCheckBoxes(QCheckBox* overwrite, QCheckBox* shutDown,
                                QCheckBox* keepFolderTree = nullptr);
    // Where the number of files to convert at once is read when a run begins; without it, 1.
    void AttachFilesAtOnce(std::function<int()> filesAtOnce);

    void ConvertNowButtonClick();
    void StopConvertButtonClick();

    // The run's own progress figures for the launcher while several files convert at once.
    std::optional<RunFigures> BatchFigures() const { return m_window.BatchFigures(); }
    void OnBatchFiguresChanged(QObject* receiver, std::function<void()> figuresChanged) {
        m_window.OnBatchFiguresChanged(receiver, std::move(figuresChanged));
    }

    // A job loop runs (from "Go Convert " until the loop has returned).
    bool RunActive() const { return m_worker.Running(); }

private:
    // Stop's effect once confirmed: no further row starts, and every running job is aborted
    // and ends its own encoder.
    void AbortRun();

    EngineWindow m_window;
    JobSlotPool m_slots;
    ConversionWorker m_worker;
};
