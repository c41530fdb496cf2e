// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the running batch on disk (see batch_state.h) from the job list as it changes. Lives on
// the user-interface thread. A job's start and its end are appended to the journal and flushed
// at once, so that a batch cut off at any moment, a power cut included, comes back with every
// verdict it had; other rows' changes (check boxes) are gathered and appended at most once a
// second. The progress of running rows is not kept: a row cut off starts again from nothing.
// The whole list is written again only when rows come or go, when many rows changed at once,
// and when the journal has grown past the last snapshot, so that what a job costs to keep does
// not grow with the list.

#include "engine/batch_state_files.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <map>
#include <set>
#include <string>

class QComboBox;
class QLineEdit;
class QTableWidget;

class BatchStateKeeper : public QObject {
public:
    // `folder` ends in "/". The state is read from the list, the output format list and the
    // output folder field. Destroyed at a normal end of the program, it leaves nothing behind.
    BatchStateKeeper(std::string folder, QTableWidget* list, QComboBox* outputFormat,
                     QLineEdit* outputFolder, QObject* parent);

    // The list is kept from now on: a batch begins, or a restored batch waits to go on.
    void BeginKeeping();
    // The row's encoder is about to start, writing `outputPath`; `outputExisted`: a file was
    // there before the run.
    void RowStarted(int row, const std::string& outputPath, bool outputExisted);
    void RowEnded(int row);
    // A batch that went through every row is over and its state goes; a stopped one is kept,
    // to be taken up again.
    void BatchEnded(bool workedThrough);

    // Writes what is waiting at once, as a whole new snapshot (tests).
    void WriteNow();

private:
    struct RunningRow {
        std::string outputPath;
        bool outputExisted = false;
    };
    void RowsChanged(int first, int last);
    void ListReshaped();
    // Appends the gathered rows, or writes a snapshot where that is cheaper or due.
    void WriteGathered();
    void AppendRows(const std::set<int>& rows);
    SavedRow RowState(int row) const;
    BatchState Snapshot() const;

    OwnBatchStateFile m_file;
    QPointer<QTableWidget> m_list;
    QPointer<QComboBox> m_outputFormat;
    QPointer<QLineEdit> m_outputFolder;
    QTimer m_gather;
    bool m_keeping = false;
    bool m_reshaped = false; // rows came or went since the last snapshot
    std::set<int> m_changed; // rows changed since they were last written
    std::map<int, RunningRow> m_running;
};
