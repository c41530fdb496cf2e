// SPDX-License-Identifier: GPL-3.0-or-later
// The format change and the option panels, driven the way a user drives them: picking an entry
// in the real output format selector of the real main window (offscreen).

#include "app/main_window.h"
#include "jobs/job_list.h"
#include "profiles/option_panels.h"
#include "profiles/profile_catalogue.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using Entries = std::vector<std::string>;

// The lists as the user sees them, written out here independently of the program's tables.
const Entries kPlayerVideoCodecs{"MPEG4", "XVid", "H264"};
// The lists are compared as exact text, so the spelling "XVID" here and "XVid" in the player list
// must each match what their selector shows.
const Entries kMobileVideoCodecs{"MPEG4", "H263", "XVID"};
// The mobile sizes are a subset of the general list and, unlike it, have no "Original Video Size"
// entry at the top.
const Entries kMobileVideoSizes{"128 x 96 (SQCIF)", "160 x 120 (QVGA)", "176 x 144 (QCIF)",
                                "208 x 176",        "220 x 176",        "320 x 240 (VGA)",
                                "352 x 288 (CIF)"};
const Entries kGeneralVideoSizes{
    "Original Video Size", "128 x 96 (SQCIF)", "160 x 120 (QVGA)", "176 x 120", "176 x 144 (QCIF)",
    "192 x 144",           "208 x 176",        "220 x 176",        "240 x 180", "320 x 200",
    "320 x 240 (VGA)",     "352 x 240",        "352 x 288 (CIF)",  "480 x 272", "480 x 360",
    "480 x 480",           "480 x 576",        "624 x 352",        "640 x 352", "640 x 480",
    "704 x 576 (4CIF)",    "720 x 480",        "720 x 576"};
// Player profiles offer four bitrates; the handheld list below is the same with "800 Kbps" added
// as its second entry.
const Entries kPlayerVideoBitrates{"512 Kbps", "1200 Kbps", "1500 Kbps", "2500 Kbps"};
const Entries kHandheldVideoBitrates{"512 Kbps", "800 Kbps", "1200 Kbps", "1500 Kbps", "2500 Kbps"};
const Entries kMobileVideoBitrates{"48 Kbps",  "64 Kbps",  "96 Kbps",
                                   "128 Kbps", "256 Kbps", "512 Kbps"};
const Entries kGeneralVideoBitrates{"192 Kbps",  "200 Kbps",  "216 Kbps", "384 Kbps",
                                    "512 Kbps",  "640 Kbps",  "768 Kbps", "1000 Kbps",
                                    "1200 Kbps", "1500 Kbps", "2500 Kbps"};
// Frame rates start with "Auto", which every panel with video in this table selects.
const Entries kStandardFrameRates{"Auto",     "14.985 fps", "15.0 fps", "23.975 fps",
                                  "25.0 fps", "29.97 fps",  "30.0 fps"};
const Entries kMobileFrameRates{"Auto", "11 fps", "14.985 fps", "15 fps"};
const Entries kStandardAudioBitrates{"32 Kbps",  "40 Kbps",  "48 Kbps",  "64 Kbps",  "80 Kbps",
                                     "96 Kbps",  "112 Kbps", "128 Kbps", "160 Kbps", "192 Kbps",
                                     "224 Kbps", "256 Kbps", "320 Kbps"};
// Only two audio bitrates for the mobile profiles, and those panels select the larger one, "48
// Kbps".
const Entries kMobileAudioBitrates{"32 Kbps", "48 Kbps"};
const Entries kPlayerSampleRates{"22050 Hz", "32000 Hz", "44100 Hz", "48000 Hz"};
const Entries kStandardSampleRates{"8000 Hz",  "16000 Hz", "22050 Hz", "32000 Hz",
                                   "44100 Hz", "48000 Hz", "54000 Hz", "96000 Hz"};
