// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/job_list.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPalette>
#include <QTableWidget>

#include <array>

namespace {

// One column's fixed look: the untranslated header word, translated when the list is set up, its
// starting width in pixels, and the alignment shared by the header and every cell of the column.
struct ColumnLayout {
    const char* header;
    int width;
    Qt::Alignment alignment;
};

// Must equal the context given to QT_TRANSLATE_NOOP in the tables below, or translate finds none
// of their entries and shows the English words.
constexpr char kContext[] = "JobList";

// SetUpJobList and MakeCell index this by JobColumn value, so the entries keep the order of the
// column enumeration.
constexpr std::array<ColumnLayout, kJobColumnCount> kColumns{{
    {QT_TRANSLATE_NOOP("JobList", "Video File Name"), 310, Qt::AlignLeft | Qt::AlignVCenter},
    {QT_TRANSLATE_NOOP("JobList", "Video Size"), 90, Qt::AlignCenter},
    {QT_TRANSLATE_NOOP("JobList", "FrameRate"), 80, Qt::AlignCenter},
    {QT_TRANSLATE_NOOP("JobList", "Duration"), 60, Qt::AlignCenter},
    {QT_TRANSLATE_NOOP("JobList", "Output"), 65, Qt::AlignCenter},
    {QT_TRANSLATE_NOOP("JobList", "Progress"), 57, Qt::AlignCenter},
    {QT_TRANSLATE_NOOP("JobList", "Frames"), 60, Qt::AlignCenter},
}};

// The words the program itself writes into cells. The run, the watchdog, the batch state and
// the restore read them back, so a cell keeps the word as written (kWrittenTextRole) and only
// shows it in the user's language.
constexpr std::array<const char*, 5> kCellWords{
    QT_TRANSLATE_NOOP("JobList", "Done"),    QT_TRANSLATE_NOOP("JobList", "Failed"),
    QT_TRANSLATE_NOOP("JobList", "Aborted"), QT_TRANSLATE_NOOP("JobList", "Re-scan"),
    QT_TRANSLATE_NOOP("JobList", "Unknown"),
};
// Set only on cells whose shown text differs from the written word; JobCellText reads this role
// first and the visible text otherwise.
constexpr int kWrittenTextRole = Qt::UserRole + 1;

// No edit flag, so cell texts change only through the functions below.
constexpr Qt::ItemFlags kCellFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;

// An exact, case-sensitive match against the English words: "Failed" shows in the loaded
// translation, while anything else, such as "37%" or a path, is shown unchanged.
QString ShownText(const QString& text) {
    for (const char* word : kCellWords) {
        if (text == QLatin1String(word)) {
            return QCoreApplication::translate(kContext, word);
        }
    }
    return text;
}

// In English the shown text is the written one and nothing more is kept.
void SetCellText(QTableWidgetItem* cell, const QString& text) {
    const QString shown = ShownText(text);
    // Clearing an old role matters: otherwise a Progress cell that held "Failed" and now gets
    // "37%" would still read back "Failed" through JobCellText.
    if (shown != text) {
        cell->setData(kWrittenTextRole, text);
    } else if (cell->data(kWrittenTextRole).isValid()) {
        cell->setData(kWrittenTextRole, QVariant());
    }
    cell->setText(shown);
}

// The file name cell's role that holds the row's sub-folder (beside the written text's role).
constexpr int kOutputSubfolderRole = Qt::UserRole + 2;

// Only the file name cell lets the user toggle a check box; SetJobChecked gives it its state. The
// table takes the new item over once it is set.
QTableWidgetItem* MakeCell(JobColumn column, const QString& text) {
    auto* cell = new QTableWidgetItem();
    SetCellText(cell, text);
    cell->setTextAlignment(kColumns[column].alignment);
    cell->setFlags(column == kJobFileName ? (kCellFlags | Qt::ItemIsUserCheckable) : kCellFlags);
    return cell;
}

// Lets the getters answer empty or false, and the setters do nothing, for a row or column outside
// the table, such as row -1.
bool ValidCell(const QTableWidget* list, int row, int column) {
    return row >= 0 && row < list->rowCount() && column >= 0 && column < kJobColumnCount;
}

void SetEveryCheckBox(QTableWidget* list, Qt::CheckState state) {
    for (int row = 0; row < list->rowCount(); ++row) {
        if (QTableWidgetItem* cell = list->item(row, kJobFileName)) {
            cell->setCheckState(state);
        }
    }
}

} // namespace

