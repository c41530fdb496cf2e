// SPDX-License-Identifier: GPL-3.0-or-later
// The main window offscreen: its start-up state, its layout, locking, closing, the job list
// and the commands that lead elsewhere.

#include "app/main_window.h"
#include "jobs/job_list.h"
#include "support/help.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <thread>

// Gives gtest a printer for QString, so a failed comparison shows the text in quotes instead of
// raw bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Each test gets a fresh TForm1 built on its own temporary folder, so no test sees rows, settings
// or state left by another.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT_TRUE stops the test here, before any form is built, when the temporary folder
        // could not be made.
        ASSERT_TRUE(m_appDir.isValid());
        m_form = std::make_unique<TForm1>(AppDir());
    }
    // Tests may install a URL opener that captures their own locals by reference; resetting it
    // after every test keeps a later test from reaching a lambda whose captures are gone.
    void TearDown() override { SetExternalUrlOpener(nullptr); }

    // The trailing slash matters: the start-up test compares Values().AppDir with this exact
    // string, and the help test appends "help.html" straight onto it.
    std::string AppDir() const { return m_appDir.path().toStdString() + "/"; }
    // Rows differ by index, so a count of 2 gives "/media/clip 0.avi" lasting "00:00:10" and
    // "/media/clip 1.avi" lasting "00:00:11"; distinct names let Captions show which rows a
    // removal left.
    void AddRows(int count) {
        for (int i = 0; i < count; ++i) {
            m_form->AddJobRow(QStringLiteral("/media/clip %1.avi").arg(i),
                              QStringLiteral("640 x 480"), QStringLiteral("30"),
                              QStringLiteral("00:00:%1").arg(10 + i));
        }
    }
    // Collects every row's check state from top to bottom, so a whole list can be compared in a
    // single expectation.
    std::vector<bool> Checks() const {
        std::vector<bool> checks;
        for (int row = 0; row < m_form->ListView1->rowCount(); ++row) {
            checks.push_back(IsJobChecked(m_form->ListView1, row));
        }
        return checks;
    }
    // Collects the file-name column of every row from top to bottom.
    std::vector<QString> Captions() const {
        std::vector<QString> captions;
        for (int row = 0; row < m_form->ListView1->rowCount(); ++row) {
            captions.push_back(JobCellText(m_form->ListView1, row, kJobFileName));
        }
        return captions;
    }

    // Declared before m_form, so it is destroyed after it, since members are destroyed in reverse
    // order; the form is torn down while its folder still exists.
    QTemporaryDir m_appDir;
    std::unique_ptr<TForm1> m_form;
};

TEST_F(MainWindow, StartsUpWithoutSettingsAsDesigned) {
    TForm1& form = *m_form;
    EXPECT_EQ(form.ComboLetterBox->currentText(), "LetterBox");
    EXPECT_EQ(form.Label14->text(), "100%");
    EXPECT_EQ(form.TrackBar1->value(), 5);
    EXPECT_EQ(form.Edit1->text(), "");
    EXPECT_TRUE(form.Edit1->isReadOnly());
    EXPECT_FALSE(form.Edit1->isEnabled());
    EXPECT_EQ(form.ComboOutputFormat->currentText(), "iPod (*.mp4)");
    // 19 entries with room for 30 visible ones, so the whole list drops down without a scroll bar;
    // Values().FormatDropDownCount below holds the same 30.
    EXPECT_EQ(form.ComboOutputFormat->count(), 19);
    EXPECT_EQ(form.ComboOutputFormat->maxVisibleItems(), 30);
    EXPECT_EQ(form.ComboAspectRatio->currentText(), "Original ");
    EXPECT_EQ(form.ComboAudioChannel->currentText(), "Stereo");
    EXPECT_EQ(form.windowTitle(), "Kestrel Ravelcast");
    EXPECT_EQ(form.Values().AppDir, AppDir());
    EXPECT_EQ(form.Values().VolumeLevel, "50");
    EXPECT_EQ(form.Values().LastFormatIndex, 0);
    EXPECT_EQ(form.Values().FormatDropDownCount, 30);
    EXPECT_TRUE(form.Values().SuppressShutdownPrompt);
    EXPECT_FALSE(form.Values().AnalysisRunning);
    // The timer is set up with a two-second interval but is not started by construction.
    EXPECT_FALSE(form.ConversionCountTimer->isActive());
    EXPECT_EQ(form.ConversionCountTimer->interval(), 2000);
    EXPECT_EQ(form.ListView1->rowCount(), 0);
    EXPECT_EQ(form.ProgressBar1->minimum(), 0);
    EXPECT_EQ(form.ProgressBar1->maximum(), 100);

    // Part of the set-up happens only on the first show: before it the shutdown prompt is
    // suppressed, after it the suppression is off and the video size selector reads "320 x 240".
    form.show();
    EXPECT_FALSE(form.Values().SuppressShutdownPrompt);
    EXPECT_EQ(form.ComboVideoSize->currentText(), "320 x 240");
}