// Differs from kStandardSampleRates only in the two spaces in "8000  Hz"; the comparison is by
// exact text, so that spacing is part of what the WAV panel must show.
const Entries kWaveSampleRates{"8000  Hz", "16000 Hz", "22050 Hz", "32000 Hz",
                               "44100 Hz", "48000 Hz", "54000 Hz", "96000 Hz"};
const Entries kMobileSampleRates{"8000  Hz", "16000 Hz"};

// The expected state of one combo box: its entries in display order and its current text; an empty
// list means the combo must be cleared and have no current index.
struct Selector {
    Entries entries;
    std::string selected;
};
// A one-entry list that selects its only entry, e.g. One("320 x 240") gives {{"320 x 240"}, "320 x
// 240"}.
Selector One(const std::string& entry) {
    return {{entry}, entry};
}
// Used for the video selectors of audio-only profiles, which must end up with no entries and
// current text "".
const Selector kEmpty{{}, ""};

// One row per profile: the display name to pick, then the expected state of each of the seven
// option selectors.
struct PanelCase {
    const char* profile;
    Selector videoCodec, videoSize, videoBitrate, videoFramerate;
    Selector audioCodec, audioBitrate, samplingRate;
    bool mobile; // selects "Mono" and "LetterBox"
};

// Built once on first use as a function-local static, so the returned reference stays valid for
// every test; rows are reached by display name through Pick, not by position in the format
// selector.
const std::vector<PanelCase>& Panels() {
    static const std::vector<PanelCase> cases{
        {"iPod (*.mp4)",
         {kPlayerVideoCodecs, "MPEG4"},
         One("320 x 240"),
         {kPlayerVideoBitrates, "512 Kbps"},
         {kStandardFrameRates, "Auto"},
         One("mpeg4aac"),
         {kStandardAudioBitrates, "64 Kbps"},
         {kPlayerSampleRates, "44100 Hz"},
         false},
        {"iPod Extra (640 x 480) (*.mp4)",
         {kPlayerVideoCodecs, "MPEG4"},
         One("640 x 480"),
         {kPlayerVideoBitrates, "1200 Kbps"},
         {kStandardFrameRates, "Auto"},
         One("mpeg4aac"),
         {kStandardAudioBitrates, "80 Kbps"},
         {kStandardSampleRates, "44100 Hz"},
         false},
        {"iPod Video For TV (*.mp4)",
         {kPlayerVideoCodecs, "MPEG4"},
         One("640 x 480"),
         {kPlayerVideoBitrates, "1200 Kbps"},
         {kStandardFrameRates, "Auto"},
         One("mpeg4aac"),
         {kStandardAudioBitrates, "80 Kbps"},
         {kStandardSampleRates, "44100 Hz"},
         false},
        {"iPod Touch (*.mp4)",
         One("MPEG4"),
         One("480 x 320"),
         {kHandheldVideoBitrates, "1200 Kbps"},
         {kStandardFrameRates, "Auto"},
         One("mpeg4aac"),
         {kStandardAudioBitrates, "80 Kbps"},
         {kStandardSampleRates, "44100 Hz"},
         false},
        {"iPhone (*.mp4)",
         One("MPEG4"),
         One("480 x 320"),
         {kHandheldVideoBitrates, "1200 Kbps"},
         {kStandardFrameRates, "Auto"},
         One("mpeg4aac"),
         {kStandardAudioBitrates, "80 Kbps"},
         {kStandardSampleRates, "44100 Hz"},
         false},
        {"iPod Touch Extra (640 x 480) (*.mp4)",
         One("MPEG4"),
         One("640 x 480"),
         {kHandheldVideoBitrates, "1500 Kbps"},
         {kStandardFrameRates, "Auto"},
         One("mpeg4aac"),
         {kStandardAudioBitrates, "80 Kbps"},
         {kStandardSampleRates, "44100 Hz"},
         false},
        {"iPod Touch Wide Screen (*.mp4)",
         One("MPEG4"),
         One("720 x 406"),
         {kHandheldVideoBitrates, "1500 Kbps"},
         {kStandardFrameRates, "Auto"},
         One("mpeg4aac"),
         {kStandardAudioBitrates, "128 Kbps"},
         {kStandardSampleRates, "44100 Hz"},
         false},
        {"iPhone Wide Screen (*.mp4)",
         One("MPEG4"),
         One("720 x 406"),
         {kHandheldVideoBitrates, "1500 Kbps"},
         {kStandardFrameRates, "Auto"},
         One("mpeg4aac"),
         {kStandardAudioBitrates, "128 Kbps"},
         {kStandardSampleRates, "44100 Hz"},
         false},
        {"iPhone Extra (640 x 480) (*.mp4)",
         One("MPEG4"),
         One("640 x 480"),
         {kHandheldVideoBitrates, "1500 Kbps"},
         {kStandardFrameRates, "Auto"},
         One("mpeg4aac"),
         {kStandardAudioBitrates, "128 Kbps"},
         {kStandardSampleRates, "44100 Hz"},
         false},
        {"Apple TV (*.mp4)",
         One("MPEG4"),
         One("640 x 480"),
         {kHandheldVideoBitrates, "1500 Kbps"},
         {kStandardFrameRates, "Auto"},
         One("mpeg4aac"),
         {kStandardAudioBitrates, "128 Kbps"},
         {kStandardSampleRates, "44100 Hz"},
         false},
        {"3GP - 3rd Generation Partnership Project (*.3gp)",
         {kMobileVideoCodecs, "MPEG4"},
         {kMobileVideoSizes, "176 x 144 (QCIF)"},
         {kMobileVideoBitrates, "128 Kbps"},
         {kMobileFrameRates, "Auto"},
         One("amr_nb"),
         {kMobileAudioBitrates, "48 Kbps"},
         {kMobileSampleRates, "8000  Hz"},
         true},
        {"3G2 - 3rd Generation Partnership Project 2 (*.3g2)",
         {kMobileVideoCodecs, "MPEG4"},
         {kMobileVideoSizes, "176 x 144 (QCIF)"},
         {kMobileVideoBitrates, "128 Kbps"},
         {kMobileFrameRates, "Auto"},
         {{"mpeg4aac", "amr_nb"}, "mpeg4aac"},
         {kMobileAudioBitrates, "48 Kbps"},
         {kMobileSampleRates, "8000  Hz"},
         true},
        {"MOV - QuickTime Video (*.mov)",
         One("MPEG4_QT"),
         {kGeneralVideoSizes, "Original Video Size"},
         {kGeneralVideoBitrates, "1200 Kbps"},
         {kStandardFrameRates, "Auto"},
         One("mpeg4aac_qt"),
         {kStandardAudioBitrates, "128 Kbps"},
         {kStandardSampleRates, "48000 Hz"},
         false},
        {"M4A - Mpeg4 Audio File (*.m4a)",
         kEmpty,
         kEmpty,
         kEmpty,
         kEmpty,
         One("mpeg4aac"),
         {kStandardAudioBitrates, "128 Kbps"},
         {kStandardSampleRates, "44100 Hz"},
         false},
        {"MP3 - Mpeg Layer3 Audio (*.mp3)",
         kEmpty,
         kEmpty,
         kEmpty,
         kEmpty,
         One("mp3"),
         {kStandardAudioBitrates, "192 Kbps"},
         {kStandardSampleRates, "48000 Hz"},
         false},
        {"WAV - Waveform Audio (*.wav)",
         kEmpty,
         kEmpty,
         kEmpty,
         kEmpty,
         One("pcm_s16le"),
         {kStandardAudioBitrates, "128 Kbps"},
         {kWaveSampleRates, "44100 Hz"},
         false},
    };
    return cases;
}

