// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ravelcast_app.h"

#include "analysis/add_files_flow.h"
#include "analysis/analyzing_splash.h"
#include "analysis/job_list_drop.h"
#include "app/main_window.h"
#include "desktop/run_desktop_feedback.h"
#include "engine/batch_state.h"
#include "engine/batch_state_files.h"
#include "engine/batch_state_keeper.h"
#include "engine/conversion_engine.h"
#include "jobs/job_list.h"
#include "power/countdown_dialog.h"
#include "power/shutdown_countdown.h"
#include "settings/options_dialog.h"
#include "settings/settings_file.h"
#include "settings/settings_location.h"
#include "support/about_dialog.h"
#include "support/dialog_seam.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QToolButton>

#include <unistd.h>

// Gathers the controls the conversion engine works on, so the engine never holds the window
// itself. The status panels at indexes 1 and 2 are the output size and the time left. The lambdas
// hold form1 by reference and countdown by pointer, so they are valid only while both of those
// live; BatchState is not set here, and the caller fills it in.
EngineControls ConversionControls(TForm1& form1, ShutdownCountdown* countdown,
                                  RunDesktopFeedback* desktopFeedback) {
    EngineControls c;
    c.MessageParent = &form1;
    c.ListView1 = form1.ListView1;
    c.ConvertNowButton = form1.ConvertNowButton;
    c.AddFileButton = form1.AddFileButton;
    c.ProgressBar1 = form1.ProgressBar1;
    c.SizePanel = form1.StatusBar1Panels[1];
    c.TimeLeftPanel = form1.StatusBar1Panels[2];
    c.Edit1 = form1.Edit1;
    c.ComboOutputFormat = form1.ComboOutputFormat;
    c.ComboVideoCodec = form1.ComboVideoCodec;
    c.ComboAudioCodec = form1.ComboAudioCodec;
    c.ComboVideoSize = form1.ComboVideoSize;
    c.ComboVideoBitrate = form1.ComboVideoBitrate;
    c.ComboAudioBitrate = form1.ComboAudioBitrate;
    c.ComboVideoFramerate = form1.ComboVideoFramerate;
    c.ComboSamplingRate = form1.ComboSamplingRate;
    c.ComboAudioChannel = form1.ComboAudioChannel;
    c.ComboAspectRatio = form1.ComboAspectRatio;
    c.ComboLetterBox = form1.ComboLetterBox;
    c.ConversionCountTimer = form1.ConversionCountTimer;
    c.State = &form1.State();
    c.Values = &form1.Values();
    c.DesktopFeedback = desktopFeedback;
    c.DisableCombos = [&form1] { form1.DisableCombos(); };
    c.EnableCombos = [&form1] { form1.EnableCombos(); };
    c.SetJobListMenuEnabled = [&form1](bool enabled) { form1.SetJobListMenuEnabled(enabled); };
    c.BrowseForFolder = [&form1] { form1.ButtonBrowseForFolderClick(); };
    c.StartCountdown = [countdown] { countdown->StartCountdown(); };
    return c;
}

namespace {

// Builds the add-files flow from the window's controls in the same way. Its lambdas also hold
// form1 by reference, and the splash is passed on alongside the controls.
std::unique_ptr<AddFilesFlow> MakeAddFilesFlow(TForm1& form1, TFormAnalyzingSplash* splash) {
    AddFilesControls controls;
    controls.MainWindow = &form1;
    controls.Edit1 = form1.Edit1;
    controls.ListView1 = form1.ListView1;
    controls.AddFileButton = form1.AddFileButton;
    controls.ConvertNowButton = form1.ConvertNowButton;
    controls.Values = &form1.Values();
    controls.State = &form1.State();
    controls.DisableCombos = [&form1] { form1.DisableCombos(); };
    controls.EnableCombos = [&form1] { form1.EnableCombos(); };
    controls.AddJobRow = [&form1](const QString& path, const QString& frameSize,
                                  const QString& frameRate, const QString& duration) {
        form1.AddJobRow(path, frameSize, frameRate, duration);
    };
    return std::make_unique<AddFilesFlow>(std::move(controls), splash);
}

} // namespace

