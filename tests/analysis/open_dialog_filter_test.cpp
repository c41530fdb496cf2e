// SPDX-License-Identifier: GPL-3.0-or-later
// The open dialog's list of file types, in its classic text form and in Qt's.

#include "analysis/open_dialog_filter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The classic text is a run of description|patterns| pairs, so its 24 entries give 48 bars, and
// the text ends on a bar.
TEST(OpenDialogFilter, TheClassicTextHoldsTheTwentyFourEntriesExactly) {
    const std::string filter = OpenDialogFilter();
    EXPECT_EQ(filter.size(), 1135u);
    EXPECT_EQ(std::count(filter.begin(), filter.end(), '|'), 48);
    EXPECT_EQ(filter.rfind("All Supported Files|*.avi;*.mpeg;*.mpg;", 0), 0u);
    // The classic text keeps the blank before *.qt as given; the Qt form below drops it.
    EXPECT_NE(filter.find("*.asx;*.mov; *.qt;*.3gp;"), std::string::npos);
    EXPECT_NE(filter.find("|Monkey Audio Files (*.ape, *.cue)|*.ape;*.cue|"), std::string::npos);
    // The Monkey Audio types are offered on their own only.
    const size_t firstBar = filter.find('|');
    // The first entry's patterns sit between the first and second bar, so the length is the second
    // bar's position minus the first bar's position minus one.
    const std::string allPatterns =
        filter.substr(firstBar + 1, filter.find('|', firstBar + 1) - firstBar - 1);
    EXPECT_EQ(allPatterns.find("*.ape"), std::string::npos);
    EXPECT_EQ(allPatterns.find("*.cue"), std::string::npos);
    const std::string last =
        "|Windows Media Files(*.wma, *.wmv, *.asf, *.asx)|*.wma;*.wmv;*.asf;*.asx|";
    // The last entry is compared as a suffix, which also proves that the text ends on a bar.
    EXPECT_EQ(filter.substr(filter.size() - last.size()), last);
}

// Each Qt entry is the description, a blank, and then the patterns in parentheses, separated by
// blanks, with each pattern followed by its upper-case twin.
TEST(OpenDialogFilter, QtFormSplitsTrimsAndAddsUpperCase) {
    const std::vector<OpenDialogFilterEntry>& entries = OpenDialogFilterEntries();
    // ASSERT rather than EXPECT, since entries[12] and entries[23] are indexed below.
    ASSERT_EQ(entries.size(), 24u);
    EXPECT_EQ(QtFilterEntry(entries[12]),
              "MJpeg Video Files (*.mjpg, *.mjpeg) (*.mjpg *.MJPG *.mjpeg *.MJPEG)");
    // The description is kept as given, here with no blank before its own parenthesis.
    EXPECT_EQ(QtFilterEntry(entries[23]), "Windows Media Files(*.wma, *.wmv, *.asf, *.asx) "
                                          "(*.wma *.WMA *.wmv *.WMV *.asf *.ASF *.asx *.ASX)");
    const std::string all = QtFilterEntry(entries[0]);
    EXPECT_EQ(all.rfind("All Supported Files (*.avi *.AVI *.mpeg *.MPEG ", 0), 0u);
    EXPECT_NE(all.find(" *.mov *.MOV *.qt *.QT *.3gp "), std::string::npos);
    // Splitting on ';' and trimming leaves neither semicolons nor doubled blanks, even where the
    // classic text had "; *.qt".
    EXPECT_EQ(all.find(';'), std::string::npos);
    EXPECT_EQ(all.find("  "), std::string::npos);

    const std::string qtFilter = QtOpenDialogFilter();
    // Qt joins entries with ";;", so n separators mean n+1 entries; the search resumes at at + 2
    // to step past the pair just found.
    size_t count = 1;
    for (size_t at = qtFilter.find(";;"); at != std::string::npos;
         at = qtFilter.find(";;", at + 2)) {
        ++count;
    }
    EXPECT_EQ(count, 24u);
    EXPECT_EQ(qtFilter.rfind(all + ";;3GPP Files (*.3gp) (*.3gp *.3GP);;", 0), 0u);
}

TEST(OpenDialogFilter, TheReportedEntryIsFoundInEitherForm) {
    const std::vector<OpenDialogFilterEntry>& entries = OpenDialogFilterEntries();
    for (int index = 0; index < 24; ++index) {
        // An entry's index is found from its classic description and from its Qt text alike.
        EXPECT_EQ(OpenDialogFilterIndex(entries[index].description), index);
        EXPECT_EQ(OpenDialogFilterIndex(QtFilterEntry(entries[index])), index);
    }
    // Empty or unknown text falls back to index 0, the "All Supported Files" entry.
    EXPECT_EQ(OpenDialogFilterIndex(""), 0);
    EXPECT_EQ(OpenDialogFilterIndex("Text Files (*.txt)"), 0);
}

} // namespace

namespace {

// Which files of a dropped folder are taken: those the dialog would list under any entry.
TEST(OpenDialogFilter, ListsFilesByTheirExtensionInAnyCase) {
    // Each pair is a file name and whether it is listed. Only the final extension counts, in any
    // case, so "clip.avi.part", a bare "avi", a trailing blank and an empty name are all refused.
    const std::vector<std::pair<const char*, bool>> cases{
        {"clip.avi", true}, {"CLIP.AVI", true},   {"song.Mp3", true},
        {"disc.ape", true}, // only under its own entry, not "All Supported Files"
        {"x.mjpeg", true},  // listed after a blank
        {"a.b.qt", true},   {"notes.txt", false}, {"clip.avi.part", false},
        {"avi", false},     {"clip.avi ", false}, {"", false},
    };
    for (const auto& [name, listed] : cases) {
        // The name is quoted in the failure message so that blanks stay visible.
        EXPECT_EQ(OpenDialogListsFile(name), listed) << '"' << name << '"';
    }
}

} // namespace
