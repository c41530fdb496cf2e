// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/profile_file.h"
#include "settings/settings_location.h"
#include "settings_harness.h"

#include <QCheckBox>
#include <QSpinBox>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Three environments are checked in turn: as the fixture leaves it, then with XDG_CONFIG_HOME
// unset and HOME pointing at ConfigHome(), which moves the folder under ".config", then with both
// unset. Each pair of overrides sits in its own block, so each pair is gone when its block ends.
TEST_F(SettingsTest, FolderFollowsTheConfigurationFolderAndFallsBackToTheRoot) {
    EXPECT_EQ(SettingsFolder(), ConfigHome() + "/Kestrel/Ravelcast/");
    EXPECT_EQ(SettingsFile(), ConfigHome() + "/Kestrel/Ravelcast/ravelcast.ini");
    {
        EnvironmentOverride xdg("XDG_CONFIG_HOME", std::nullopt);
        EnvironmentOverride home("HOME", ConfigHome());
        EXPECT_EQ(SettingsFolder(), ConfigHome() + "/.config/Kestrel/Ravelcast/");
    }
    {
        EnvironmentOverride xdg("XDG_CONFIG_HOME", std::nullopt);
        EnvironmentOverride home("HOME", std::nullopt);
        // With neither variable set, the folder starts at the file-system root. The folder keeps
        // its trailing slash, and the file name is joined straight onto it.
        EXPECT_EQ(SettingsFolder(), "/Kestrel/Ravelcast/");
        EXPECT_EQ(SettingsFile(), "/Kestrel/Ravelcast/ravelcast.ini");
    }
}

// Runs a first start with no file, then one save. The save has to create every missing parent of
// the folder as well as the file. It writes the whole key set in section order: General,
// CheckBoxes, Combo, Batch.
TEST_F(SettingsTest, FirstRunStartsFromDefaultsAndTheFirstSaveCreatesFolderAndFile) {
    // The folder's parents do not exist either.
    EnvironmentOverride xdg("XDG_CONFIG_HOME", ConfigHome() + "/not/yet");
    MainWindowStub main;
    TForm4& options = main.CreateOptions();
    // Checking the start-up state before saving shows that nothing was read from the
    // not-yet-existing path.
    ExpectStartupState(main);

    main.Edit1->setText(QStringLiteral("/data/Converted"));
    SaveSettings(main.Controls(), options);
    EXPECT_EQ(ReadWholeFile(ConfigHome() + "/not/yet/Kestrel/Ravelcast/ravelcast.ini"),
              "[General]\n"
              "OutputDir=/data/Converted\n"
              "[CheckBoxes]\n"
              "OverwriteExistingFile=0\n"
              "ShutDown=0\n"
              "[Combo]\n"
              "OutputFormat=0\n"
              "LetterBox=1\n"
              "ComboDropItem=30\n"
              "[Batch]\n"
              "FilesAtOnce=1\n");
}

// One row per settings text. It holds the text written to the file and each value the controls
// must show after start-up from it.
struct LoadCase {
    const char* name;
    std::string file;
    std::string outputDir;
    bool overwrite;
    bool shutDown;
    int outputFormat;
    int letterBox;
    // The spin box and the window's copy must agree. For example, ComboDropItem=10 gives 26 in
    // both, and 99 gives 47.
    int dropDownCount;    // the field and FormatDropDownCount alike
    // A count equal to the start-up 30 records no change. Any other loaded count records one, and
    // its last value equals the count.
    size_t formatChanges; // runs of the format change while loading
    int filesAtOnce;
};