// Reads the combo back as the user sees it; with no entries Qt reports an empty current text,
// which is what kEmpty expects.
Selector Shown(const QComboBox* combo) {
    Selector shown;
    for (int i = 0; i < combo->count(); ++i) {
        shown.entries.push_back(combo->itemText(i).toStdString());
    }
    shown.selected = combo->currentText().toStdString();
    return shown;
}

// Failure messages carry the combo's object name, since many selectors are checked in one loop
// iteration.
void ExpectSelector(const QComboBox* combo, const Selector& expected) {
    const Selector shown = Shown(combo);
    EXPECT_EQ(shown.entries, expected.entries) << combo->objectName().toStdString();
    EXPECT_EQ(shown.selected, expected.selected) << combo->objectName().toStdString();
    // For an expected empty list, also demands index -1 rather than accepting any blank current
    // text.
    if (expected.entries.empty()) {
        EXPECT_EQ(combo->currentIndex(), -1) << combo->objectName().toStdString();
    }
}

// Each test gets a fresh temporary application folder and a new main window, so no selector state
// carries over from another test.
class FormatChange : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp skips the test body if the temporary folder could not be made.
        ASSERT_TRUE(m_appDir.isValid());
        // The window is given the folder path with a trailing slash appended.
        m_form = std::make_unique<TForm1>(m_appDir.path().toStdString() + "/");
        // Showing the window installs the panel of whatever format is selected at that moment, as
        // the start-up tests further down show.
        m_form->show();
    }

    // What a user's pick does: the entry becomes current, then `activated` fires.
    void Pick(int index) {
        // The index is set first so the handler for activated reads the new selection; setting it
        // alone installs nothing, as ProgramSelectionRaisesNoFormatChange shows.
        m_form->ComboOutputFormat->setCurrentIndex(index);
        emit m_form->ComboOutputFormat->activated(index);
    }
    void Pick(const std::string& entry) {
        // findText gives -1 for an unknown entry; the ASSERT then returns from this helper only,
        // so Pick(index) is never reached with -1.
        const int index = m_form->ComboOutputFormat->findText(QString::fromStdString(entry));
        ASSERT_GE(index, 0) << entry;
        Pick(index);
    }
    // A user choice in one of the option selectors.
    static void Choose(QComboBox* combo, const char* entry) {
        const int index = combo->findText(QString::fromLatin1(entry));
        ASSERT_GE(index, 0) << entry;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Rows get distinct names "/media/clip 0.avi", "/media/clip 1.avi" and so on, with the same
    // size, rate and duration, so the per-row checks can tell rows apart.
    void AddRows(int count) {
        for (int i = 0; i < count; ++i) {
            m_form->AddJobRow(QStringLiteral("/media/clip %1.avi").arg(i),
                              QStringLiteral("320 x 240"), QStringLiteral("25"),
                              QStringLiteral("00:01:00"));
        }
    }
    QString Cell(int row, JobColumn column) const {
        return JobCellText(m_form->ListView1, row, column);
    }

    QTemporaryDir m_appDir;
    std::unique_ptr<TForm1> m_form;
};

