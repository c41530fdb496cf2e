// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_harness.h"

#include "profiles/profile_catalogue.h"

#include <QSpinBox>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// The window member is declared before the three control pointers, so it is built first and can
// serve as their parent; the controls are Qt children of `window` and are deleted with it, so the
// stub keeps only plain pointers to them.
MainWindowStub::MainWindowStub()
    : Edit1(new QLineEdit(&window)), ComboOutputFormat(new QComboBox(&window)),
      ComboLetterBox(new QComboBox(&window)) {
    window.setGeometry(100, 80, 765, 512);
    Edit1->setReadOnly(true);
    Edit1->setEnabled(false);
    // Adds one entry per OfferedFormatList item, in list order, so index 0 is the first offered
    // format. The explicit length is passed because a string_view need not end in a zero byte.
    for (std::string_view entry : OfferedFormatList) {
        ComboOutputFormat->addItem(QString::fromUtf8(entry.data(), qsizetype(entry.size())));
    }
    ComboOutputFormat->setCurrentIndex(0);
    ComboLetterBox->addItems({QStringLiteral("None"), QStringLiteral("LetterBox")});
    // Index 1 is "LetterBox", the start-up choice that ExpectStartupState checks.
    ComboLetterBox->setCurrentIndex(1);
}

SettingsControls MainWindowStub::Controls() {
    return {Edit1, ComboOutputFormat, ComboLetterBox};
}

TForm4& MainWindowStub::CreateOptions() {
    // Each time TForm4 calls the lambda, it records the FormatDropDownCount of that moment. A test
    // can then see which count the dialog had set when the call came; just after creation the list
    // must still be empty.
    options = new TForm4(&window, &values, Controls(),
                         [this] { formatChanges.push_back(values.FormatDropDownCount); });
    return *options;
}

void SettingsTest::SetUp() {
    // A fatal failure here stops the test before its body runs, so nothing is written outside a
    // private folder.
    ASSERT_TRUE(m_configHome.isValid());
    // Points XDG_CONFIG_HOME at the temporary folder for the whole test; the override puts the old
    // value back when m_xdg is reset.
    m_xdg = std::make_unique<EnvironmentOverride>("XDG_CONFIG_HOME", ConfigHome());
    // Every message box is logged in m_questions and answered with m_answer. A test may change
    // m_answer before the dialog asks; otherwise the answer is Yes.
    DialogSeam::SetMessageAnswerer([this](const MessageRequest& request) {
        m_questions.push_back(request);
        return m_answer;
    });
}

void SettingsTest::TearDown() {
    // The answerer captures `this`, so it is dropped before the fixture goes away; the environment
    // is restored afterwards.
    DialogSeam::ResetAnswerers();
    m_xdg.reset();
}

void SettingsTest::WriteSettingsFile(const std::string& text) const {
    // The settings file is written with a plain ofstream, which will not create missing folders,
    // so the folders are made first; folders that already exist are left as they are.
    std::filesystem::create_directories(ConfigHome() + "/Kestrel/Ravelcast");
    WriteWholeFile(SettingsPath(), text);
}

std::string SettingsTest::ReadSettingsFile() const {
    return ReadWholeFile(SettingsPath());
}

// The expected start-up values are an empty, untouched Edit1, both check boxes off, the first
// format, letterbox on, a drop-down count of 30 and one file at once. No format change or question
// may have happened yet.
void SettingsTest::ExpectStartupState(const MainWindowStub& main) const {
    EXPECT_EQ(main.Edit1->text(), QString());
    EXPECT_FALSE(main.options->CheckBoxOverWrite->isChecked());
    EXPECT_FALSE(main.options->CheckBoxShutDown->isChecked());
    EXPECT_EQ(main.ComboOutputFormat->currentIndex(), 0);
    EXPECT_EQ(main.ComboLetterBox->currentIndex(), 1);
    EXPECT_EQ(main.options->SpinEdit1->value(), 30);
    EXPECT_EQ(main.values.FormatDropDownCount, 30);
    EXPECT_EQ(main.options->FilesAtOnce(), 1);
    EXPECT_TRUE(main.formatChanges.empty());
    EXPECT_TRUE(m_questions.empty());
}

// When the file cannot be opened, nothing is copied and the result is an empty string.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWholeFile(const std::string& path, const std::string& text) {
    // Binary mode writes the text byte for byte, with no line-end translation, and trunc replaces
    // any earlier content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