// Each row writes its text, builds a fresh window and options form, and compares every control
// with the row. The empty file shows that the file's own defaults differ from the start-up state:
// the drop-down count is 26 rather than 30, so one format change is recorded, and both boxes are
// on.
TEST_F(SettingsTest, LoadingRestoresEveryControlInOrder) {
    const std::string garbage("\x89PNG\r\n\x1a\n\0\0\0\rIHDR[=]\xff\xfe;\n=\n[\n", 27);
    // Files at once is brought into what this machine offers.
    const int processors = TForm4::MaxFilesAtOnce();
    const int two = std::min(2, processors);
    const LoadCase cases[] = {
        {"every value",
         "[General]\nOutputDir=/srv/video out\n[CheckBoxes]\nOverwriteExistingFile=0\n"
         "ShutDown=1\n[Combo]\nOutputFormat=16\nLetterBox=0\nComboDropItem=40\n"
         "[Batch]\nFilesAtOnce=2\n",
         "/srv/video out", false, true, 16, 0, 40, 1, two},
        {"a file from before files at once: one at a time",
         "[General]\nOutputDir=/old\n[CheckBoxes]\nOverwriteExistingFile=0\nShutDown=0\n"
         "[Combo]\nOutputFormat=0\nLetterBox=1\nComboDropItem=30\n",
         "/old", false, false, 0, 1, 30, 0, 1},
        {"drop-down count below the range", "[Combo]\nComboDropItem=10\n", "", true, true, 1, 1, 26,
         1, 1},
        {"drop-down count above the range", "[Combo]\nComboDropItem=99\n", "", true, true, 1, 1, 47,
         1, 1},
        {"drop-down count as at start-up: no format change", "[Combo]\nComboDropItem=30\n", "",
         true, true, 1, 1, 30, 0, 1},
        {"files at once beyond the processors: as many as there are",
         "[Combo]\nComboDropItem=30\n[Batch]\nFilesAtOnce=4096\n", "", true, true, 1, 1, 30, 0,
         processors},
        {"files at once 0: one", "[Combo]\nComboDropItem=30\n[Batch]\nFilesAtOnce=0\n", "", true,
         true, 1, 1, 30, 0, 1},
        {"files at once negative: one",
         "[Combo]\nComboDropItem=30\n[Batch]\nFilesAtOnce=$FFFFFFFE\n", "", true, true, 1, 1, 30, 0,
         1},
        {"files at once outside its section is not it",
         "[Combo]\nComboDropItem=30\nFilesAtOnce=2\n", "", true, true, 1, 1, 30, 0, 1},
        {"empty file: the defaults of the file, both booleans on", "", "", true, true, 1, 1, 26, 1,
         1},
        {"no ShutDown key: on, and nothing is asked",
         "[CheckBoxes]\nOverwriteExistingFile=0\n[Combo]\nComboDropItem=30\n", "", false, true, 1,
         1, 30, 0, 1},
        {"a separator entry is restored as it is (the show handler steps back)",
         "[Combo]\nOutputFormat=3\nComboDropItem=30\n", "", true, true, 3, 1, 30, 0, 1},
        {"an output folder that no longer exists loads unchanged",
         "[General]\nOutputDir=/no/such/folder/any/more\n[Combo]\nComboDropItem=30\n",
         "/no/such/folder/any/more", true, true, 1, 1, 30, 0, 1},
        {"indices beyond the selectors count as missing",
         "[Combo]\nOutputFormat=19\nLetterBox=2\nComboDropItem=30\n", "", true, true, 1, 1, 30, 0,
         1},
        {"negative indices count as missing",
         "[Combo]\nOutputFormat=-1\nLetterBox=-5\nComboDropItem=30\n", "", true, true, 1, 1, 30, 0,
         1},
        {"keys in any letter case",
         "[GENERAL]\noutputdir=/x\n[checkboxes]\nOVERWRITEEXISTINGFILE=0\nshutdown=0\n"
         "[combo]\noutputformat=12\nLETTERBOX=0\ncombodropitem=27\n[BATCH]\nfilesatonce=2\n",
         "/x", false, false, 12, 0, 27, 1, two},
        {"hexadecimal numbers",
         "[CheckBoxes]\nOverwriteExistingFile=$1\nShutDown=0x0\n"
         "[Combo]\nOutputFormat=$C\nLetterBox=0X0\nComboDropItem=0x20\n[Batch]\nFilesAtOnce=$2\n",
         "", true, false, 12, 0, 32, 1, two},
        {"numbers that are not whole numbers give the defaults",
         "[CheckBoxes]\nOverwriteExistingFile=off\nShutDown=yes\n"
         "[Combo]\nOutputFormat=twelve\nLetterBox=0.5\nComboDropItem=\n[Batch]\nFilesAtOnce=2.0\n",
         "", true, true, 1, 1, 26, 1, 1},
        {"binary garbage: the defaults of the file", garbage, "", true, true, 1, 1, 26, 1, 1},
    };
    // The questions are cleared per row, so the empty-questions check below sees only what this
    // row's start-up asked.
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_questions.clear();
        WriteSettingsFile(c.file);
        MainWindowStub main;
        TForm4& options = main.CreateOptions();
        EXPECT_EQ(main.Edit1->text().toStdString(), c.outputDir);
        EXPECT_EQ(options.CheckBoxOverWrite->isChecked(), c.overwrite);
        EXPECT_EQ(options.CheckBoxShutDown->isChecked(), c.shutDown);
        EXPECT_EQ(main.ComboOutputFormat->currentIndex(), c.outputFormat);
        EXPECT_EQ(main.ComboLetterBox->currentIndex(), c.letterBox);
        EXPECT_EQ(options.SpinEdit1->value(), c.dropDownCount);
        EXPECT_EQ(main.values.FormatDropDownCount, c.dropDownCount);
        // Each format change is recorded as the count it was made with. Comparing the size counts
        // how often loading set the format drop-down count.
        EXPECT_EQ(main.formatChanges.size(), c.formatChanges);
        EXPECT_EQ(options.FilesAtOnce(), c.filesAtOnce);
        if (!main.formatChanges.empty()) {
            EXPECT_EQ(main.formatChanges.back(), c.dropDownCount);
        }
        // Restoring the power-off option asks nothing; the start-up flag is used up only when
        // the box changed.
        EXPECT_TRUE(m_questions.empty());
        // The start-up box is off. "every value" has ShutDown=1, which turns the box on, so the
        // flag ends up false. A row with ShutDown=0 leaves the box off, and the flag stays true.
        EXPECT_EQ(main.values.SuppressShutdownPrompt, !c.shutDown);
    }
}