// Runs 3 predecessors times 16 panels, 48 transitions in all, including iPod picked straight after
// iPod, which still installs because activated fires again.
TEST_F(FormatChange, EveryProfileInstallsItsPanelWhateverCameBefore) {
    // Predecessors that leave different lists, channels and letterbox choices behind.
    const std::vector<std::string> before{"iPod (*.mp4)",
                                          "3GP - 3rd Generation Partnership Project (*.3gp)",
                                          "WAV - Waveform Audio (*.wav)"};
    for (const std::string& previous : before) {
        for (const PanelCase& panel : Panels()) {
            SCOPED_TRACE(previous + " -> " + panel.profile);
            Pick(previous);
            // Set against what most panels choose: non-mobile panels must bring "Stereo" back, and
            // mobile panels must set "LetterBox" over this "None".
            Choose(m_form->ComboLetterBox, "None");
            Choose(m_form->ComboAudioChannel, "Mono");
            // The previous pick's lists are still in place here, so each expectation below shows
            // that the new panel replaced them entirely.
            Pick(panel.profile);

            EXPECT_EQ(m_form->ComboOutputFormat->currentText().toStdString(), panel.profile);
            ExpectSelector(m_form->ComboVideoCodec, panel.videoCodec);
            ExpectSelector(m_form->ComboVideoSize, panel.videoSize);
            ExpectSelector(m_form->ComboVideoBitrate, panel.videoBitrate);
            ExpectSelector(m_form->ComboVideoFramerate, panel.videoFramerate);
            ExpectSelector(m_form->ComboAudioCodec, panel.audioCodec);
            ExpectSelector(m_form->ComboAudioBitrate, panel.audioBitrate);
            ExpectSelector(m_form->ComboSamplingRate, panel.samplingRate);
            // The channel and letterbox selectors always keep their two entries; panels only
            // change which one is current.
            ExpectSelector(m_form->ComboAudioChannel,
                           {{"Stereo", "Mono"}, panel.mobile ? "Mono" : "Stereo"});
            ExpectSelector(m_form->ComboLetterBox,
                           {{"None", "LetterBox"}, panel.mobile ? "LetterBox" : "None"});
            // Panels never change whether a selector may be used.
            EXPECT_TRUE(m_form->ComboVideoCodec->isEnabled());
            EXPECT_TRUE(m_form->ComboVideoSize->isEnabled());
        }
    }
}

