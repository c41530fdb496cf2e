// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_meter.h"

#include "jobs/job_list.h"

#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>

#include <algorithm>

BatchMeter::BatchMeter(QTableWidget* list, QProgressBar* bar, QLabel* timeLeftPanel)
    : m_list(list), m_bar(bar), m_timeLeftPanel(timeLeftPanel) {
    // Single-shot: it empties the bar once, kFullBarMs after a full-bar verdict, unless SetBar
    // stops it first.
    m_emptyBar.setSingleShot(true);
    m_emptyBar.setInterval(kFullBarMs);
    connect(&m_emptyBar, &QTimer::timeout, this, [this] {
        // The QPointer is null once the bar is destroyed, so a late timeout touches nothing.
        if (m_bar) {
            m_bar->setValue(0);
        }
    });
}

void BatchMeter::Begin(bool wholeBatchBar) {
    m_wholeBatchBar = wholeBatchBar;
    m_running = true;
    std::vector<BatchRow> rows;
    if (m_list) {
        for (int row = 0; row < m_list->rowCount(); ++row) {
            if (IsJobChecked(m_list, row)) {
                const std::string duration = JobCellText(m_list, row, kJobDuration).toStdString();
                // A Duration that does not parse counts as 0, which BatchProgress treats as an
                // unknown length weighed by the mean of the known ones.
                rows.push_back({row, DurationColumnSeconds(duration).value_or(0)});
            }
        }
    }
    m_progress.Begin(rows);
    // Time left counts from here; SecondsLeft gives nothing in the first second.
    m_clock.start();
    if (m_timeLeftPanel) {
        m_timeLeftPanel->clear();
    }
}

void BatchMeter::RowSkipped(int row) {
    m_progress.Skipped(row);
    ShowBatch();
}

void BatchMeter::RowStarted(int row) {
    m_progress.Started(row);
    ShowBatch();
}

void BatchMeter::RowPercent(int row, int percent) {
    m_progress.SetPercent(row, percent);
    // One file at a time the bar shows the job's own percentage; the time left still comes from
    // the batch.
    if (!m_wholeBatchBar) {
        SetBar(percent);
    }
    ShowBatch();
}

void BatchMeter::RowFinished(int row) {
    m_progress.Finished(row);
    ShowBatch();
}

void BatchMeter::End() {
    // Until the next Begin, ShowBatch shows nothing and Figures returns nothing.
    m_running = false;
    m_progress.Clear();
    m_emptyBar.stop();
    if (m_bar) {
        m_bar->setValue(0);
    }
    if (m_timeLeftPanel) {
        m_timeLeftPanel->clear();
    }
}

void BatchMeter::SetBar(int value) {
    // Without this stop, an emptying pending from an earlier verdict would wipe the value set now.
    m_emptyBar.stop();
    if (m_bar) {
        m_bar->setValue(std::clamp(value, 0, 100));
    }
}

void BatchMeter::EmptyJobBar() {
    if (!m_wholeBatchBar) {
        SetBar(0);
    }
}

void BatchMeter::ShowJobVerdict(bool fillBar) {
    if (m_wholeBatchBar) {
        return;
    }
    SetBar(fillBar ? 100 : 0);
    if (fillBar) {
        // The timer starts after SetBar because SetBar stops it; the other order would cancel the
        // emptying.
        m_emptyBar.start();
    }
}

std::optional<RunFigures> BatchMeter::Figures() const {
    if (!m_running || !m_wholeBatchBar) {
        return std::nullopt;
    }
    // The percentage becomes a fraction: 50 gives 0.5.
    return RunFigures{m_progress.Percent() / 100.0, m_progress.RowsToGo()};
}

void BatchMeter::ShowBatch() {
    if (!m_running) {
        return;
    }
    if (m_wholeBatchBar) {
        SetBar(m_progress.Percent());
    }
    if (m_timeLeftPanel) {
        const auto left = m_progress.SecondsLeft(m_clock.elapsed() / 1000.0);
        // No estimate yet (under a second, or no work seen) leaves the panel empty.
        m_timeLeftPanel->setText(left ? QString::fromStdString(TimeLeftText(*left)) : QString());
    }
    emit FiguresChanged();
}
