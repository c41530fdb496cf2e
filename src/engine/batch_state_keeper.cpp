// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_state_keeper.h"

#include "jobs/job_list.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// The longest a progress change waits before it is written.
constexpr int kGatherMs = 1000;

} // namespace

BatchStateKeeper::BatchStateKeeper(std::string folder, QTableWidget* list, QComboBox* outputFormat,
                                   QLineEdit* outputFolder, QObject* parent)
    : QObject(parent), m_file(std::move(folder)), m_list(list), m_outputFormat(outputFormat),
      m_outputFolder(outputFolder) {
    m_gather.setSingleShot(true);
    m_gather.setInterval(kGatherMs);
    connect(&m_gather, &QTimer::timeout, this, [this] { WriteNow(); });
    QAbstractItemModel* model = list->model();
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { ListChanged(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { ListChanged(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { ListChanged(); });
}

void BatchStateKeeper::BeginKeeping() {
    m_keeping = true;
    m_running.clear();
    WriteNow();
}

void BatchStateKeeper::RowStarted(int row, const std::string& outputPath, bool outputExisted) {
    m_running[row] = RunningRow{outputPath, outputExisted};
    if (m_keeping) {
        WriteNow();
    }
}

void BatchStateKeeper::RowEnded(int row) {
    m_running.erase(row);
    if (m_keeping) {
        WriteNow();
    }
}

void BatchStateKeeper::BatchEnded(bool workedThrough) {
    m_running.clear();
    if (workedThrough) {
        m_keeping = false;
        m_gather.stop();
        m_file.Remove();
    } else if (m_keeping) {
        WriteNow();
    }
}

void BatchStateKeeper::ListChanged() {
    // Not restarted by further changes: a steady stream of progress still gets written.
    if (m_keeping && !m_gather.isActive()) {
        m_gather.start();
    }
}

void BatchStateKeeper::WriteNow() {
    m_gather.stop();
    if (!m_keeping || m_list == nullptr) {
        return;
    }
    if (m_list->rowCount() == 0) {
        // The list was cleared after a stopped batch: nothing is left to take up.
        m_keeping = false;
        m_file.Remove();
        return;
    }
    // A state that cannot be written costs the batch nothing but its way back after a crash.
    m_file.Write(Snapshot());
}

BatchState BatchStateKeeper::Snapshot() const {
    BatchState state;
    if (m_outputFormat != nullptr) {
        state.outputFormat = m_outputFormat->currentText().toStdString();
    }
    if (m_outputFolder != nullptr) {
        state.outputFolder = m_outputFolder->text().toStdString();
    }
    const int rows = m_list->rowCount();
    state.rows.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        SavedRow saved;
        saved.checked = IsJobChecked(m_list, row);
        saved.outputSubfolder = QFile::encodeName(JobOutputSubfolder(m_list, row)).toStdString();
        for (int column = 0; column < kJobColumnCount; ++column) {
            saved.cells.push_back(
                JobCellText(m_list, row, static_cast<JobColumn>(column)).toStdString());
        }
        if (const auto running = m_running.find(row); running != m_running.end()) {
            saved.phase = SavedRowPhase::Running;
            saved.outputPath = running->second.outputPath;
            saved.outputExisted = running->second.outputExisted;
        } else if (!saved.cells[kJobProgress].empty()) {
            saved.phase = SavedRowPhase::Ended;
        }
        state.rows.push_back(std::move(saved));
    }
    return state;
}
