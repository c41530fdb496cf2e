// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine_harness.h"

#include "engine/conversion_engine.h"
#include "jobs/job_list.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

EngineHarness::EngineHarness(const std::string& appDir, DesktopServices desktop) {
    m_app = std::make_unique<RavelcastApp>(
        appDir, &powerOff, [this] { ++endProgramCalls; }, desktop);
    TForm1& form = Form();
    form.SetBrowseForFolderHandler([this] { ++browseRequests; });
    // The settings file of an earlier test may have left any choice behind.
    OverwriteBox()->setChecked(false);
    ShutDownBox()->setChecked(false);
    // The options left behind by an earlier test are reset first, and an entry with this text must
    // exist in the format list.
    SelectFormat("iPod (*.mp4)");

    // Each message is recorded and passed on to `onMessage`. Only a request that offers Cancel
    // gets `confirmAnswer`; every other request gets Ok. So with `confirmAnswer` set to Cancel, an
    // Ok|Cancel confirmation answers Cancel, while a plain notice still answers Ok.
    DialogSeam::SetMessageAnswerer([this](const MessageRequest& request) {
        ShownMessage shown{request.caption, request.text, request.icon};
        messages.push_back(shown);
        if (onMessage) {
            onMessage(shown);
        }
        return request.buttons.testFlag(QMessageBox::Cancel) ? confirmAnswer : QMessageBox::Ok;
    });
    // Builds the per-row Progress history from cell changes on the user-interface thread, ignoring
    // changes in other columns.
    QObject::connect(form.ListView1, &QTableWidget::itemChanged, [this](QTableWidgetItem* item) {
        if (item->column() != kJobProgress) {
            return;
        }
        const int row = item->row();
        const std::string text = item->text().toStdString();
        // Row indices can arrive in any order, so the outer vector grows to hold the row. Rows in
        // between get empty histories.
        if (static_cast<int>(m_progress.size()) <= row) {
            m_progress.resize(row + 1);
        }
        // A new row's empty cell is no step of a run.
        const bool fresh = m_progress[row].empty() && text.empty();
        // Trace for one row: "" (a new row, skipped), then "10%", "10%" (the repeat is skipped),
        // then "Done", giving {"10%", "Done"}. An empty text that comes after entries is recorded,
        // because it differs from the last entry.
        if (!fresh && (m_progress[row].empty() || m_progress[row].back() != text)) {
            m_progress[row].push_back(text);
        }
        // Runs on every change of the Progress column, repeats included, after the history is
        // updated.
        if (m_progressHandler) {
            m_progressHandler(row, text);
        }
    });
}

// The app goes first, while the answerer that captures `this` is still installed, so messages
// shown during teardown are still recorded. After that the answerers are reset, so they never call
// into a destroyed harness.
EngineHarness::~EngineHarness() {
    m_app.reset();
    DialogSeam::ResetAnswerers();
}

QCheckBox* EngineHarness::OverwriteBox() {
    return m_app->Form4().CheckBoxOverWrite;
}

QCheckBox* EngineHarness::ShutDownBox() {
    return m_app->Form4().CheckBoxShutDown;
}

void EngineHarness::SetOutputFolder(const std::string& folder) {
    Form().Edit1->setText(QFile::decodeName(QByteArray::fromStdString(folder)));
}

void EngineHarness::SelectFormat(const std::string& formatText) {
    QComboBox* combo = Form().ComboOutputFormat;
    const int index = combo->findText(QString::fromStdString(formatText));
    // Because this function returns void, a failed ASSERT returns at once and leaves the combo box
    // unchanged.
    ASSERT_GE(index, 0) << formatText;
    combo->setCurrentIndex(index);
    // The form's change handler runs after the index is set, so the rest of the form follows the
    // new format.
    Form().ComboOutputFormatChange();
}

void EngineHarness::AddRow(const std::string& sourcePath, const std::string& videoSize) {
    // Every row gets the same frame rate, "25", and the same duration, "00:00:02"; only the path
    // and the video size vary.
    Form().AddJobRow(QFile::decodeName(QByteArray::fromStdString(sourcePath)),
                     QString::fromStdString(videoSize), QStringLiteral("25"),
                     QStringLiteral("00:00:02"));
}

