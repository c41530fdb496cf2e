// SPDX-License-Identifier: GPL-3.0-or-later
// The windows in every shipped language, offscreen: every label, button, check box, group
// title, column header, word written into a row, the menu bar and the messages get at least the
// room their text needs, so that no translation is cut off in the fixed-size windows. English is
// checked the same way, and the choice of language follows the desktop's locale, with English where
// none is shipped.

#include "analysis/analyzing_splash.h"
#include "app/main_window.h"
#include "app/ravelcast_app.h"
#include "base/translatable.h"
#include "engine/batch_state.h"
#include "engine/conversion_engine.h"
#include "engine/job_loop.h"
#include "jobs/job_list.h"
#include "power/countdown_dialog.h"
#include "power/power_off_request.h"
#include "settings/options_dialog.h"
#include "settings/wrapping_check_box.h"
#include "support/about_dialog.h"
#include "support/check_required_files.h"
#include "support/translations.h"
#include "support/window_font.h"

#include "../tools/test_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Reports failure instead of shutting the machine down.
class NoPowerOff : public PowerOffRequest {
public:
    bool ShutDownPC() override { return false; }
};

// The program folder given by the build, where the .qm files lie.
const std::string kAppDir = RC_APPDIR;

// Uninstalls and deletes every translator that is a child of the application object, so the next
// build of the windows starts in English.
void RemoveTranslations() {
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// The languages the build compiled, by their .qm files beside the program.
QStringList ShippedLanguages() {
    QStringList languages;
    const QDir folder(TranslationsFolder(kAppDir));
    for (const QString& name : folder.entryList({QStringLiteral("ravelcast_*.qm")}, QDir::Files)) {
        languages << QFileInfo(name).completeBaseName().section(QLatin1Char('_'), 1);
    }
    return languages;
}

// Names the failing control as window/control followed by its text in quotes.
std::string Describe(const QWidget* widget, const QString& text) {
    return widget->window()->objectName().toStdString() + "/" + widget->objectName().toStdString() +
           " \"" + text.toStdString() + "\"";
}

// Every text control of `window` that shows a text, against the room it has.
void ExpectTextsFit(QWidget* window, std::vector<std::string>& overflows) {
    // Records a line only when the room measured is smaller than the room needed.
    const auto report = [&](const QWidget* widget, const QString& text, int need, int room) {
        if (need > room) {
            overflows.push_back(Describe(widget, text) + " needs " + std::to_string(need) +
                                ", has " + std::to_string(room));
        }
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Only controls that would be visible in their window are measured.
        if (!widget->isVisibleTo(window)) {
            continue;
        }
        if (auto* box = qobject_cast<WrappingCheckBox*>(widget)) {
            // Wrapping check boxes are checked both ways: the wrapped caption must fit the caption
            // area in width and in height.
            const QRect caption = box->CaptionRect();
            const QRect needed = box->WrappedCaptionBounds();
            report(box, box->text(), needed.width(), caption.width());
            report(box, box->text(), needed.height(), caption.height());
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->text().isEmpty()) {
                continue;
            }
            // A word-wrapped label must be tall enough for its text at its current width; any
            // other label must be as wide as its size hint.
            if (label->wordWrap()) {
                report(label, label->text(), label->heightForWidth(label->width()),
                       label->height());
            } else {
                report(label, label->text(), label->sizeHint().width(), label->width());
            }
        } else if (auto* push = qobject_cast<QPushButton*>(widget)) {
            // The style gives push buttons a least width of its own; what counts is the text
            // inside the button's margins.
            QString text = push->text();
            // An ampersand marks a mnemonic and is not drawn, so it is left out of the width; the
            // report still shows the text as set.
            text.remove(QLatin1Char('&'));
            const int margins = 2 * (push->style()->pixelMetric(QStyle::PM_ButtonMargin) +
                                     push->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
            report(push, push->text(), push->fontMetrics().horizontalAdvance(text) + margins,
                   push->width());
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (!button->text().isEmpty()) {
                report(button, button->text(), button->sizeHint().width(), button->width());
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            // The title sits on the frame, inset by the frame's rounding on either side.
            const int need = group->fontMetrics().horizontalAdvance(group->title()) + 16;
            report(group, group->title(), need, group->width());
        }
    }
}

// The words the program writes into the rows, each in the column it is written to.
void ExpectRowWordsFit(QTableWidget* list, int row, std::vector<std::string>& overflows) {
    const QStyle* style = list->style();
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const struct {
        JobColumn column;
        const char* word;
    } written[] = {{kJobProgress, "Done"},
                   {kJobProgress, "Failed"},
                   {kJobProgress, "Aborted"},
                   {kJobProgress, "Re-scan"},
                   {kJobVideoSize, "Unknown"}};
    for (const auto& w : written) {
        SetJobCellText(list, row, w.column, QLatin1String(w.word));
        const QString shown = list->item(row, w.column)->text();
        const int need = list->fontMetrics().horizontalAdvance(shown) + margins;
        if (need > list->columnWidth(w.column)) {
            overflows.push_back("cell \"" + shown.toStdString() + "\" needs " +
                                std::to_string(need) + ", has " +
                                std::to_string(list->columnWidth(w.column)));
        }
    }
}

void ExpectHeadersFit(QTableWidget* list, std::vector<std::string>& overflows) {
    const QHeaderView* header = list->horizontalHeader();
    // A header needs its title's width plus the header margin on both sides.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < list->columnCount(); ++column) {
        const QString text = list->horizontalHeaderItem(column)->text();
        const int need = header->fontMetrics().horizontalAdvance(text) + 2 * margin;
        if (need > list->columnWidth(column)) {
            overflows.push_back("header \"" + text.toStdString() + "\" needs " +
                                std::to_string(need) + ", has " +
                                std::to_string(list->columnWidth(column)));
        }
    }
}

// Builds the whole program in the language given (English when empty), shows every window
// and returns what does not fit.
std::vector<std::string> Overflows(const QString& language) {
    RemoveTranslations();
    if (!language.isEmpty()) {
        EXPECT_EQ(InstallTranslations(*qApp, kAppDir, QLocale(language)), language);
    }
    // A fresh configuration home means no saved settings shape the windows being measured.
    TestFolder home;
    ::setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
    NoPowerOff noPowerOff;
    // The quit callback does nothing, so no event loop is ended while the windows are built.
    auto app = std::make_unique<RavelcastApp>(kAppDir, &noPowerOff, [] {});
    TForm1& form = app->Form1();
    form.show();
    // The words the program writes into cells, as a run and the analysis leave them.
    form.AddJobRow(QStringLiteral("/media/clip.avi"), QStringLiteral("Unknown"), QString(),
                   QString());
    const std::vector<QWidget*> windows{&form, &app->Form4(), &app->Form3(),
                                        &app->FormAnalyzingSplash(), &app->FormAbout()};
    for (QWidget* window : windows) {
        window->show();
    }
    QApplication::processEvents();

    std::vector<std::string> overflows;
    for (QWidget* window : windows) {
        ExpectTextsFit(window, overflows);
    }
    ExpectHeadersFit(form.ListView1, overflows);
    ExpectRowWordsFit(form.ListView1, form.ListView1->rowCount() - 1, overflows);
    // The menu bar must fit inside the fixed window width.
    if (form.menuBar()->sizeHint().width() > form.width()) {
        overflows.push_back("menu bar");
    }
    // The messages, in message boxes as the program shows them (their buttons from Qt).
    const QString folderMessage =
        QCoreApplication::translate("Messages",
                                    "The output folder \"%1\"\n\rdoes not exist or has been "
                                    "deleted!\n\rPlease choose a new output folder.")
            .arg(QStringLiteral("/home/user/Videos/Converted"));
    const QStringList messages{
        QCoreApplication::translate(kMessagesContext, kChooseFolderText),
        QCoreApplication::translate(kMessagesContext, kStopQuestionText),
        QCoreApplication::translate(kMessagesContext, kNoFileText),
        QCoreApplication::translate(kMessagesContext, kNothingCheckedText),
        QCoreApplication::translate(kMessagesContext, kAllDoneText),
        QCoreApplication::translate(kMessagesContext, kRestoreBatchQuestionText),
        QCoreApplication::translate(kMessagesContext, kRequiredFileMissingText),
        folderMessage,
    };
    // Each message is shown with all four buttons and as plain text, so the widest button row is
    // measured and the message is not read as rich text.
    for (const QString& text : messages) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel,
                        &form);
        box.setObjectName(QStringLiteral("MessageBox"));
        box.setTextFormat(Qt::PlainText);
        box.show();
        QApplication::processEvents();
        ExpectTextsFit(&box, overflows);
    }
    // The window keeps its size whatever the language.
    EXPECT_EQ(form.width(), 765);
    for (QWidget* window : windows) {
        window->hide();
    }
    // Translations are removed before returning, so the next call starts from English.
    RemoveTranslations();
    return overflows;
}