TEST_F(MainWindow, FixedClientAreaAndBands) {
    m_form->show();
    // Lets pending layout and resize events run, so the sizes read below are the settled ones.
    QApplication::processEvents();
    // The client area below the menu bar: the bands and the status bar.
    EXPECT_EQ(m_form->width(), 765);
    // The menu bar is left out of the sum, so this check holds whatever height the menu bar takes.
    EXPECT_EQ(m_form->centralWidget()->height() + m_form->StatusBar1->height(), 512);
    // Equal minimum and maximum sizes keep the user from resizing the window, and the maximize
    // button is dropped as well.
    EXPECT_EQ(m_form->minimumSize(), m_form->maximumSize());
    EXPECT_FALSE(m_form->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The bands are looked up by object name, so these names are part of what the test pins down.
    EXPECT_EQ(m_form->findChild<QWidget*>("ToolbarBand")->height(), 40);
    EXPECT_EQ(m_form->findChild<QWidget*>("OutputBand")->height(), 54);
    EXPECT_EQ(m_form->findChild<QWidget*>("ListBand")->height(), 201);
    EXPECT_EQ(m_form->ComboOutputFormat->width(), 330);
}

TEST_F(MainWindow, ControlsCarryTheirNamesAndTexts) {
    struct Named {
        const char* name;
        // The trailing spaces in some expected texts, as in "Clear All ", are part of the text
        // being compared.
        const char* text; // nullptr: no text to compare
    };
    const Named controls[] = {
        {"AddFileButton", "Add File"},
        {"RemoveButton", "Remove File"},
        {"ClearAllButton", "Clear All "},
        {"StopConvertButton", "Stop Convert"},
        {"ConvertNowButton", "Go Convert "},
        {"ButtonStopSmall", "Stop"},
        {"ButtonBrowseForFolder", nullptr},
        {"Edit1", nullptr},
        {"ListView1", nullptr},
        {"TrackBar1", nullptr},
        {"Label14", "100%"},
        {"ProgressBar1", nullptr},
        {"StatusBar1", nullptr},
        {"ComboOutputFormat", nullptr},
        {"ComboVideoCodec", nullptr},
        {"ComboVideoSize", nullptr},
        {"ComboVideoBitrate", nullptr},
        {"ComboVideoFramerate", nullptr},
        {"ComboAudioCodec", nullptr},
        {"ComboAudioBitrate", nullptr},
        {"ComboAudioChannel", nullptr},
        {"ComboSamplingRate", nullptr},
        {"ComboLetterBox", nullptr},
        {"ComboAspectRatio", nullptr},
    };
    for (const Named& control : controls) {
        // Puts the control's name on every failure reported inside this pass of the loop.
        SCOPED_TRACE(control.name);
        auto* widget = m_form->findChild<QWidget*>(QString::fromLatin1(control.name));
        // ASSERT_NE ends the whole test at the first name that no child carries.
        ASSERT_NE(widget, nullptr);
        // Entries without a text are only checked for existence.
        if (control.text == nullptr) {
            continue;
        }
        // Only buttons and labels have their text compared; a control of any other type passes
        // once it is found.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), control.text);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(label->text(), control.text);
        }
    }
    // The five main buttons must be auto-raised, bold and carry an icon.
    for (auto* button : {m_form->AddFileButton, m_form->RemoveButton, m_form->ClearAllButton,
                         m_form->StopConvertButton, m_form->ConvertNowButton}) {
        EXPECT_TRUE(button->autoRaise());
        EXPECT_TRUE(button->font().bold());
        EXPECT_FALSE(button->icon().isNull());
    }
    // The group titles keep a leading and a trailing space.
    EXPECT_EQ(m_form->GroupBox1->title(), " Audio Settings ");
    EXPECT_EQ(m_form->GroupBox2->title(), " Video Settings ");
    EXPECT_EQ(m_form->GroupBox3->title(), " General Settings ");
}