// Each pass serves up to 20 ms of events and then sleeps 5 ms. `done` is checked once more after
// the loop, so a condition met just at the deadline still counts as success.
bool EngineHarness::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done() && Clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

bool EngineHarness::RunActive() {
    return m_app->Engine().RunActive();
}

bool EngineHarness::ConvertAndWait(std::chrono::seconds limit) {
    Form().ConvertNowButton->click();
    const bool ended = WaitUntil([this] { return !RunActive(); }, limit);
    // Work the worker queued last is carried out before anyone looks at the window.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ended) << "the run did not end in time";
    return ended;
}

std::string EngineHarness::Cell(int row, int column) const {
    return JobCellText(m_app->Form1().ListView1, row, static_cast<JobColumn>(column)).toStdString();
}

// Asking about a row never seen gives an empty history. The returned reference becomes invalid
// once the history grows to a higher row or is cleared.
const std::vector<std::string>& EngineHarness::ProgressHistory(int row) {
    if (static_cast<int>(m_progress.size()) <= row) {
        m_progress.resize(row + 1);
    }
    return m_progress[row];
}

std::vector<int> ProcessesRunning(const std::string& exePath) {
    std::vector<int> found;
    std::error_code error;
    // Only numeric /proc entries are processes. If /proc cannot be opened, the error leaves the
    // result empty. Unreadable `exe` links are skipped, and a match needs exact path equality.
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) {
            continue;
        }
        std::error_code linkError;
        const fs::path exe = fs::read_symlink(entry.path() / "exe", linkError);
        if (!linkError && exe == fs::path(exePath)) {
            found.push_back(std::stoi(name));
        }
    }
    return found;
}

std::vector<int> ChildProcessesLeft() {
    std::vector<int> found;
    const pid_t self = ::getpid();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) {
            continue;
        }
        std::ifstream statFile(entry.path() / "stat");
        std::string stat;
        std::getline(statFile, stat);
        // "pid (comm) state ppid ...": the name may hold blanks and parentheses.
        const auto close = stat.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        if (parent == self) {
            found.push_back(std::stoi(name));
        }
    }
    return found;
}

::testing::AssertionResult NothingLeftRunning(const std::string& encoderPath) {
    // The reaper collects a child that was not waited for a moment after it ends.
    EngineHarness::WaitUntil(
        [&] { return ProcessesRunning(encoderPath).empty() && ChildProcessesLeft().empty(); },
        std::chrono::milliseconds(3000));
    // The result of WaitUntil is discarded, so both scans run again here to produce the counts in
    // the failure text.
    const auto encoders = ProcessesRunning(encoderPath);
    const auto children = ChildProcessesLeft();
    if (encoders.empty() && children.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << encoders.size() << " encoder(s) and " << children.size() << " child process(es) left";
}

std::unique_ptr<QProcess> StartBystanderEncoder(const fs::path& folder,
                                                const std::string& fakeEncoder) {
    fs::create_directories(folder);
    // Without overwrite options, copy_file throws if the folder already holds a copy.
    fs::copy_file(fakeEncoder, folder / "zorir3e.exe");
    const fs::path script = folder / "script.txt";
    std::ofstream(script) << "hang\n";
    auto bystander = std::make_unique<QProcess>();
    // The copy runs with an environment of its own: the script-folder variable inherited from the
    // test is removed, and the script variable points at the file written above.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("RC_FAKE_ENCODER_SCRIPT_DIR");
    environment.insert("RC_FAKE_ENCODER_SCRIPT", QString::fromStdString(script.string()));
    bystander->setProcessEnvironment(environment);
    bystander->start(QString::fromStdString((folder / "zorir3e.exe").string()), {});
    return bystander;
}

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A missing file leaves the stream failed, so the result is an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FolderListing(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A missing folder or an iteration error ends the walk early. Subfolders are listed as well,
    // so "a" appears alongside "a/clip.avi".
    for (auto it = fs::recursive_directory_iterator(folder, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        names.push_back(fs::relative(it->path(), folder).string());
    }
    // The listing is sorted so comparisons do not depend on the order in which directory entries
    // come back.
    std::sort(names.begin(), names.end());
    return names;
}