TEST(TranslatedWindows, EveryShippedLanguageIsBuilt) {
    const QStringList languages = ShippedLanguages();
    // Every language in this list must have a shipped file; languages beyond it are allowed.
    for (const char* expected : {"de", "fr", "es", "it", "pt_BR", "pl", "ru", "ja", "zh_CN"}) {
        EXPECT_TRUE(languages.contains(QLatin1String(expected))) << expected;
    }
}

TEST(TranslatedWindows, EnglishTextsFit) {
    const std::vector<std::string> overflows = Overflows(QString());
    for (const std::string& overflow : overflows) {
        ADD_FAILURE() << "en: " << overflow;
    }
}

TEST(TranslatedWindows, EveryShippedLanguageFits) {
    // Each language builds the whole program on its own and reports its failures with its code.
    for (const QString& language : ShippedLanguages()) {
        for (const std::string& overflow : Overflows(language)) {
            ADD_FAILURE() << language.toStdString() << ": " << overflow;
        }
    }
}

TEST(TranslatedWindows, TheLanguageFollowsTheLocaleWithEnglishWhereNoneIsShipped) {
    const struct {
        const char* locale;
        const char* language; // "" for English
    } cases[] = {
        {"de_DE", "de"}, {"de_AT", "de"}, {"fr_CA", "fr"}, {"pt_BR", "pt_BR"}, {"zh_CN", "zh_CN"},
        {"ja_JP", "ja"}, {"C", ""},       {"en_US", ""},   {"nl_NL", ""},      {"pt_PT", ""},
    };
    for (const auto& c : cases) {
        RemoveTranslations();
        EXPECT_EQ(InstallTranslations(*qApp, kAppDir, QLocale(QLatin1String(c.locale))),
                  QLatin1String(c.language))
            << c.locale;
        // Qt's own texts come with ours, and only with ours.
        const bool english = *c.language == '\0';
        // Qt's own "Cancel" stays untranslated exactly when the result is English.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel") == "Cancel", english)
            << c.locale;
    }
    RemoveTranslations();
}

