// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/add_files_flow.h"

#include "analysis/analyzing_splash.h"
#include "analysis/look_ahead_analysis.h"
#include "analysis/open_dialog_filter.h"
#include "analysis/source_folder.h"
#include "base/conversion_state.h"
#include "jobs/job_list.h"
#include "support/check_required_files.h"
#include "support/dialog_seam.h"
#include "support/startup_values.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <optional>
#include <string>
#include <vector>

namespace {

QString FromText(const std::string& text) {
    return QString::fromStdString(text);
}

// The open dialog's entries in Qt's form, their descriptions in the user's language and their
// patterns as they are.
QStringList ShownFilterEntries() {
    // Each shown entry is the translated description followed by the rest of QtFilterEntry's text
    // (the patterns), kept as Qt wrote it; QtFilterEntry's text starts with the untranslated
    // description, which the substr cuts off.
    QStringList shown;
    for (const OpenDialogFilterEntry& entry : OpenDialogFilterEntries()) {
        const std::string qtEntry = QtFilterEntry(entry);
        shown << QCoreApplication::translate(kOpenDialogFilterContext, entry.description.data()) +
                     FromText(qtEntry.substr(entry.description.size()));
    }
    return shown;
}

// The entry the dialog reported, given in Qt's form or as the bare description; 0 when none.
int ShownFilterIndex(const QStringList& shown, const QString& selected) {
    // `shown` is built from these same entries in the same order, so `entries[index]` pairs with
    // `shown[index]`.
    const std::vector<OpenDialogFilterEntry>& entries = OpenDialogFilterEntries();
    for (qsizetype index = 0; index < shown.size(); ++index) {
        const QString description = QCoreApplication::translate(kOpenDialogFilterContext,
                                                                entries[index].description.data());
        if (selected == shown[index] || selected == description) {
            return static_cast<int>(index);
        }
    }
    // With no match the first entry is preselected the next time the dialog opens.
    return 0;
}

} // namespace

SourceSelection SourcesInFolder(const QString& folder) {
    // Names go to the listing in the local 8-bit encoding and come back through decodeName, the
    // same conversion AnalyseChosenFiles uses on the way out, so each path survives the round
    // trip.
    const FolderListing listing = ListSourceFolder(QFile::encodeName(folder).toStdString());
    SourceSelection sources;
    sources.paths.reserve(static_cast<qsizetype>(listing.files.size()));
    sources.subfolders.reserve(static_cast<qsizetype>(listing.files.size()));
    for (const FolderSource& file : listing.files) {
        sources.paths << QFile::decodeName(QByteArray::fromStdString(file.path));
        // Paths and subfolders are appended in pairs, keeping the one-subfolder-per-path rule of
        // SourceSelection.
        sources.subfolders << QFile::decodeName(QByteArray::fromStdString(file.subfolder));
    }
    sources.unreadableFolders = listing.unreadableFolders;
    return sources;
}

// The probe's hooks add a row and remember it, scroll it into view, and ask whether the main
// window has closed; they capture `this` and only run during AnalyseFile.
AddFilesFlow::AddFilesFlow(AddFilesControls controls, TFormAnalyzingSplash* splash)
    : m_controls(std::move(controls)), m_splash(splash),
      m_probe(SourceProbeHooks{[this](const QString& path, const QString& frameSize,
                                      const QString& frameRate, const QString& duration) {
                                   AddJobRowAndRemember(path, frameSize, frameRate, duration);
                               },
                               [this] { ShowNewRow(); }, [this] { return m_givenUp; }}) {}

