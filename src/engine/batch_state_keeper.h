// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the running batch on disk (see batch_state.h) from the job list as it changes. Lives on
// the user-interface thread. The job loop's starts and verdicts are written at once, so that a
// batch cut off at any moment comes back with every verdict it had; the many small changes in
// between (progress, frame counts) are gathered and written at most once a second.

#include "engine/batch_state_files.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <map>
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

    // Writes what is waiting at once (tests).
    void WriteNow();

private:
    struct RunningRow {
        std::string outputPath;
        bool outputExisted = false;
    };
    void ListChanged();
    BatchState Snapshot() const;

    OwnBatchStateFile m_file;
    QPointer<QTableWidget> m_list;
    QPointer<QComboBox> m_outputFormat;
    QPointer<QLineEdit> m_outputFolder;
    QTimer m_gather;
    bool m_keeping = false;
    std::map<int, RunningRow> m_running;
};
