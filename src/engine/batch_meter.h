// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run's figures in the window: the progress bar and the time left in the status bar's third
// panel. One file at a time the bar follows the job in hand, as it always has, and empties a
// moment after each verdict; with several files at once it shows the whole batch. The time left
// is the batch's either way. User-interface thread only.

#include "desktop/run_desktop_feedback.h"
#include "engine/batch_progress.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QLabel;
class QProgressBar;
class QTableWidget;

class BatchMeter : public QObject {
    Q_OBJECT
public:
    // How long a finished job's full bar stays up before it empties, when nothing else moves
    // the bar first.
    static constexpr int kFullBarMs = 260;

    BatchMeter(QTableWidget* list, QProgressBar* bar, QLabel* timeLeftPanel);

    // The checked rows, with their Duration columns, are the batch from now on.
    void Begin(bool wholeBatchBar);
    void RowSkipped(int row);
    void RowStarted(int row);
    // A percentage the job's encoder reported.
    void RowPercent(int row, int percent);
    void RowFinished(int row);
    // The run is over: no time left is shown, the bar is empty.
    void End();

    // The bar set from the run's own steps: cancels an emptying still to come.
    void SetBar(int value);
    // While the bar follows the job in hand: empty as the run reaches a row; and a job's
    // verdict, a full bar for a moment, then an empty one (`fillBar`; else empty at once). The
    // next job does not wait for it. Both do nothing while the bar shows the batch.
    void EmptyJobBar();
    void ShowJobVerdict(bool fillBar);

    // The batch's figures for the launcher while the bar shows the whole batch; nothing one
    // file at a time, where the launcher reads the rows and the bar as it always has.
    std::optional<RunFigures> Figures() const;

signals:
    // The batch's figures have moved.
    void FiguresChanged();

private:
    void ShowBatch();

    QPointer<QTableWidget> m_list;
    QPointer<QProgressBar> m_bar;
    QPointer<QLabel> m_timeLeftPanel;
    BatchProgress m_progress;
    QElapsedTimer m_clock;
    QTimer m_emptyBar;
    bool m_wholeBatchBar = false;
    bool m_running = false;
};