TEST_F(MainWindow, LabelsNameTheirSelectors) {
    // Each caption must match its label's text exactly, trailing space included, and that label's
    // buddy must be the control listed beside it.
    const std::pair<const char*, QWidget*> captions[] = {
        {"Output Folder :", m_form->Edit1},
        {"Set Output Format :", m_form->ComboOutputFormat},
        {"Audio Codec : ", m_form->ComboAudioCodec},
        {"Audio Bitrate :", m_form->ComboAudioBitrate},
        {"Audio Channels :", m_form->ComboAudioChannel},
        {"Sampling Rate : ", m_form->ComboSamplingRate},
        {"Video Codec : ", m_form->ComboVideoCodec},
        {"Video Size : ", m_form->ComboVideoSize},
        {"Video Bitrate : ", m_form->ComboVideoBitrate},
        {"Video Framerate : ", m_form->ComboVideoFramerate},
        {"Video Zoom : ", m_form->ComboLetterBox},
        {"Aspect Ratio : ", m_form->ComboAspectRatio},
        {"Volume : ", m_form->TrackBar1},
    };
    const QList<QLabel*> labels = m_form->findChildren<QLabel*>();
    for (const auto& [text, buddy] : captions) {
        SCOPED_TRACE(text);
        // The first label with the caption wins, so with two labels sharing a caption only the
        // first is checked.
        auto found = std::find_if(labels.begin(), labels.end(),
                                  [&](QLabel* label) { return label->text() == text; });
        ASSERT_NE(found, labels.end());
        EXPECT_EQ((*found)->buddy(), buddy);
    }
}

// Linux fonts are wider than the ones the fixed layout was first drawn for: every caption must
// still show whole.
TEST_F(MainWindow, EveryTextShowsWhole) {
    m_form->show();
    QApplication::processEvents();
    // Hidden and empty labels are skipped; each remaining label must be at least as wide as its
    // text in its own font.
    for (QLabel* label : m_form->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) {
            continue;
        }
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
            << label->objectName().toStdString();
    }
    // Tool buttons are measured against their size hint, which takes in the icon and the style's
    // margins as well as the text.
    for (QToolButton* button : m_form->findChildren<QToolButton*>()) {
        if (button->isVisible() && !button->text().isEmpty()) {
            EXPECT_GE(button->width(), button->sizeHint().width())
                << button->objectName().toStdString();
        }
    }
    // The small Stop button gets its own check: at least 8 pixels beyond the width of "Stop".
    EXPECT_GE(m_form->ButtonStopSmall->width(),
              m_form->ButtonStopSmall->fontMetrics().horizontalAdvance("Stop") + 8);
    const QHeaderView* header = m_form->ListView1->horizontalHeader();
    // Each header section needs its title's width plus 6 pixels.
    for (int column = 0; column < kJobColumnCount; ++column) {
        const QString title = m_form->ListView1->horizontalHeaderItem(column)->text();
        EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(title) + 6)
            << title.toStdString();
    }
    // Every entry any profile puts into a selector fits beside the drop-down arrow.
    for (int format = 0; format < m_form->ComboOutputFormat->count(); ++format) {
        // ApplyOutputFormat refills the selectors for the chosen format, so every profile's
        // entries get measured; 24 pixels are kept for the arrow, so an entry 200 pixels wide
        // needs a combo at least 224 wide.
        m_form->ComboOutputFormat->setCurrentIndex(format);
        m_form->ApplyOutputFormat();
        for (QComboBox* combo : m_form->findChildren<QComboBox*>()) {
            for (int i = 0; i < combo->count(); ++i) {
                EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->itemText(i)) + 24,
                          combo->width())
                    << combo->objectName().toStdString() << ": "
                    << combo->itemText(i).toStdString();
            }
        }
    }
}

TEST_F(MainWindow, JobListColumnsAndBehaviour) {
    // Titles and widths by column index; the widths add up to 722 pixels.
    const std::pair<const char*, int> columns[] = {
        {"Video File Name", 310}, {"Video Size", 90}, {"FrameRate", 80}, {"Duration", 60},
        {"Output", 65},           {"Progress", 57},   {"Frames", 60}};
    QTableWidget* list = m_form->ListView1;
    ASSERT_EQ(list->columnCount(), 7);
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(list->horizontalHeaderItem(column)->text(), columns[column].first);
        EXPECT_EQ(list->columnWidth(column), columns[column].second);
    }
    EXPECT_TRUE(list->showGrid());
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    // Cells cannot be edited from the list in any way.
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The inactive highlight matches the active one, so the selected row stays marked when focus
    // leaves the list.
    EXPECT_EQ(list->palette().color(QPalette::Inactive, QPalette::Highlight),
              list->palette().color(QPalette::Active, QPalette::Highlight));
}