void AddFilesFlow::AddSourceFiles() {
    StartupValues& values = *m_controls.Values;
    // Runs before the lock: it unlocks the controls on its way out.
    if (CheckRequiredFiles(values.AppDir, m_controls.MainWindow, m_controls.EnableCombos)) {
        return;
    }
    // From here every way out must unlock the combos again: directly when nothing is chosen,
    // otherwise through AnalyseChosenFiles.
    m_controls.DisableCombos();

    const QStringList entries = ShownFilterEntries();
    OpenFilesRequest request;
    request.filter = entries.join(QStringLiteral(";;"));
    // `m_filterIndex` only ever comes from ShownFilterIndex, which returns an index of `entries`
    // or 0, so `at` stays in range.
    request.selectedFilter = entries.at(m_filterIndex);
    // Qt's own dialog shows the descriptions exactly as they are written; desktop dialogs
    // would cut them at the first parenthesis or append the pattern list.
    request.options = QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails;
    // While the dialog runs its own event loop, AcceptsDroppedFiles refuses drops because of this
    // flag.
    m_openDialogUp = true;
    const OpenFilesAnswer answer = DialogSeam::OpenFiles(m_controls.MainWindow, request);
    m_openDialogUp = false;
    if (answer.files.isEmpty()) {
        m_controls.EnableCombos();
        return;
    }
    m_filterIndex = ShownFilterIndex(entries, answer.selectedFilter);
    // Files chosen by name have no subfolders and no unreadable folders.
    AnalyseChosenFiles(SourceSelection{answer.files, {}, 0});
}

void AddFilesFlow::AddSourceFolder() {
    if (!AcceptsDroppedFiles()) {
        return;
    }
    StartupValues& values = *m_controls.Values;
    if (CheckRequiredFiles(values.AppDir, m_controls.MainWindow, m_controls.EnableCombos)) {
        return;
    }
    m_controls.DisableCombos();
    // The last added folder is offered again only while it still exists as a folder; otherwise the
    // home folder.
    const QString start = !m_lastAddedFolder.isEmpty() && QFileInfo(m_lastAddedFolder).isDir()
                              ? m_lastAddedFolder
                              : QDir::homePath();
    m_openDialogUp = true;
    const QString chosen = DialogSeam::ChooseFolder(
        m_controls.MainWindow, QCoreApplication::translate("AddFilesFlow", "Add Folder"), start);
    m_openDialogUp = false;
    if (chosen.isEmpty()) {
        m_controls.EnableCombos();
        return;
    }
    m_lastAddedFolder = chosen;
    AnalyseChosenFiles(SourcesInFolder(chosen));
}

bool AddFilesFlow::AcceptsDroppedFiles() const {
    const StartupValues& values = *m_controls.Values;
    // Any one of these refuses: a dialog of this flow is open, "Add File" is disabled, an analysis
    // is running or its dialog is shown, or a run is converting.
    return !m_openDialogUp && m_controls.AddFileButton->isEnabled() && !values.AnalysisRunning &&
           !values.AnalysisDialogShown && !m_controls.State->Converting.load();
}

void AddFilesFlow::AddDroppedFiles(const SourceSelection& sources) {
    // A drop with no readable files but some unreadable folders still goes on, so the user is told
    // about the folders.
    if ((sources.paths.isEmpty() && sources.unreadableFolders == 0) || !AcceptsDroppedFiles()) {
        return;
    }
    if (CheckRequiredFiles(m_controls.Values->AppDir, m_controls.MainWindow,
                           m_controls.EnableCombos)) {
        return;
    }
    m_controls.DisableCombos();
    AnalyseChosenFiles(sources);
}

