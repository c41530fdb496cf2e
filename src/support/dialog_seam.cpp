// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/dialog_seam.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace {
// Each hook is a function-local static created on first use, so it exists before any other file's
// static initialisation can reach it.
DialogSeam::MessageAnswerer& MessageHook() {
    static DialogSeam::MessageAnswerer hook;
    return hook;
}
DialogSeam::OpenFilesAnswerer& OpenFilesHook() {
    static DialogSeam::OpenFilesAnswerer hook;
    return hook;
}
DialogSeam::FolderAnswerer& FolderHook() {
    static DialogSeam::FolderAnswerer hook;
    return hook;
}
} // namespace

namespace DialogSeam {

// An installed answerer replaces the box entirely: no widget is created, and its return value is
// passed back as the button pressed.
QMessageBox::StandardButton Message(QWidget* parent, const MessageRequest& request) {
    if (MessageHook()) {
        return MessageHook()(request);
    }
    QMessageBox box(request.icon, request.caption, request.text, request.buttons, parent);
    // The texts are plain and may quote a folder name, which on Linux can look like markup.
    box.setTextFormat(Qt::PlainText);
    // exec() blocks until the box closes and returns the pressed button as an int, which is cast
    // back to the button enum.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Inform and InformWithIcon differ only in the icon; both offer only OK and ignore the answer.
void Inform(QWidget* parent, const QString& text) {
    Message(parent, {QCoreApplication::translate("DialogSeam", "Information"), text,
                     QMessageBox::NoIcon, QMessageBox::Ok});
}

void InformWithIcon(QWidget* parent, const QString& text) {
    Message(parent, {QCoreApplication::translate("DialogSeam", "Information"), text,
                     QMessageBox::Information, QMessageBox::Ok});
}

// The caller's buttons are passed through unchanged, so the answer can be any of them, or whatever
// an installed answerer returns.
QMessageBox::StandardButton Confirm(QWidget* parent, const QString& text,
                                    QMessageBox::StandardButtons buttons) {
    return Message(parent, {QCoreApplication::translate("DialogSeam", "Confirm"), text,
                            QMessageBox::Question, buttons});
}

OpenFilesAnswer OpenFiles(QWidget* parent, const OpenFilesRequest& request) {
    if (OpenFilesHook()) {
        return OpenFilesHook()(request);
    }
    OpenFilesAnswer answer;
    // The caller's preselected filter is copied in first, so the dialog starts on it and the
    // answer holds the filter the user ended on.
    answer.selectedFilter = request.selectedFilter;
    answer.files = QFileDialog::getOpenFileNames(parent, QString(), QString(), request.filter,
                                                 &answer.selectedFilter, request.options);
    return answer;
}

QString ChooseFolder(QWidget* parent, const QString& title, const QString& startFolder) {
    if (FolderHook()) {
        return FolderHook()(title, startFolder);
    }
    // QFileDialog returns an empty string when the user cancels.
    return QFileDialog::getExistingDirectory(parent, title, startFolder, QFileDialog::ShowDirsOnly);
}

// Replaces any answerer already set; an empty function brings back the real dialog.
void SetMessageAnswerer(MessageAnswerer answerer) {
    MessageHook() = std::move(answerer);
}
void SetOpenFilesAnswerer(OpenFilesAnswerer answerer) {
    OpenFilesHook() = std::move(answerer);
}
void SetFolderAnswerer(FolderAnswerer answerer) {
    FolderHook() = std::move(answerer);
}
// Clears all three hooks together, so every kind of dialog is shown for real again.
void ResetAnswerers() {
    MessageHook() = nullptr;
    OpenFilesHook() = nullptr;
    FolderHook() = nullptr;
}

} // namespace DialogSeam
