// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A conversion run as the desktop sees it: its progress and the rows still to convert on the
// launcher entry while it runs, cleared when it ends, and a notification when it completes
// while the user is working in another window.
//
// User-interface thread only; the job loop reaches it through the engine's window calls.

#include "desktop/desktop_services.h"

#include <QObject>
#include <QPointer>

#include "base/translatable.h"
#include <functional>

#include <optional>

class ConversionState;
class QProgressBar;
class QTableWidget;
class QWidget;

inline constexpr char kRunDoneSummary[] = RC_TRANSLATABLE("Messages", "All Conversion Jobs Done!");

struct RunFeedbackControls {
    QWidget* MainWindow = nullptr; // whether it is the active window decides the notification
    QTableWidget* ListView1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr; // the file in hand, 0 to 100
    const ConversionState* State = nullptr;
};

// "2 files done, 1 failed."
QString RunDoneBody(int doneCount, int failedCount);

// The whole run's progress (0 to 1) and the rows it still has to convert, where the run keeps
// count itself (several files at once).
struct RunFigures {
    double progress = 0;
    qint64 rowsToGo = 0;
};

class RunDesktopFeedback : public QObject {
    Q_OBJECT
public:
    RunDesktopFeedback(RunFeedbackControls controls, DesktopServices services,
                       QObject* parent = nullptr);

    // From the moment the run locks the window until it unlocks it again.
    void RunStarted();
    void RunEnded();
    // Every row has been worked through (not stopped): tells the user if they are elsewhere.
    void RunCompleted();
    // Where the run's own figures come from; while it answers nothing, the figures are read from
    // the rows and the progress bar of the file in hand.
    void SetRunFigures(std::function<std::optional<RunFigures>()> figures) {
        m_runFigures = std::move(figures);
    }

    // Shows the run's progress as it stands now; the bar and the rows call it as they change,
    // and the run when its own figures move.
    void ShowProgress();

private:
    RunFeedbackControls m_controls;
    DesktopServices m_services;
    std::function<std::optional<RunFigures>()> m_runFigures;
    bool m_running = false;
    // What the launcher shows now; a new signal only when this changes.
    int m_shownPermille = -1;
    qint64 m_shownCount = -1;
};