// Three sets of values are saved and read back in a fresh window, first under the C locale and
// then under Arabic (Egypt). The output folders include leading and trailing blanks, non-ASCII
// letters, quotes and an empty string.
TEST_F(SettingsTest, EveryValueSurvivesASaveAndTheNextStart) {
    struct Values {
        std::string outputDir;
        bool overwrite, shutDown;
        int outputFormat, letterBox, dropDownCount, filesAtOnce;
    };
    const int processors = TForm4::MaxFilesAtOnce();
    const Values rounds[] = {
        {" /home/jürgen/Видео/with blanks ", true, true, 18, 0, 47, processors},
        {"\"/quoted\"", false, false, 0, 1, 26, 1},
        {"", true, false, 7, 1, 33, std::min(2, processors)},
    };
    // The drop-down count is a number in the file whatever digits the desktop's language
    // shows numbers with.
    struct RestoreLocale {
        // Captures the default locale at construction, before the loop changes it. The destructor
        // puts it back at the end of the test, whatever ran before.
        QLocale saved;
        ~RestoreLocale() { QLocale::setDefault(saved); }
    } restoreLocale;
    // The C locale runs first, so a failure that appears only in the second pass points at number
    // formatting.
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::Arabic, QLocale::Egypt)};
    for (const QLocale& locale : locales) {
        QLocale::setDefault(locale);
        for (const Values& v : rounds) {
            SCOPED_TRACE(locale.name().toStdString() + " " + v.outputDir);
            {
                MainWindowStub before;
                TForm4& options = before.CreateOptions();
                // Cleared before the power-off box is set, so that setting the box below is not
                // covered by the flag that start-up leaves.
                before.values.SuppressShutdownPrompt = false;
                before.Edit1->setText(QString::fromStdString(v.outputDir));
                options.CheckBoxOverWrite->setChecked(v.overwrite);
                options.CheckBoxShutDown->setChecked(v.shutDown); // answered Yes
                before.ComboOutputFormat->setCurrentIndex(v.outputFormat);
                before.ComboLetterBox->setCurrentIndex(v.letterBox);
                options.SpinEdit1->setValue(v.dropDownCount);
                // The first round asks for MaxFilesAtOnce(), the largest value the load accepts,
                // and expects it back unchanged.
                options.SpinFilesAtOnce->setValue(v.filesAtOnce);
                SaveSettings(before.Controls(), options);
            }
            MainWindowStub after;
            TForm4& options = after.CreateOptions();
            EXPECT_EQ(after.Edit1->text().toStdString(), v.outputDir);
            EXPECT_EQ(options.CheckBoxOverWrite->isChecked(), v.overwrite);
            EXPECT_EQ(options.CheckBoxShutDown->isChecked(), v.shutDown);
            EXPECT_EQ(after.ComboOutputFormat->currentIndex(), v.outputFormat);
            EXPECT_EQ(after.ComboLetterBox->currentIndex(), v.letterBox);
            EXPECT_EQ(options.SpinEdit1->value(), v.dropDownCount);
            EXPECT_EQ(after.values.FormatDropDownCount, v.dropDownCount);
            EXPECT_EQ(options.FilesAtOnce(), v.filesAtOnce);
            // The newest key comes after the others.
            const std::string text = ReadSettingsFile();
            // With a count of 47 and four processors, the expected tail is
            // "ComboDropItem=47\n[Batch]\nFilesAtOnce=4\n".
            const std::string tail = "ComboDropItem=" + std::to_string(v.dropDownCount) +
                                     "\n[Batch]\nFilesAtOnce=" + std::to_string(v.filesAtOnce) +
                                     "\n";
            // The min keeps the start position from wrapping around when the file is shorter than
            // the tail. Such a file is then compared whole and fails, instead of throwing.
            EXPECT_EQ(text.substr(text.size() - std::min(text.size(), tail.size())), tail);
        }
    }
}

