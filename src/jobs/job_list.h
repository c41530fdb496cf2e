// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The job list: one row per source file, the only store of jobs. A job is known by its row
// index during a run, so rows are never added or removed while a run is busy.
//
// Everything here touches the list widget and therefore runs on the user-interface thread; the
// conversion worker reaches these through RunOnUiThread.

#include <QString>

class QTableWidget;

// Columns left to right. The file name column carries the row's check box.
enum JobColumn : int {
    kJobFileName = 0,
    kJobVideoSize,
    kJobFrameRate,
    kJobDuration,
    kJobOutput,
    kJobProgress,
    kJobFrames,
    kJobColumnCount,
};

// Headers, widths and behaviour: grid lines, whole-row single selection, read-only cells, and a
// selection that stays visible when the list loses the focus.
void SetUpJobList(QTableWidget* list);

// Appends a checked row: the source path, the three analysis texts, the output extension, an
// empty progress and an empty frame count. One repaint for the whole row.
void AppendJobRow(QTableWidget* list, const QString& sourcePath, const QString& frameSize,
                  const QString& frameRate, const QString& duration, const QString& extension);

void CheckAllJobs(QTableWidget* list);
void UncheckAllJobs(QTableWidget* list);
// Does nothing without a selected row.
void RemoveSelectedJob(QTableWidget* list);
void ClearAllJobs(QTableWidget* list);

// Cell access for the flows that read and write rows. An out-of-range row or column reads as
// empty and is not written. A text a cell already shows is not written again. A cell reads back
// exactly what was written into it; the words the program writes itself ("Done", "Failed",
// "Aborted", "Re-scan", "Unknown") are shown in the user's language, so a translation never changes
// what the run, a retry or a restore reads.
QString JobCellText(const QTableWidget* list, int row, JobColumn column);
void SetJobCellText(QTableWidget* list, int row, JobColumn column, const QString& text);
bool IsJobChecked(const QTableWidget* list, int row);
void SetJobChecked(QTableWidget* list, int row, bool checked);

// Where a file added with a whole folder lies under that folder ("Artist/Album"), kept with
// its row so that its output can go to the same place under the output folder. Empty for a
// file added by name. Not shown in any column.
QString JobOutputSubfolder(const QTableWidget* list, int row);
void SetJobOutputSubfolder(QTableWidget* list, int row, const QString& subfolder);