// A later non-mobile profile resets the channel to Stereo but leaves the letterbox choice made by
// the 3GP panel.
TEST_F(FormatChange, LetterboxFromAMobileProfileSurvivesTheNextProfile) {
    Pick("3GP - 3rd Generation Partnership Project (*.3gp)");
    Pick("MOV - QuickTime Video (*.mov)");
    EXPECT_EQ(m_form->ComboLetterBox->currentText(), "LetterBox");
    EXPECT_EQ(m_form->ComboAudioChannel->currentText(), "Stereo");
}

// Each profile is picked, its settings altered, then picked again, so the checks show what a
// repeated pick of the same entry resets.
TEST_F(FormatChange, ResetsChannelsVolumeAndAspectAndSetsTheAspectRule) {
    for (const OutputProfile& profile : ProfileCatalogue) {
        SCOPED_TRACE(std::string(profile.displayName));
        Pick(std::string(profile.displayName));
        Choose(m_form->ComboAudioChannel, "Mono");
        Choose(m_form->ComboAspectRatio, "16:9 (Wide Screen)");
        // The stored volume is the slider value times ten as text: 9 gives "90", and the reset
        // value 5 gives "50".
        m_form->TrackBar1->setValue(9);
        ASSERT_EQ(m_form->Values().VolumeLevel, "90");

        Pick(std::string(profile.displayName));
        // The reset comes first; the mobile panels then pick mono themselves.
        const bool mobile = profile.profileCode == 15 || profile.profileCode == 16;
        EXPECT_EQ(m_form->ComboAudioChannel->currentText(), mobile ? "Mono" : "Stereo");
        EXPECT_EQ(m_form->TrackBar1->value(), 5);
        EXPECT_EQ(m_form->Label14->text(), "100%");
        EXPECT_EQ(m_form->Values().VolumeLevel, "50");
        // The expected text keeps its trailing space, as the entry is matched exactly.
        EXPECT_EQ(m_form->ComboAspectRatio->currentText(), "Original ");
        // The aspect selector follows the profile: enabled only for profiles that carry video.
        EXPECT_EQ(m_form->ComboAspectRatio->isEnabled(), profile.hasVideo);
    }
}

