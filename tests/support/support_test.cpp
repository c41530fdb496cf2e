// SPDX-License-Identifier: GPL-3.0-or-later
// The required-files check, the start-up script, the help page and the About box.

#include "support/about_dialog.h"
#include "support/check_required_files.h"
#include "support/dialog_seam.h"
#include "support/help.h"
#include "support/registration_batch.h"
#include "support/required_files.h"

#include "profiles/profile_catalogue.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The temporary ofstream is flushed and closed at the end of its statement, before chmod runs.
// Mode 0755 lets the file be executed as the encoder.
void WriteFile(const std::string& path, const std::string& text, bool executable = false) {
    std::ofstream(path) << text;
    if (executable) {
        chmod(path.c_str(), 0755);
    }
}

// Records what the check does, in the order it does it.
class RequiredFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The answerer logs "message" into the same m_events list as the library probes and the
        // enable call, so a test sees one ordered trace. m_messagesOnUiThread stays true only if
        // every call came on the application's thread.
        DialogSeam::SetMessageAnswerer([this](const MessageRequest& request) {
            m_events.push_back("message");
            m_messages.push_back(request);
            m_messagesOnUiThread =
                m_messagesOnUiThread && QThread::currentThread() == qApp->thread();
            return QMessageBox::Ok;
        });
    }
    void TearDown() override { DialogSeam::ResetAnswerers(); }

    std::string AppDir() const { return m_dir.path().toStdString() + "/"; }

    // Passes a null parent, an enable callback that logs "enable", and a probe that logs each
    // soname it is asked about. The probe reports a library as present unless its name is in
    // missingLibraries, which is copied into the lambda.
    bool Check(const std::vector<std::string>& missingLibraries) {
        return CheckRequiredFiles(
            AppDir(), nullptr, [this] { m_events.push_back("enable"); },
            [this, missingLibraries](const std::string& soname) {
                m_events.push_back(soname);
                return std::find(missingLibraries.begin(), missingLibraries.end(), soname) ==
                       missingLibraries.end();
            });
    }

    QTemporaryDir m_dir;
    std::vector<std::string> m_events;
    std::vector<MessageRequest> m_messages;
    bool m_messagesOnUiThread = true;
};