void AddFilesFlow::AnalyseChosenFiles(const SourceSelection& sources) {
    StartupValues& values = *m_controls.Values;
    const QStringList& paths = sources.paths;
    // Nothing to analyse: the unreadable folders are reported and the controls unlocked, without
    // showing the analysis dialog.
    if (paths.isEmpty()) {
        ReportUnreadableFolders(sources.unreadableFolders);
        m_controls.EnableCombos();
        return;
    }
    m_givenUp = false;
    // Set before the dialog is shown; while it holds, the dialog refuses to close.
    values.AnalysisDialogShown = true;
    m_splash->ShowOverMainWindow();
    m_controls.ConvertNowButton->setEnabled(false);
    m_controls.AddFileButton->setEnabled(false);
    values.AnalysisRunning = true;

    std::optional<QString> failure;
    try {
        std::vector<std::string> localPaths;
        localPaths.reserve(static_cast<size_t>(paths.size()));
        for (const QString& path : paths) {
            localPaths.push_back(QFile::encodeName(path).toStdString());
        }
        LookAheadSettings settings;
        settings.appDir = values.AppDir;
        settings.probeTimeLimitMs = m_probeTimeLimitMs;
        settings.lanes = LookAheadAnalysis::DefaultLanes();
        LookAheadAnalysis analyses(std::move(localPaths), settings);
        // Points at the object on this stack frame so that EndForClose can end it; StopLookAhead
        // clears it before the object goes out of scope.
        m_analyses = &analyses;
        try {
            const qsizetype count = paths.size();
            for (qsizetype index = 0; index < count; ++index) {
                // A selection without subfolders (files added by name) gives every file an empty
                // subfolder.
                m_subfolder =
                    index < sources.subfolders.size() ? sources.subfolders.at(index) : QString();
                if (!AnalyseFile(analyses, index, paths.at(index))) {
                    // Cancel has unlocked the controls already. The file in hand was
                    // finished; the work ahead of it is dropped and its encoders ended before
                    // anything new can start.
                    StopLookAhead(analyses);
                    // False: Cancel already re-enabled the combos.
                    CloseAnalysis(false);
                    ReportUnreadableFolders(sources.unreadableFolders);
                    return;
                }
            }
            StopLookAhead(analyses);
        } catch (...) {
            // The background work is ended and waited for before `analyses` is destroyed by the
            // unwinding, then the error goes to the handlers below.
            StopLookAhead(analyses);
            throw;
        }
    } catch (const std::exception& error) {
        // Errors from the analysis, including those rethrown by AnalyseFile, are read as local
        // 8-bit text.
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure =
            QCoreApplication::translate("AddFilesFlow", "The analysis of the chosen files failed.");
    }
    // The window is put back in order before the failure is reported.
    CloseAnalysis(true);
    if (failure) {
        ReportFailure(*failure);
    }
    // Also reached after a successful run, so unreadable folders are reported last, after the rows
    // are in.
    ReportUnreadableFolders(sources.unreadableFolders);
}

bool AddFilesFlow::AnalyseFile(LookAheadAnalysis& analyses, qsizetype index, const QString& path) {
    // The failure flag belongs to one file; a previous file's failure must not trigger the
    // fallback below.
    m_probe.ClearProbeFailed();
    m_splash->Panel1->setText(QFileInfo(path).fileName());
    // Button2Click clears this flag; the file's name is already shown, but nothing of it is taken.
    if (!m_controls.Values->AnalysisRunning) {
        return false;
    }
    // Cleared so that ShowNewRow does nothing unless this file actually adds a row.
    m_newRow = QPersistentModelIndex();

    std::optional<FileAnalysis> analysis = analyses.Take(static_cast<size_t>(index));
    // After EndForClose this returns true, but EndForClose has also cleared AnalysisRunning, so
    // the next file returns false at the check above and the loop ends without adding rows or
    // reporting folders.
    if (m_givenUp || !analysis) {
        return true;
    }
    if (analysis->error) {
        // Rethrown so that AnalyseChosenFiles closes the dialog and reports the error text.
        std::rethrow_exception(analysis->error);
    }
    if (analysis->probed) {
        m_probe.ApplyProbe(path, analysis->direct, false);
        // Only when the first probe failed and a second form of the analysis exists is the probe
        // applied again, with the flag set.
        if (m_probe.ProbeFailed() && analysis->directShow) {
            m_probe.ApplyProbe(path, *analysis->directShow, true);
        }
    } else {
        // Sources that were not probed get their row from the texts the analysis read.
        AddJobRowAndRemember(path, FromText(analysis->frameSize), FromText(analysis->frameRate),
                             FromText(analysis->duration));
    }
    ShowNewRow();
    return true;
}

void AddFilesFlow::StopLookAhead(LookAheadAnalysis& analyses) {
    analyses.End();
    // Waited for, so that no encoder of this run is still working when the dialog closes or a new
    // run starts.
    analyses.WaitUntilStopped();
    m_analyses = nullptr;
}