TEST(TranslatedWindows, RowWordsAreShownTranslatedAndReadBackAsWritten) {
    RemoveTranslations();
    ASSERT_EQ(InstallTranslations(*qApp, kAppDir, QLocale(QStringLiteral("de"))), "de");
    QTableWidget list;
    SetUpJobList(&list);
    // In German the Progress column's header reads "Status".
    EXPECT_EQ(list.horizontalHeaderItem(kJobProgress)->text(), "Status");
    AppendJobRow(&list, QStringLiteral("/media/a.avi"), QStringLiteral("Unknown"), QString(),
                 QString(), QStringLiteral("MP4"));
    // Whatever the cell shows, JobCellText returns the word that was written; percentages and the
    // empty string go through untranslated.
    for (const char* written : {"Done", "Failed", "Aborted", "Re-scan", "42%", ""}) {
        SetJobCellText(&list, 0, kJobProgress, QLatin1String(written));
        EXPECT_EQ(JobCellText(&list, 0, kJobProgress), QLatin1String(written));
    }
    SetJobCellText(&list, 0, kJobProgress, QStringLiteral("Failed"));
    EXPECT_EQ(list.item(0, kJobProgress)->text(), "Fehler");
    EXPECT_EQ(list.item(0, kJobVideoSize)->text(), "Unbekannt");
    // The cell shows "Unbekannt" while its value still reads back as "Unknown".
    EXPECT_EQ(JobCellText(&list, 0, kJobVideoSize), "Unknown");
    // A word written over a translated one reads back as the new word.
    SetJobCellText(&list, 0, kJobProgress, QStringLiteral("7%"));
    EXPECT_EQ(list.item(0, kJobProgress)->text(), "7%");
    EXPECT_EQ(JobCellText(&list, 0, kJobProgress), "7%");
    RemoveTranslations();
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrel Video Converter"));
    // Sets the design font for the whole application before any window is built, so every
    // measurement uses it.
    QApplication::setFont(DesignFont());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