// The handwritten file has a leading comment, an unknown key in General, a blank line, an unknown
// section with spaces around "=", and a lower-case "[combo]". All of it must come back unchanged
// apart from the values the program owns.
TEST_F(SettingsTest, SavingKeepsTheOtherSectionsKeysAndComments) {
    WriteSettingsFile("; written by hand\n"
                      "[General]\n"
                      "OutputDir=/old\n"
                      "Theme=dark\n"
                      "\n"
                      "[Extra]\n"
                      "; keep me\n"
                      "Colour = blue\n"
                      "[combo]\n"
                      "letterbox=0\n");
    MainWindowStub main;
    TForm4& options = main.CreateOptions();
    main.Edit1->setText(QStringLiteral("/new"));
    options.CheckBoxOverWrite->setChecked(false);
    options.CheckBoxShutDown->setChecked(false);
    main.ComboOutputFormat->setCurrentIndex(5);
    main.ComboLetterBox->setCurrentIndex(1);
    options.SpinEdit1->setValue(30);
    SaveSettings(main.Controls(), options);
    // "letterbox" is updated in place and keeps its case. OutputFormat and ComboDropItem are
    // appended to the existing "[combo]" section, and the sections that were absent are appended
    // at the end of the file.
    EXPECT_EQ(ReadSettingsFile(), "; written by hand\n"
                                  "[General]\n"
                                  "OutputDir=/new\n"
                                  "Theme=dark\n"
                                  "\n"
                                  "[Extra]\n"
                                  "; keep me\n"
                                  "Colour = blue\n"
                                  "[combo]\n"
                                  "letterbox=1\n"
                                  "OutputFormat=5\n"
                                  "ComboDropItem=30\n"
                                  "[CheckBoxes]\n"
                                  "OverwriteExistingFile=0\n"
                                  "ShutDown=0\n"
                                  "[Batch]\n"
                                  "FilesAtOnce=1\n");
}