TEST_F(RequiredFiles, ChecksInOrderAndReportsTheFirstMissingFileOnce) {
    // Exactly two names are expected: index 0 must start with "libavcodec.so." and index 1 with
    // "libavformat.so.". rfind(prefix, 0) == 0 is a starts-with test.
    const std::vector<std::string> libraries = EncoderLibraryNames();
    ASSERT_EQ(libraries.size(), 2u);
    const std::string& codec = libraries[0];
    const std::string& format = libraries[1];
    EXPECT_EQ(codec.rfind("libavcodec.so.", 0), 0u);
    EXPECT_EQ(format.rfind("libavformat.so.", 0), 0u);

    struct Case {
        const char* name;
        bool encoderPresent;
        std::vector<std::string> missing;
        bool answer;
        std::vector<std::string> events;
    };
    // The events list the probes in the order they happen. For example, with the codec library
    // missing the trace is codec, message, enable: the format library is never probed and enable
    // still comes last. The answer is true whenever a message was shown and false only when
    // everything was found.
    const Case cases[] = {
        {"no encoder: the libraries are not looked at", false, {}, true, {"message", "enable"}},
        {"codec library missing: the format library is not looked at",
         true,
         {codec},
         true,
         {codec, "message", "enable"}},
        {"format library missing", true, {format}, true, {codec, format, "message", "enable"}},
        {"both libraries missing: one message",
         true,
         {codec, format},
         true,
         {codec, "message", "enable"}},
        {"all present: no message, controls enabled all the same",
         true,
         {},
         false,
         {codec, format, "enable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_events.clear();
        m_messages.clear();
        // Removing the encoder first keeps the file of an earlier case from carrying over;
        // removing a file that is not there just returns false.
        QFile::remove(m_dir.filePath("zorir3e.exe"));
        if (c.encoderPresent) {
            WriteFile(AppDir() + "zorir3e.exe", "#!/bin/sh\n", true);
        }
        EXPECT_EQ(Check(c.missing), c.answer);
        EXPECT_EQ(m_events, c.events);
        // Every message, in whatever case, must have the same caption, text and single Ok button.
        for (const MessageRequest& message : m_messages) {
            EXPECT_EQ(message.caption, "Information");
            EXPECT_EQ(message.text,
                      "A required file is missing!\n\rPlease re-install this software");
            EXPECT_EQ(message.buttons, QMessageBox::Ok);
        }
    }
}

TEST_F(RequiredFiles, AFolderNamedLikeTheEncoderIsNoEncoder) {
    // A directory with the encoder's name must give the same trace as no encoder at all: one
    // message, then enable, and no library probed.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("zorir3e.exe"));
    EXPECT_TRUE(Check({}));
    EXPECT_EQ(m_events, (std::vector<std::string>{"message", "enable"}));
}

TEST_F(RequiredFiles, FromAWorkerThreadTheMessageAndUnlockRunOnTheUiThread) {
    bool enabledOnUiThread = false;
    bool answer = false;
    bool done = false;
    // No probe is passed here, so CheckRequiredFiles runs with its own library lookup. The only
    // thing checked is which thread the message and the enable call arrive on.
    std::thread worker([&] {
        answer = CheckRequiredFiles(AppDir(), nullptr, [&] {
            enabledOnUiThread = QThread::currentThread() == qApp->thread();
        });
        done = true;
    });
    // The main thread keeps its event loop turning until the worker ends, so that anything sent to
    // the UI thread can be handled there.
    while (!done) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    worker.join();
    EXPECT_TRUE(answer);
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messagesOnUiThread);
    EXPECT_TRUE(enabledOnUiThread);
}

TEST(EncoderLibraries, TheLoaderFindsTheLibrariesThisBuildUses) {
    for (const std::string& soname : EncoderLibraryNames()) {
        EXPECT_TRUE(IsSharedLibraryFindable(soname)) << soname;
    }
    // A made-up name must not be found, which shows the lookup does not simply answer true for
    // every name.
    EXPECT_FALSE(IsSharedLibraryFindable("libkestrel-no-such-library.so.1"));
}

bool ProcessExists(pid_t pid) {
    struct stat info {};
    // /proc/<pid> exists as long as the process has a table entry, which includes an ended child
    // that has not been reaped yet. That is why the later wait can tell reaping apart from mere
    // ending.
    return stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0;
}

TEST(RegistrationBatch, MissingScriptGoesUnnoticed) {
    QTemporaryDir dir;
    // Without reg.sh in the folder, no process is started and no pid comes back.
    EXPECT_FALSE(RunRegistrationBatch(dir.path().toStdString() + "/").has_value());
}

TEST(RegistrationBatch, RunsTheScriptDetachedAndLeavesNoZombie) {
    QTemporaryDir dir;
    const std::string appDir = dir.path().toStdString() + "/";
    const std::string gate = appDir + "gate";
    const std::string marker = appDir + "ran";
    // Not executable: it is run through /bin/sh. It holds on until the test opens the gate (or
    // gives up after ten seconds), so the start demonstrably does not wait for it. Its output
    // goes nowhere.
    WriteFile(appDir + "reg.sh", "echo noise\necho noise >&2\n"
                                 "n=0\nwhile [ ! -e '" +
                                     gate +
                                     "' ] && [ $n -lt 200 ]; do\n"
                                     "  sleep 0.05; n=$((n+1))\ndone\n"
                                     "echo $$ > '" +
                                     marker + "'\n");
    // The pid must come back while the script is still waiting at the gate. getsid equal to the
    // pid means the script leads a session of its own.
    const std::optional<pid_t> pid = RunRegistrationBatch(appDir);
    ASSERT_TRUE(pid.has_value());
    EXPECT_TRUE(ProcessExists(*pid));
    EXPECT_EQ(getsid(*pid), *pid);
    // Creating the gate file lets the script leave its loop, write its pid and end.
    WriteFile(gate, "");

    // Once the script has ended it is reaped: its process entry goes away entirely.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The 20-second deadline is longer than the script's own limit of 200 × 50 ms = 10 s, so a
    // script that gave up on the gate still ends before the deadline.
    while (ProcessExists(*pid) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(ProcessExists(*pid));
    // The marker holds the shell's $$. It must equal the returned pid, so the pid is that of the
    // shell running the script itself.
    std::ifstream ran(marker);
    pid_t written = 0;
    ran >> written;
    EXPECT_EQ(written, *pid);
}

TEST(HelpPage, OpensTheProgramsOwnPage) {
    std::vector<QUrl> opened;
    // Replacing the opener records the URL without starting a browser; it is reset to nullptr
    // afterwards so other tests get the default opener again.
    SetExternalUrlOpener([&](const QUrl& url) { opened.push_back(url); });
    ShowHelpContents("/opt/kestrel/");
    SetExternalUrlOpener(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile("/opt/kestrel/help.html"));
}

// The page the build puts beside the program explains every profile the user can pick.
TEST(HelpPage, CoversEveryProfile) {
    // RC_APPDIR is where the build puts the page. Each profile's display name is searched for in
    // HTML-escaped form, so a name holding "&" must appear as "&amp;".
    QFile page(QString::fromLatin1(RC_APPDIR) + "help.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    for (const OutputProfile& profile : ProfileCatalogue) {
        QString name = QString::fromUtf8(profile.displayName.data(),
                                         static_cast<qsizetype>(profile.displayName.size()));
        EXPECT_TRUE(html.contains(name.toHtmlEscaped())) << name.toStdString();
    }
    // Besides the profiles, the page must name each of these words.
    for (const char* word : {"Done", "Failed", "Aborted", "Re-scan", "Stop"}) {
        EXPECT_TRUE(html.contains(QString::fromLatin1(word))) << word;
    }
}

TEST(AboutBox, ShowsNameVersionLinksAndLicence) {
    std::vector<QUrl> opened;
    SetExternalUrlOpener([&](const QUrl& url) { opened.push_back(url); });
    TFormAbout about;
    about.show();
    EXPECT_EQ(about.LabelProduct->text(), "Kestrel Ravelcast");
    EXPECT_TRUE(about.LabelVersion->text().startsWith("Version "));
    const QString licence = about.LabelLicence->text();
    for (const char* notice : {"Copyright", "GNU General Public License", "version 3 or any later",
                               "no warranty", kLicenceUrl}) {
        EXPECT_TRUE(licence.contains(QString::fromLatin1(notice))) << notice;
    }
    // Activating each link must reach the opener once, in the order website, support, licence.
    emit about.LabelWebsite->linkActivated(QString::fromLatin1(kKestrelWebsite));
    emit about.LabelSupport->linkActivated(QString::fromLatin1(kKestrelSupport));
    emit about.LabelLicence->linkActivated(QString::fromLatin1(kLicenceUrl));
    SetExternalUrlOpener(nullptr);
    EXPECT_EQ(opened,
              (std::vector<QUrl>{QUrl(kKestrelWebsite), QUrl(kKestrelSupport), QUrl(kLicenceUrl)}));
    // Checked after show(), so the layout has sized the labels; each label must be at least as
    // wide as its size hint so that no text is cut off.
    for (QLabel* label : about.findChildren<QLabel*>()) {
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
    }
}

} // namespace

TEST(DialogSeam, MessageTextIsShownAsWrittenEvenWhenItLooksLikeMarkup) {
    // Removes any test answerer, so the real modal QMessageBox is shown.
    DialogSeam::ResetAnswerers();
    const QString text = QStringLiteral("The output folder \"/srv/<b>clips</b> &amp; co\"");
    Qt::TextFormat shownFormat = Qt::AutoText;
    QString shownText;
    // The real box is modal: look at it from the event loop it runs, then close it.
    QTimer::singleShot(0, [&] {
        // The zero-delay timer fires inside the modal box's own event loop, which is when
        // activeModalWidget is the box; accept() then closes it and lets InformWithIcon return.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownFormat = box->textFormat();
        shownText = box->text();
        box->accept();
    });
    DialogSeam::InformWithIcon(nullptr, text);
    // Text that looks like HTML must be shown as plain text and left exactly as given.
    EXPECT_EQ(shownFormat, Qt::PlainText);
    EXPECT_EQ(shownText, text);
}

int main(int argc, char** argv) {
    // The QApplication must exist before any widget or message box is made, so it is created
    // before the tests run.
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