void AddFilesFlow::EndForClose() {
    StartupValues& values = *m_controls.Values;
    // No analysis dialog means no analysis to end.
    if (!values.AnalysisDialogShown) {
        return;
    }
    // From here AnalyseFile adds no rows, the probe is told the window has closed, and no
    // unreadable folders are reported.
    m_givenUp = true;
    if (values.AnalysisRunning) {
        m_splash->Button2Click();
    }
    // The loop below is still on the stack, and the program only leaves its event loop once
    // the loop has returned: the dialog goes now, and the encoders are ended rather than
    // waited for.
    values.AnalysisDialogShown = false;
    m_splash->close();
    if (m_analyses != nullptr) {
        m_analyses->End();
    }
}

void AddFilesFlow::AddJobRowAndRemember(const QString& path, const QString& frameSize,
                                        const QString& frameRate, const QString& duration) {
    // AddJobRow appends, so the new row is the last one.
    m_controls.AddJobRow(path, frameSize, frameRate, duration);
    QTableWidget* list = m_controls.ListView1;
    if (!m_subfolder.isEmpty()) {
        SetJobOutputSubfolder(list, list->rowCount() - 1, m_subfolder);
    }
    // Column 0 is enough to identify the row for visualRect and scrollTo.
    m_newRow = QPersistentModelIndex(list->model()->index(list->rowCount() - 1, 0));
}

void AddFilesFlow::ShowNewRow() {
    // Invalid when this file added no row or the user removed it while it was being analysed.
    if (!m_newRow.isValid()) {
        return;
    }
    QTableWidget* list = m_controls.ListView1;
    const QModelIndex row = m_newRow;
    // A row that shows even in part stays where it is.
    if (list->visualRect(row).intersects(list->viewport()->rect())) {
        return;
    }
    // EnsureVisible scrolls only as far as needed to bring the row into view.
    list->scrollTo(row, QAbstractItemView::EnsureVisible);
}

void AddFilesFlow::CloseAnalysis(bool enableCombos) {
    // Cleared before close() so that the dialog's close query lets it go.
    m_controls.Values->AnalysisDialogShown = false;
    m_splash->close();
    m_controls.ConvertNowButton->setEnabled(true);
    m_controls.AddFileButton->setEnabled(true);
    m_controls.Values->AnalysisRunning = false;
    if (enableCombos) {
        m_controls.EnableCombos();
    }
}

void AddFilesFlow::ReportFailure(const QString& text) {
    DialogSeam::Message(m_controls.MainWindow, {QStringLiteral("Kestrel Video Converter"), text,
                                                QMessageBox::Critical, QMessageBox::Ok});
}

void AddFilesFlow::ReportUnreadableFolders(int count) {
    // Nothing is reported when no folder failed or the main window closed during the analysis.
    if (count <= 0 || m_givenUp) {
        return;
    }
    // Singular and plural are separate texts so each can be translated whole.
    const QString text =
        count == 1
            ? QCoreApplication::translate(
                  "AddFilesFlow", "1 folder could not be read; the files in it were not added.")
            : QCoreApplication::translate(
                  "AddFilesFlow", "%1 folders could not be read; the files in them were not added.")
                  .arg(count);
    DialogSeam::Inform(m_controls.MainWindow, text);
}

void AddFilesFlow::ButtonBrowseForFolderClick() {
    // The browse command is ignored while files are analysed or a run converts.
    if (m_splash->isVisible() || m_controls.State->Converting.load()) {
        return;
    }
    // The last chosen folder is offered only while it still exists; otherwise the home folder.
    const QString start = !m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir()
                              ? m_lastFolder
                              : QDir::homePath();
    const QString chosen = DialogSeam::ChooseFolder(m_controls.MainWindow, BrowseHeadline(), start);
    if (chosen.isEmpty()) {
        return;
    }
    m_lastFolder = chosen;
    // A chosen folder replaces whatever was typed in the output field; Cancel leaves the field as
    // it was.
    m_controls.Edit1->setText(chosen);
}