// Indices 3, 7 and 11 of the format selector are separators, not profiles.
TEST_F(FormatChange, SeparatorPutsThePreviousProfileBackAndInstallsNothing) {
    AddRows(3);
    Pick("MP3 - Mpeg Layer3 Audio (*.mp3)");
    const int mp3Index = m_form->ComboOutputFormat->currentIndex();
    ASSERT_FALSE(m_form->ComboAspectRatio->isEnabled());
    Choose(m_form->ComboAudioBitrate, "320 Kbps");
    Choose(m_form->ComboSamplingRate, "22050 Hz");
    Choose(m_form->ComboAudioChannel, "Mono");
    // A slider value other than 5, so the reset below is visible.
    m_form->TrackBar1->setValue(2);
    // Marks in the Output column that a rewrite would replace.
    SetJobCellText(m_form->ListView1, 1, kJobOutput, QStringLiteral("OLD"));

    // Each iteration starts from the state the previous one left; since a separator pick restores
    // MP3, that state matches the first iteration's except for the resets.
    for (int separator : {3, 7, 11}) {
        SCOPED_TRACE(separator);
        Pick(separator);
        EXPECT_EQ(m_form->ComboOutputFormat->currentIndex(), mp3Index);
        EXPECT_EQ(m_form->Values().LastFormatIndex, mp3Index);
        // Channel, volume and aspect are reset even on a separator, so that reset runs before the
        // separator is recognised.
        EXPECT_EQ(m_form->ComboAudioChannel->currentText(), "Stereo");
        EXPECT_EQ(m_form->TrackBar1->value(), 5);
        EXPECT_EQ(m_form->Values().VolumeLevel, "50");
        EXPECT_EQ(m_form->ComboAspectRatio->currentText(), "Original ");
        // No profile matched the separator, so the aspect selector is enabled even for MP3.
        EXPECT_TRUE(m_form->ComboAspectRatio->isEnabled());
        // The user's audio choices survive, showing no panel was installed.
        EXPECT_EQ(m_form->ComboAudioBitrate->currentText(), "320 Kbps");
        EXPECT_EQ(m_form->ComboSamplingRate->currentText(), "22050 Hz");
        EXPECT_EQ(m_form->ComboVideoCodec->count(), 0);
        // Row 1 keeps its mark and row 0 still shows "MP3" from the earlier pick, so the Output
        // column was not rewritten.
        EXPECT_EQ(Cell(1, kJobOutput), "OLD");
        EXPECT_EQ(Cell(0, kJobOutput), "MP3");
    }
}

TEST_F(FormatChange, RewritesTheOutputColumnOfEveryRowAndNothingElse) {
    AddRows(4);
    // Progress, frame and checked states are set on different rows so that any cross-column
    // rewrite would show up.
    SetJobCellText(m_form->ListView1, 0, kJobProgress, QStringLiteral("Done"));
    SetJobCellText(m_form->ListView1, 1, kJobProgress, QStringLiteral("Failed"));
    SetJobCellText(m_form->ListView1, 2, kJobProgress, QStringLiteral("Aborted"));
    SetJobCellText(m_form->ListView1, 2, kJobFrames, QStringLiteral("1234"));
    SetJobChecked(m_form->ListView1, 3, false);

    const std::vector<std::pair<std::string, QString>> picks{
        {"3G2 - 3rd Generation Partnership Project 2 (*.3g2)", "3G2"},
        {"MOV - QuickTime Video (*.mov)", "MOV"},
        {"WAV - Waveform Audio (*.wav)", "WAV"},
        {"Apple TV (*.mp4)", "MP4"}};
    // Each expected extension is the display name's pattern in capitals, e.g. "Apple TV (*.mp4)"
    // gives "MP4".
    for (const auto& [profile, extension] : picks) {
        SCOPED_TRACE(profile);
        Pick(profile);
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(Cell(row, kJobOutput), extension) << row;
            EXPECT_EQ(Cell(row, kJobFileName), QStringLiteral("/media/clip %1.avi").arg(row));
            EXPECT_EQ(Cell(row, kJobVideoSize), "320 x 240");
        }
        EXPECT_EQ(Cell(0, kJobProgress), "Done");
        EXPECT_EQ(Cell(1, kJobProgress), "Failed");
        EXPECT_EQ(Cell(2, kJobProgress), "Aborted");
        EXPECT_EQ(Cell(2, kJobFrames), "1234");
        // Row 3 stays unchecked, yet its Output cell is still rewritten above.
        EXPECT_FALSE(IsJobChecked(m_form->ListView1, 3));
        // LastFormatIndex follows every real profile pick.
        EXPECT_EQ(m_form->Values().LastFormatIndex, m_form->ComboOutputFormat->currentIndex());
    }
}