// The table takes over each header item. Rows can be selected only whole and one at a time, and no
// trigger opens an editor.
void SetUpJobList(QTableWidget* list) {
    list->setColumnCount(kJobColumnCount);
    for (int column = 0; column < kJobColumnCount; ++column) {
        auto* header =
            new QTableWidgetItem(QCoreApplication::translate(kContext, kColumns[column].header));
        header->setTextAlignment(kColumns[column].alignment);
        list->setHorizontalHeaderItem(column, header);
        list->setColumnWidth(column, kColumns[column].width);
    }
    list->horizontalHeader()->setHighlightSections(false);
    list->horizontalHeader()->setStretchLastSection(false);
    list->verticalHeader()->hide();
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed a little taller than one line of text: a font 16 pixels high gives 20-pixel
    // rows, which the user cannot drag to another height.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->setShowGrid(true);
    list->setWordWrap(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setTextElideMode(Qt::ElideRight);

    // The selected row stays marked while the user works elsewhere in the window.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    list->setPalette(palette);
}

void AppendJobRow(QTableWidget* list, const QString& sourcePath, const QString& frameSize,
                  const QString& frameRate, const QString& duration, const QString& extension) {
    // Painting stays off while the row's cells are made and then returns to what it was, so a
    // caller that had already turned it off keeps it off.
    const bool updates = list->updatesEnabled();
    list->setUpdatesEnabled(false);
    const int row = list->rowCount();
    list->insertRow(row);
    // The last two cells, Progress and Frames, start empty.
    const std::array<QString, kJobColumnCount> texts{sourcePath, frameSize, frameRate, duration,
                                                     extension,  QString(), QString()};
    for (int column = 0; column < kJobColumnCount; ++column) {
        list->setItem(row, column, MakeCell(static_cast<JobColumn>(column), texts[column]));
    }
    list->setUpdatesEnabled(updates);
    // rowCount() - 1 is the row just inserted, so every new job starts checked.
    SetJobChecked(list, list->rowCount() - 1, true);
}

void CheckAllJobs(QTableWidget* list) {
    SetEveryCheckBox(list, Qt::Checked);
}

void UncheckAllJobs(QTableWidget* list) {
    SetEveryCheckBox(list, Qt::Unchecked);
}

// Under single selection at most one row is selected; when none is, nothing is removed.
void RemoveSelectedJob(QTableWidget* list) {
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        return;
    }
    list->removeRow(selected.first().row());
    // The view hands the selection on to the row that moves up; the list keeps none, so that
    // the next Remove takes only a row the user picks.
    list->clearSelection();
}

// Dropping every row deletes its cells, and their written words and sub-folders with them.
void ClearAllJobs(QTableWidget* list) {
    list->setRowCount(0);
}

// Gives the written word, not its translation, so a caller comparing with "Failed" or "Done" works
// in every language; empty for a cell outside the table or not yet made.
QString JobCellText(const QTableWidget* list, int row, JobColumn column) {
    if (!ValidCell(list, row, column)) {
        return QString();
    }
    const QTableWidgetItem* cell = list->item(row, column);
    if (cell == nullptr) {
        return QString();
    }
    const QVariant written = cell->data(kWrittenTextRole);
    return written.isValid() ? written.toString() : cell->text();
}

void SetJobCellText(QTableWidget* list, int row, JobColumn column, const QString& text) {
    if (!ValidCell(list, row, column)) {
        return;
    }
    if (QTableWidgetItem* cell = list->item(row, column)) {
        // The same text again would still repaint the cell and tell every listener (screen
        // readers among them) of a change: an encoder repeats its frame count and percentage.
        if (JobCellText(list, row, column) != text) {
            SetCellText(cell, text);
        }
    } else {
        // A row slot without a cell gets a new one with its column's alignment and flags.
        list->setItem(row, column, MakeCell(column, text));
    }
}

// A partly checked box counts as unchecked, and so does a missing cell.
bool IsJobChecked(const QTableWidget* list, int row) {
    if (!ValidCell(list, row, kJobFileName)) {
        return false;
    }
    const QTableWidgetItem* cell = list->item(row, kJobFileName);
    return cell != nullptr && cell->checkState() == Qt::Checked;
}

void SetJobChecked(QTableWidget* list, int row, bool checked) {
    if (!ValidCell(list, row, kJobFileName)) {
        return;
    }
    if (QTableWidgetItem* cell = list->item(row, kJobFileName)) {
        cell->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

// Empty where no sub-folder was stored, since an empty QVariant converts to an empty string.
QString JobOutputSubfolder(const QTableWidget* list, int row) {
    if (!ValidCell(list, row, kJobFileName)) {
        return QString();
    }
    const QTableWidgetItem* cell = list->item(row, kJobFileName);
    return cell != nullptr ? cell->data(kOutputSubfolderRole).toString() : QString();
}

void SetJobOutputSubfolder(QTableWidget* list, int row, const QString& subfolder) {
    if (!ValidCell(list, row, kJobFileName)) {
        return;
    }
    if (QTableWidgetItem* cell = list->item(row, kJobFileName)) {
        // An empty sub-folder removes the data, which leaves the row as if none had been set.
        cell->setData(kOutputSubfolderRole, subfolder.isEmpty() ? QVariant() : QVariant(subfolder));
    }
}