TEST_F(MainWindow, StatusBarPanelsAndTooltips) {
    // Three panels: "Ready" at 150 pixels, then two empty panels of 300 and 50.
    const std::pair<const char*, int> panels[] = {{"Ready", 150}, {"", 300}, {"", 50}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_form->StatusBar1Panels[i]->text(), panels[i].first);
        EXPECT_EQ(m_form->StatusBar1Panels[i]->width(), panels[i].second);
    }
    EXPECT_EQ(m_form->ComboLetterBox->toolTip(), "Add a letterbox to keep video aspect ratio");
    EXPECT_EQ(m_form->TrackBar1->toolTip(), "100% is the original video volume");
    // Both tool tips stay up for 30000 ms, that is 30 seconds.
    EXPECT_EQ(m_form->ComboLetterBox->toolTipDuration(), 30000);
    EXPECT_EQ(m_form->TrackBar1->toolTipDuration(), 30000);
}

TEST_F(MainWindow, MenusInOrder) {
    // Turns separators into "-", so a menu's order, separators included, compares as one vector.
    auto texts = [](const QMenu* menu) {
        std::vector<QString> items;
        for (const QAction* action : menu->actions()) {
            items.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return items;
    };
    const QList<QAction*> bar = m_form->menuBar()->actions();
    ASSERT_EQ(bar.size(), 3);
    EXPECT_EQ(bar[0]->text(), "File");
    EXPECT_EQ(bar[1]->text(), "Options");
    EXPECT_EQ(bar[2]->text(), "Help");
    EXPECT_EQ(texts(bar[0]->menu()),
              (std::vector<QString>{"Add Files", "Add Folder\u2026", "-", "Convert", "-", "Exit"}));
    EXPECT_EQ(texts(bar[1]->menu()), (std::vector<QString>{"Set Options"}));
    EXPECT_EQ(texts(bar[2]->menu()),
              (std::vector<QString>{"Open Help File", "-", "Visit Kestrel Website", "-", "About"}));
    // PopupListView1 is the job list's context menu.
    EXPECT_EQ(texts(m_form->PopupListView1),
              (std::vector<QString>{"Check All Items", "Uncheck All Items", "-",
                                    "Remove Selected Item", "Clear All Items"}));
}

TEST_F(MainWindow, VolumeSliderShowsItsPercentage) {
    // The label is the position times 20 percent, for example 6 gives "120%", while the stored
    // level does not scale evenly: 2 gives "5" but 3 gives "30". Position 5 comes last because it
    // is the starting value; setting it first would change nothing and trigger no update.
    const std::tuple<int, const char*, const char*> positions[] = {
        {0, "0%", "0"},    {1, "20%", "2"},     {2, "40%", "5"},
        {3, "60%", "30"},  {4, "80%", "40"},    {6, "120%", "60"},
        {9, "180%", "90"}, {10, "200%", "100"}, {5, "100%", "50"}};
    for (const auto& [position, label, level] : positions) {
        m_form->TrackBar1->setValue(position);
        EXPECT_EQ(m_form->Label14->text(), label) << position;
        EXPECT_EQ(m_form->Values().VolumeLevel, level) << position;
    }
}

// The widgets and menu actions that DisableCombos and EnableCombos switch together.
struct LockedControls {
    std::vector<QWidget*> widgets;
    std::vector<QAction*> actions;
};

LockedControls LockedBy(TForm1& form) {
    return {{form.ComboOutputFormat, form.ComboVideoSize, form.ComboVideoBitrate,
             form.ComboVideoFramerate, form.ComboAudioBitrate, form.ComboAudioChannel,
             form.ComboVideoCodec, form.ComboLetterBox, form.ComboSamplingRate,
             form.ComboAudioCodec, form.ClearAllButton, form.RemoveButton, form.TrackBar1,
             form.ComboAspectRatio},
            {form.AddFiles1, form.Convert1, form.Exit1, form.OpenHelpFile1,
             form.VisitKestrelWebsite1, form.About1, form.SetOptions1}};
}

TEST_F(MainWindow, DisableAndEnableCombosTouchExactlyTheirControls) {
    // The check boxes are declared after the dialog, so they are destroyed first and leave their
    // parent before it deletes its children; the reverse order would delete them twice.
    QDialog options;
    QCheckBox overwrite(&options);
    QCheckBox shutDown(&options);
    // Attaching the options dialog brings its two check boxes under the same lock.
    m_form->AttachOptionsDialog(&options, &overwrite, &shutDown);
    const LockedControls locked = LockedBy(*m_form);

    m_form->DisableCombos();
    for (QWidget* widget : locked.widgets) {
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    }
    for (QAction* action : locked.actions) {
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    }
    EXPECT_FALSE(overwrite.isEnabled());
    EXPECT_FALSE(shutDown.isEnabled());
    // The callers look after these themselves.
    for (QWidget* widget : {static_cast<QWidget*>(m_form->AddFileButton),
                            static_cast<QWidget*>(m_form->ConvertNowButton),
                            static_cast<QWidget*>(m_form->StopConvertButton),
                            static_cast<QWidget*>(m_form->ButtonBrowseForFolder),
                            static_cast<QWidget*>(m_form->ListView1)}) {
        EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
    }

    m_form->EnableCombos();
    for (QWidget* widget : locked.widgets) {
        EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
    }
    for (QAction* action : locked.actions) {
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    }
    EXPECT_TRUE(overwrite.isEnabled());
    EXPECT_TRUE(shutDown.isEnabled());
}

TEST_F(MainWindow, EnableCombosFollowsTheAspectRule) {
    // Formats 16, 17 and 18 leave the aspect selector off after re-enabling, while 0, 12, 14 and
    // 15 turn it back on.
    const std::pair<int, bool> formats[] = {{16, false}, {17, false}, {18, false}, {0, true},
                                            {12, true},  {15, true},  {14, true}};
    for (const auto& [index, allowed] : formats) {
        m_form->ComboOutputFormat->setCurrentIndex(index);
        // The format is applied before the disable and enable pair, so EnableCombos decides the
        // aspect selector from the format just chosen.
        m_form->ApplyOutputFormat();
        m_form->DisableCombos();
        m_form->EnableCombos();
        EXPECT_EQ(m_form->ComboAspectRatio->isEnabled(), allowed) << index;
    }
}

TEST_F(MainWindow, LockingFromAWorkerThreadHappensOnTheUiThread) {
    bool disabledSeen = false;
    // DisableCombos and EnableCombos are called from a thread other than the one that owns the
    // widgets.
    std::thread worker([&] {
        m_form->DisableCombos();
        // DisableCombos returns once the work is done on the user-interface thread.
        disabledSeen = !m_form->ComboVideoSize->isEnabled();
        m_form->EnableCombos();
    });
    // Serve the worker's requests until it is finished.
    while (!m_form->ComboVideoSize->isEnabled() || !disabledSeen) {
        // Each call runs pending events for up to 10 ms, which carries out the worker's queued
        // requests.
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    worker.join();
    EXPECT_TRUE(disabledSeen);
    EXPECT_TRUE(m_form->ComboVideoSize->isEnabled());
}

TEST_F(MainWindow, CloseIsRefusedWhileAJobRunsOrThePowerOffCountdownRuns) {
    int saves = 0;
    m_form->SetSaveSettingsHook([&] { ++saves; });
    m_form->show();
    // Converting, a pending power-off, or both must each make close return false and leave the
    // window shown; the third field is false in every case listed.
    const std::tuple<bool, bool, bool> cases[] = {
        {true, false, false}, {false, true, false}, {true, true, false}};
    for (const auto& [converting, shutdownPending, closes] : cases) {
        // The flags are set directly on the form's state, with no real job or countdown running.
        m_form->State().Converting = converting;
        m_form->State().ShutdownPending = shutdownPending;
        EXPECT_EQ(m_form->close(), closes);
        EXPECT_TRUE(m_form->isVisible());
    }
    // A refused close does not save.
    EXPECT_EQ(saves, 0);

    m_form->State().Converting = false;
    m_form->State().ShutdownPending = false;
    // With both flags cleared, close succeeds and saves exactly once.
    EXPECT_TRUE(m_form->close());
    EXPECT_EQ(saves, 1);
}

TEST_F(MainWindow, FailingSaveDoesNotKeepTheWindowOpen) {
    // The test expects close to succeed and the window to hide, so an exception thrown by the save
    // must not escape close.
    m_form->SetSaveSettingsHook([] { throw std::runtime_error("disk full"); });
    m_form->show();
    EXPECT_TRUE(m_form->close());
    EXPECT_FALSE(m_form->isVisible());
}

TEST_F(MainWindow, ExitEndsTheProgramWithoutCloseQueryOrSaving) {
    int saves = 0;
    m_form->SetSaveSettingsHook([&] { ++saves; });
    m_form->State().Converting = false;
    m_form->show();
    // Exit is triggered from the running event loop because it ends that loop; triggered before
    // exec, it would have no loop to end.
    QTimer::singleShot(0, m_form->Exit1, &QAction::trigger);
    // A watchdog so that a broken Exit fails the test instead of hanging it.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // On a hang the watchdog ends the loop with 7, which fails the comparison with 0 below.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    watchdog.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    // Exit ends the loop without saving, and the window is still shown because no close took
    // place.
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(m_form->isVisible());
}

TEST_F(MainWindow, JobListOperationsOnEmptyAndFullLists) {
    // Empty list: nothing happens, nothing breaks.
    m_form->CheckAllItems1->trigger();
    m_form->UncheckAllItems1->trigger();
    m_form->RemoveButton->click();
    m_form->ClearAllItems1->trigger();
    EXPECT_EQ(m_form->ListView1->rowCount(), 0);

    // New rows start checked.
    AddRows(4);
    EXPECT_EQ(Checks(), (std::vector<bool>{true, true, true, true}));
    m_form->UncheckAllItems1->trigger();
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false, false}));
    m_form->CheckAllItems1->trigger();
    EXPECT_EQ(Checks(), (std::vector<bool>{true, true, true, true}));

    // No selection: Remove does nothing.
    m_form->ListView1->clearSelection();
    m_form->RemoveButton->click();
    m_form->RemoveSelectedItem1->trigger();
    EXPECT_EQ(m_form->ListView1->rowCount(), 4);

    // Selecting row 1 removes "/media/clip 1.avi"; rows 2 and 3 move up.
    m_form->ListView1->selectRow(1);
    m_form->RemoveButton->click();
    EXPECT_EQ(Captions(), (std::vector<QString>{"/media/clip 0.avi", "/media/clip 2.avi",
                                                "/media/clip 3.avi"}));
    // The removed row takes the selection with it: a second click (a double click on the
    // button) must not remove the row that moved up into its place.
    m_form->RemoveButton->click();
    EXPECT_EQ(m_form->ListView1->rowCount(), 3);
    // Row 2 is now "/media/clip 3.avi", and the menu item removes it the same way the button does.
    m_form->ListView1->selectRow(2);
    m_form->RemoveSelectedItem1->trigger();
    EXPECT_EQ(Captions(), (std::vector<QString>{"/media/clip 0.avi", "/media/clip 2.avi"}));

    // The button and the menu item both empty the list.
    m_form->ClearAllButton->click();
    EXPECT_EQ(m_form->ListView1->rowCount(), 0);
    AddRows(2);
    m_form->ClearAllItems1->trigger();
    EXPECT_EQ(m_form->ListView1->rowCount(), 0);
}