// The length is passed explicitly because the bytes contain NULs, which would end a plain C-string
// literal early.
TEST_F(SettingsTest, SavingOverGarbageKeepsItAndTheValuesComeBack) {
    const std::string garbage("\x7f"
                              "ELF\x02\x01\x01\0\0\0[x\r\n=\xff\n\0",
                              18);
    WriteSettingsFile(garbage);
    {
        MainWindowStub main;
        TForm4& options = main.CreateOptions();
        main.Edit1->setText(QStringLiteral("/out"));
        options.CheckBoxShutDown->setChecked(false);
        main.ComboOutputFormat->setCurrentIndex(14);
        SaveSettings(main.Controls(), options);
    }
    // The garbage must survive byte for byte as the prefix. The new keys are only added after it.
    EXPECT_EQ(ReadSettingsFile().substr(0, garbage.size()), garbage);
    MainWindowStub main;
    TForm4& options = main.CreateOptions();
    EXPECT_EQ(main.Edit1->text(), QStringLiteral("/out"));
    EXPECT_FALSE(options.CheckBoxShutDown->isChecked());
    EXPECT_EQ(main.ComboOutputFormat->currentIndex(), 14);
}

// Runs once without a file and once with one. An output folder holding a newline would write its
// own section and key into the file, so the whole save is refused in both runs.
TEST_F(SettingsTest, AnOutputFolderThatCannotLiveOnOneLineEndsTheSave) {
    for (const bool fileExists : {false, true}) {
        SCOPED_TRACE(fileExists);
        fs::remove_all(ConfigHome() + "/Kestrel");
        if (fileExists) {
            WriteSettingsFile("[Combo]\nOutputFormat=2\n");
        }
        MainWindowStub main;
        TForm4& options = main.CreateOptions();
        // Written raw, this text would put a second "[Combo]" with OutputFormat=7 into the file.
        main.Edit1->setText(QStringLiteral("/x\n[Combo]\nOutputFormat=7"));
        SaveSettings(main.Controls(), options);
        if (fileExists) {
            EXPECT_EQ(ReadSettingsFile(), "[Combo]\nOutputFormat=2\n");
        } else {
            // Refusing the save creates neither the folder's file nor anything else at the
            // settings path.
            EXPECT_FALSE(fs::exists(SettingsPath()));
        }
    }
}

// Something at the settings path, or on the way to it, that is no readable or writable file.
struct BrokenCase {
    const char* name;
    // Returns false when the current user cannot set up the condition; for example, root can still
    // read and write a file whose permissions forbid it.
    std::function<bool(const std::string& path)> prepare; // false: cannot be shown here
    std::function<void(const std::string& path)> expectUntouched;
};

