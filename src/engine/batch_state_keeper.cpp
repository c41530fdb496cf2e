// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/batch_state_keeper.h"

#include "jobs/job_list.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// The longest a gathered change waits before it is written.
constexpr int kGatherMs = 1000;
// More changed rows than this at once (a "Check All" over a long list) go into a snapshot.
constexpr std::size_t kMostAppendedRows = 256;

} // namespace

BatchStateKeeper::BatchStateKeeper(std::string folder, QTableWidget* list, QComboBox* outputFormat,
                                   QLineEdit* outputFolder, QObject* parent)
    : QObject(parent), m_file(std::move(folder)), m_list(list), m_outputFormat(outputFormat),
      m_outputFolder(outputFolder) {
    m_gather.setSingleShot(true);
    m_gather.setInterval(kGatherMs);
    connect(&m_gather, &QTimer::timeout, this, [this] { WriteGathered(); });
    QAbstractItemModel* model = list->model();
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                RowsChanged(topLeft.row(), bottomRight.row());
            });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { ListReshaped(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { ListReshaped(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { ListReshaped(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { ListReshaped(); });
}

void BatchStateKeeper::BeginKeeping() {
    m_keeping = true;
    m_running.clear();
    WriteNow();
}

void BatchStateKeeper::RowStarted(int row, const std::string& outputPath, bool outputExisted) {
    m_running[row] = RunningRow{outputPath, outputExisted};
    if (m_keeping) {
        AppendRows({row});
    }
}

void BatchStateKeeper::RowEnded(int row) {
    m_running.erase(row);
    if (m_keeping) {
        AppendRows({row});
    }
}

void BatchStateKeeper::BatchEnded(bool workedThrough) {
    m_running.clear();
    if (workedThrough) {
        m_keeping = false;
        m_gather.stop();
        m_changed.clear();
        m_reshaped = false;
        m_file.Remove();
    } else if (m_keeping) {
        WriteNow();
    }
}

void BatchStateKeeper::RowsChanged(int first, int last) {
    if (!m_keeping) {
        return;
    }
    if (last - first >= static_cast<int>(kMostAppendedRows)) {
        m_reshaped = true;
    } else {
        for (int row = first; row <= last; ++row) {
            // A running row's progress is of no use after a crash; its start and end are
            // written as they happen.
            if (m_running.find(row) == m_running.end()) {
                m_changed.insert(row);
            }
        }
    }
    // Not restarted by further changes: a steady stream of changes still gets written.
    if (!m_gather.isActive() && (m_reshaped || !m_changed.empty())) {
        m_gather.start();
    }
}

void BatchStateKeeper::ListReshaped() {
    if (!m_keeping) {
        return;
    }
    m_reshaped = true;
    if (!m_gather.isActive()) {
        m_gather.start();
    }
}

void BatchStateKeeper::WriteGathered() {
    if (m_reshaped || m_changed.size() > kMostAppendedRows) {
        WriteNow();
        return;
    }
    const std::set<int> rows = std::move(m_changed);
    m_changed.clear();
    AppendRows(rows);
}

void BatchStateKeeper::AppendRows(const std::set<int>& rows) {
    if (m_list == nullptr) {
        return;
    }
    // Row indices in the journal are only good while the rows stand as in the snapshot.
    if (m_reshaped || m_file.JournalWantsFolding()) {
        WriteNow();
        return;
    }
    std::string records;
    for (const int row : rows) {
        if (row >= 0 && row < m_list->rowCount()) {
            records += FormatJournalRecord(static_cast<std::size_t>(row), RowState(row));
        }
        m_changed.erase(row);
    }
    if (!records.empty() && !m_file.Append(records)) {
        WriteNow();
    }
}

void BatchStateKeeper::WriteNow() {
    m_gather.stop();
    m_changed.clear();
    m_reshaped = false;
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
    BatchState state = Snapshot();
    m_file.Write(state);
}

SavedRow BatchStateKeeper::RowState(int row) const {
    SavedRow saved;
    saved.checked = IsJobChecked(m_list, row);
    saved.outputSubfolder = QFile::encodeName(JobOutputSubfolder(m_list, row)).toStdString();
    saved.cells.reserve(kJobColumnCount);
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
    return saved;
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
        state.rows.push_back(RowState(row));
    }
    return state;
}