TEST_F(MainWindow, AddJobRowAppendsACheckedRowWithTheSelectedExtension) {
    AddRows(1);
    SetJobChecked(m_form->ListView1, 0, false);
    // Changing the format also rewrites the Output cell of existing rows, including the unchecked
    // row 0, as the last expectation shows.
    m_form->ComboOutputFormat->setCurrentIndex(13); // 3G2
    m_form->ApplyOutputFormat();
    // The name with quotes is stored as given, and a null duration shows as an empty cell.
    m_form->AddJobRow(QStringLiteral("/media/a \"quoted\" name.mpg"), QStringLiteral("0 x 0"),
                      QStringLiteral("0"), QString());

    ASSERT_EQ(m_form->ListView1->rowCount(), 2);
    // The new row comes checked even though the row before it was unchecked.
    EXPECT_EQ(Checks(), (std::vector<bool>{false, true}));
    const std::pair<JobColumn, const char*> cells[] = {
        {kJobFileName, "/media/a \"quoted\" name.mpg"},
        {kJobVideoSize, "0 x 0"},
        {kJobFrameRate, "0"},
        {kJobDuration, ""},
        {kJobOutput, "3G2"},
        {kJobProgress, ""},
        {kJobFrames, ""}};
    for (const auto& [column, text] : cells) {
        EXPECT_EQ(JobCellText(m_form->ListView1, 1, column), text) << column;
    }
    EXPECT_EQ(JobCellText(m_form->ListView1, 0, kJobOutput), "3G2");
    // Users cannot edit a cell.
    EXPECT_FALSE(m_form->ListView1->item(1, kJobFileName)->flags() & Qt::ItemIsEditable);
}