// Every case must start from the start-up state, leave the path exactly as it was prepared after a
// save, and ask no question.
TEST_F(SettingsTest, BrokenFilesGiveTheStartupStateAndSavingLeavesThemAlone) {
    // The text begins with valid keys (40 and 5) and is padded with 'x' to one byte past
    // kMaxProfileFileBytes. If it were read at all, the controls would move away from the start-up
    // state.
    const std::string huge = [] {
        std::string text = "[Combo]\nComboDropItem=40\nOutputFormat=5\n";
        text.resize(kMaxProfileFileBytes + 1, 'x');
        return text;
    }();
    // Readable, and holding what the controls show at start-up anyway.
    const std::string startupValues = "[General]\nOutputDir=\n[CheckBoxes]\n"
                                      "OverwriteExistingFile=0\nShutDown=0\n[Combo]\n"
                                      "OutputFormat=0\nLetterBox=1\nComboDropItem=30\n";
    const BrokenCase cases[] = {
        {"a folder in place of the file",
         [](const std::string& path) { return fs::create_directories(path); },
         [](const std::string& path) { EXPECT_TRUE(fs::is_directory(path)); }},
        {"a named pipe in place of the file (must not wait for a writer)",
         [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; },
         [](const std::string& path) { EXPECT_TRUE(fs::is_fifo(path)); }},
        {"a file too big to be a settings file",
         [&](const std::string& path) {
             WriteWholeFile(path, huge);
             return true;
         },
         [&](const std::string& path) { EXPECT_TRUE(ReadWholeFile(path) == huge); }},
        {"a file without read permission",
         [](const std::string& path) {
             // If this file were read, the spin box would show 40 instead of the start-up 30.
             WriteWholeFile(path, "[Combo]\nComboDropItem=40\n");
             ::chmod(path.c_str(), 0);
             // Root reads it anyway: the case cannot be shown then.
             return ::access(path.c_str(), R_OK) != 0;
         },
         [](const std::string& path) {
             ::chmod(path.c_str(), 0600);
             EXPECT_EQ(ReadWholeFile(path), "[Combo]\nComboDropItem=40\n");
         }},
        {"a file without write permission in a writable folder",
         [&](const std::string& path) {
             // The file holds the start-up values, so loading it leaves the start-up state. Any
             // write would change OutputDir to "/would/be/saved" and add "[Batch]", and the
             // whole-text comparison would catch it.
             WriteWholeFile(path, startupValues);
             ::chmod(path.c_str(), 0444);
             // Root writes it anyway: the case cannot be shown then.
             return ::access(path.c_str(), W_OK) != 0;
         },
         [&](const std::string& path) {
             EXPECT_EQ(ReadWholeFile(path), startupValues);
             ::chmod(path.c_str(), 0600);
         }},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty settings folder that does exist, so only the thing at the
        // file's path differs between cases.
        fs::remove_all(ConfigHome() + "/Kestrel");
        fs::create_directories(ConfigHome() + "/Kestrel/Ravelcast");
        // Skipped cases are printed in the same style as gtest's own skip lines, because the loop
        // cannot skip a single case through gtest.
        if (!c.prepare(SettingsPath())) {
            std::cout << "[  SKIPPED ] " << c.name << ": cannot be shown as this user\n";
            continue;
        }
        m_questions.clear();
        MainWindowStub main;
        TForm4& options = main.CreateOptions();
        ExpectStartupState(main);
        main.Edit1->setText(QStringLiteral("/would/be/saved"));
        SaveSettings(main.Controls(), options);
        c.expectUntouched(SettingsPath());
        EXPECT_TRUE(m_questions.empty());
    }
}

// A plain file named like a folder the settings need blocks the folder from being created,
// whatever the user's permissions.
TEST_F(SettingsTest, AnUnwritableFolderMakesTheSaveFailQuietly) {
    // A file named like the folder the settings need: neither root nor anyone can create it.
    WriteWholeFile(ConfigHome() + "/Kestrel", "not a folder");
    MainWindowStub main;
    TForm4& options = main.CreateOptions();
    ExpectStartupState(main);
    main.Edit1->setText(QStringLiteral("/out"));
    SaveSettings(main.Controls(), options);
    EXPECT_EQ(ReadWholeFile(ConfigHome() + "/Kestrel"), "not a folder");
    EXPECT_TRUE(m_questions.empty());
    // The first entry listed in ConfigHome is still "Kestrel", so the failed save did not leave
    // another entry ahead of it.
    EXPECT_EQ(fs::directory_iterator(ConfigHome())->path().filename(), "Kestrel");
}

// With both variables unset, the path starts at the file-system root. The test is skipped when the
// machine really has a file there, since loading would then read it.
TEST_F(SettingsTest, WithoutAnyConfigurationFolderLoadingKeepsTheStartupState) {
    EnvironmentOverride xdg("XDG_CONFIG_HOME", std::nullopt);
    EnvironmentOverride home("HOME", std::nullopt);
    if (fs::exists("/Kestrel/Ravelcast/ravelcast.ini")) {
        GTEST_SKIP() << "this machine has a settings file at the root";
    }
    // Saving would create the folder at the root of this machine, so only loading is run.
    MainWindowStub main;
    main.CreateOptions();
    ExpectStartupState(main);
}

} // namespace