// Installing the panel does not depend on the job list having rows.
TEST_F(FormatChange, EmptyListStillGetsThePanel) {
    Pick("MOV - QuickTime Video (*.mov)");
    EXPECT_EQ(m_form->ListView1->rowCount(), 0);
    EXPECT_EQ(m_form->ComboVideoCodec->currentText(), "MPEG4_QT");
}

TEST_F(FormatChange, ProgramSelectionRaisesNoFormatChange) {
    Pick("MP3 - Mpeg Layer3 Audio (*.mp3)");
    // A selection made by the program (as the settings file does) installs nothing until the
    // format change is run.
    m_form->ComboOutputFormat->setCurrentIndex(15);
    EXPECT_EQ(m_form->ComboAudioCodec->currentText(), "mp3");
    // Running the format change by hand is what installs the panel for a selection made by code.
    m_form->ApplyOutputFormat();
    EXPECT_EQ(m_form->ComboAudioCodec->currentText(), "mpeg4aac_qt");
}

// Changing the drop-down count and reapplying also reinstalls the panel, which puts the user's
// 2500 Kbps back to the iPod default of 512 Kbps.
TEST_F(FormatChange, NewDropDownCountReinstallsTheSelectedPanel) {
    Pick("iPod (*.mp4)");
    Choose(m_form->ComboVideoBitrate, "2500 Kbps");
    m_form->Values().FormatDropDownCount = 40;
    m_form->ApplyOutputFormat();
    EXPECT_EQ(m_form->ComboOutputFormat->maxVisibleItems(), 40);
    EXPECT_EQ(m_form->ComboVideoBitrate->currentText(), "512 Kbps");
}

// Index 7 is one of the separators, so on show the window falls back to the first profile and
// installs its panel.
TEST(FormatChangeStartUp, StoredSeparatorIndexFallsBackToTheFirstProfile) {
    QTemporaryDir appDir;
    TForm1 form(appDir.path().toStdString() + "/");
    // As the settings file would restore it: by index, without a change event.
    form.ComboOutputFormat->setCurrentIndex(7);
    form.show();
    EXPECT_EQ(form.ComboOutputFormat->currentText(), "iPod (*.mp4)");
    EXPECT_EQ(form.ComboVideoSize->currentText(), "320 x 240");
}

// Before show, the audio codec still reads "mpeg4aac"; only showing the window installs the 3GP
// panel and records index 12 as the last format.
TEST(FormatChangeStartUp, StoredProfileGetsItsPanelWhenTheWindowIsShown) {
    QTemporaryDir appDir;
    TForm1 form(appDir.path().toStdString() + "/");
    form.ComboOutputFormat->setCurrentIndex(12); // 3GP
    EXPECT_EQ(form.ComboAudioCodec->currentText(), "mpeg4aac");
    form.show();
    EXPECT_EQ(form.ComboAudioCodec->currentText(), "amr_nb");
    EXPECT_EQ(form.Values().LastFormatIndex, 12);
}

// The panel data itself: every profile has one, and every list selects one of its own entries.
TEST(OptionPanels, EveryProfileHasAPanelThatSelectsOwnEntries) {
    // Checks the panel table directly, without widgets: every catalogue code must have a panel.
    for (const OutputProfile& profile : ProfileCatalogue) {
        SCOPED_TRACE(profile.profileCode);
        const std::optional<OptionPanel> panel = OptionPanelForCode(profile.profileCode);
        ASSERT_TRUE(panel.has_value());
        for (const SelectorChange& change : panel->changes) {
            // Only changes that install a list name an entry to select; that entry must be in that
            // same list.
            if (change.action == SelectorAction::InstallList) {
                EXPECT_NE(std::find(change.entries.begin(), change.entries.end(), change.selected),
                          change.entries.end())
                    << change.selected;
            }
        }
    }
    // The lookup must also be able to report no panel at all, as it does for code 1.
    EXPECT_FALSE(OptionPanelForCode(1).has_value());
}

} // namespace

// The QApplication is built before any test creates widgets, and before InitGoogleTest so that it
// takes Qt's own arguments out of argv first.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