TEST_F(MainWindow, ContextMenuCanBeSwitchedOff) {
    m_form->show();
    AddRows(1);
    // The signal is emitted directly with a point inside the list, so no real mouse event is
    // needed.
    const QPoint inside(20, 5);
    m_form->SetJobListMenuEnabled(false);
    emit m_form->ListView1->customContextMenuRequested(inside);
    EXPECT_FALSE(m_form->PopupListView1->isVisible());
    m_form->SetJobListMenuEnabled(true);
    emit m_form->ListView1->customContextMenuRequested(inside);
    EXPECT_TRUE(m_form->PopupListView1->isVisible());
    // Hides the popup so it does not stay open while the fixture tears down.
    m_form->PopupListView1->hide();
}

TEST_F(MainWindow, CommandsReachTheirHandlers) {
    // Each counter records one command, so a click that reaches the wrong handler shows up as a
    // wrong count.
    int addFile = 0, convert = 0, stop = 0, browse = 0;
    m_form->SetAddFileHandler([&] { ++addFile; });
    m_form->SetConvertNowHandler([&] { ++convert; });
    m_form->SetStopConvertHandler([&] { ++stop; });
    m_form->SetBrowseForFolderHandler([&] { ++browse; });

    // The menu action and the button both reach the add-file handler, giving 2; both stop buttons
    // reach the stop handler, also 2.
    m_form->AddFiles1->trigger();
    m_form->AddFileButton->click();
    m_form->Convert1->trigger();
    m_form->ButtonStopSmall->click();
    m_form->StopConvertButton->click();
    m_form->ButtonBrowseForFolder->click();
    EXPECT_EQ(addFile, 2);
    EXPECT_EQ(convert, 1);
    EXPECT_EQ(stop, 2);
    EXPECT_EQ(browse, 1);

    // The menu item clicks the button, so a disabled button keeps the item from working.
    m_form->ConvertNowButton->setEnabled(false);
    m_form->Convert1->trigger();
    EXPECT_EQ(convert, 1);
}