// The construction order follows the dependencies: the splash before the add-files flow that uses
// it, the countdown before the engine controls that start it, the feedback and batch keeper before
// the engine that reports to them, and the options dialog last.
RavelcastApp::RavelcastApp(std::string appDir, PowerOffRequest* powerOff,
                           std::function<void()> endProgram, DesktopServices desktop)
    : m_form1(std::make_unique<TForm1>(std::move(appDir))) {
    TForm1& form1 = *m_form1;
    // When the splash is done, its callback unlocks the option controls that were locked while
    // added files are analysed.
    m_formAnalyzingSplash = new TFormAnalyzingSplash(
        &form1.Values(), [&form1] { form1.EnableCombos(); }, &form1);
    m_addFiles = MakeAddFilesFlow(form1, m_formAnalyzingSplash);
    form1.SetAddFileHandler([this] { m_addFiles->AddSourceFiles(); });
    form1.SetAddFolderHandler([this] { m_addFiles->AddSourceFolder(); });
    new JobListDropTarget(form1.ListView1, m_addFiles.get());
    form1.SetBrowseForFolderHandler([this] { m_addFiles->ButtonBrowseForFolderClick(); });
    form1.SetEndAnalysisHook([this] { m_addFiles->EndForClose(); });

    m_formAbout = new TFormAbout(&form1);
    form1.AttachAboutBox(m_formAbout);

    m_form3 = new TForm3(&form1.State(), &form1);
    m_countdown =
        new ShutdownCountdown(&form1, &form1.State(), m_form3, powerOff, std::move(endProgram));

    m_desktopFeedback = new RunDesktopFeedback(
        {&form1, form1.ListView1, form1.ProgressBar1, &form1.State()}, desktop, &form1);
    // A child of the main window: destroyed with it at a normal end, it leaves no state.
    m_batchState = new BatchStateKeeper(SettingsFolder(), form1.ListView1, form1.ComboOutputFormat,
                                        form1.Edit1, &form1);
    // ConversionControls leaves BatchState empty, so the keeper created just above is added before
    // the controls are moved into the engine.
    EngineControls engineControls = ConversionControls(form1, m_countdown, m_desktopFeedback);
    engineControls.BatchState = m_batchState;
    m_engine = std::make_unique<ConversionEngine>(std::move(engineControls));
    ConversionEngine* engine = m_engine.get();
    // The feedback pulls its figures from the engine, and the engine calls ShowProgress on it
    // whenever those figures change.
    m_desktopFeedback->SetRunFigures([engine] { return engine->BatchFigures(); });
    engine->OnBatchFiguresChanged(m_desktopFeedback,
                                  [feedback = m_desktopFeedback] { feedback->ShowProgress(); });
    form1.SetConvertNowHandler([engine] { engine->ConvertNowButtonClick(); });
    form1.SetStopConvertHandler([engine] { engine->StopConvertButtonClick(); });

    // The options dialog comes last: its creation restores the settings file into controls
    // that must all exist by then. The restored format takes effect when the main window is
    // first shown.
    const SettingsControls settingsControls{form1.Edit1, form1.ComboOutputFormat,
                                            form1.ComboLetterBox};
    m_form4 = new TForm4(&form1, &form1.Values(), settingsControls,
                         [&form1] { form1.ApplyOutputFormat(); });
    form1.AttachOptionsDialog(m_form4, m_form4->CheckBoxOverWrite, m_form4->CheckBoxShutDown,
                              m_form4->CheckBoxKeepFolderTree);
    form1.SetSaveSettingsHook(
        [settingsControls, form4 = m_form4] { SaveSettings(settingsControls, *form4); });
    m_engine->AttachOptionCheckBoxes(m_form4->CheckBoxOverWrite, m_form4->CheckBoxShutDown,
                                     m_form4->CheckBoxKeepFolderTree);
    // The QPointer makes this report 1 once the options dialog has been destroyed, instead of
    // reading a deleted dialog.
    m_engine->AttachFilesAtOnce(
        [form4 = QPointer<TForm4>(m_form4)] { return form4 ? form4->FilesAtOnce() : 1; });
}

RavelcastApp::~RavelcastApp() = default;

// Offers a batch left from an earlier run. A leftover with no rows is discarded without asking.
// Both answers end with Discard, so the same leftover is offered only once.
void RavelcastApp::OfferLeftoverBatch() {
    std::optional<LeftoverBatch> leftover = TakeLeftoverBatch(SettingsFolder());
    if (!leftover) {
        return;
    }
    if (leftover->State().rows.empty()) {
        leftover->Discard();
        return;
    }
    TForm1& form1 = *m_form1;
    const QMessageBox::StandardButton answer = DialogSeam::Confirm(
        &form1, QCoreApplication::translate(kMessagesContext, kRestoreBatchQuestionText),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        // Before any rows are restored, the plan lists files to delete and the rows to bring back,
        // judged from each row's progress and frames cells.
        const RestorePlan plan = PlanRestore(leftover->State(), kJobProgress, kJobFrames);
        for (const std::string& path : plan.filesToRemove) {
            ::unlink(path.c_str());
        }
        const int format = form1.ComboOutputFormat->findText(
            QString::fromStdString(leftover->State().outputFormat));
        // The saved format is selected only if the list still holds it and it differs from the
        // current entry. The change handler is then called directly, so the profile's settings
        // follow the new selection.
        if (format >= 0 && format != form1.ComboOutputFormat->currentIndex()) {
            form1.ComboOutputFormat->setCurrentIndex(format);
            form1.ComboOutputFormatChange();
        }
        form1.Edit1->setText(QString::fromStdString(leftover->State().outputFolder));
        const auto cell = [](const SavedRow& row, JobColumn column) {
            return QString::fromStdString(row.cells[static_cast<std::size_t>(column)]);
        };
        for (const SavedRow& row : plan.rows) {
            form1.AddJobRow(cell(row, kJobFileName), cell(row, kJobVideoSize),
                            cell(row, kJobFrameRate), cell(row, kJobDuration));
            // AddJobRow appends, so the new row is the last one. Its output, progress and frames
            // cells are then overwritten with the saved texts, which AddJobRow does not fill from
            // the saved row.
            const int index = form1.ListView1->rowCount() - 1;
            for (const JobColumn column : {kJobOutput, kJobProgress, kJobFrames}) {
                SetJobCellText(form1.ListView1, index, column, cell(row, column));
            }
            SetJobChecked(form1.ListView1, index, row.checked);
            SetJobOutputSubfolder(
                form1.ListView1, index,
                QFile::decodeName(QByteArray::fromStdString(row.outputSubfolder)));
        }
        // The batch is this program's now, kept from here on under its own name.
        m_batchState->BeginKeeping();
    }
    leftover->Discard();
}