TEST_F(MainWindow, DialogsOpenWithoutBlocking) {
    // Both dialogs are parented to the form; they are locals, so they are destroyed at the end of
    // the test, before the fixture deletes the form.
    QDialog options(m_form.get());
    QCheckBox overwrite(&options);
    QCheckBox shutDown(&options);
    QDialog about(m_form.get());
    m_form->AttachOptionsDialog(&options, &overwrite, &shutDown);
    m_form->AttachAboutBox(&about);
    m_form->show();

    m_form->SetOptions1->trigger();
    // Each dialog is shown without being modal, so the trigger returns at once and the test goes
    // on; a modal run would block here.
    EXPECT_TRUE(options.isVisible());
    EXPECT_FALSE(options.isModal());
    m_form->About1->trigger();
    EXPECT_TRUE(about.isVisible());
    EXPECT_FALSE(about.isModal());
}

TEST_F(MainWindow, HelpAndWebsiteOpenThroughTheDesktop) {
    std::vector<QUrl> opened;
    // The opener records URLs instead of opening them, and TearDown removes it before `opened`
    // goes away.
    SetExternalUrlOpener([&](const QUrl& url) { opened.push_back(url); });
    m_form->OpenHelpFile1->trigger();
    m_form->VisitKestrelWebsite1->trigger();
    ASSERT_EQ(opened.size(), 2u);
    // The help file is opened as a local-file URL built from the application folder.
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(AppDir() + "help.html")));
    EXPECT_EQ(opened[1], QUrl(QString::fromLatin1(kKestrelWebsite)));
}

} // namespace

int main(int argc, char** argv) {
    // The QApplication has to exist before any widget is made; it also takes out the arguments Qt
    // recognises and updates argc before gtest parses what is left.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrel Video Converter"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
