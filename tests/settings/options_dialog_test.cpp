// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_harness.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>

#include <algorithm>

namespace {

// The exact confirmation text the dialog must pass, compared character for character. It includes
// the "\n\r" pair inside it, so any change to the dialog's wording must change this string too.
const QString kQuestion =
    QStringLiteral("Your computer will automatically shutdown after all \n\r"
                   "conversions jobs are completed. Do you want to continue?");

// Table-driven test. Each case builds a fresh MainWindowStub, so no check state or suppression
// flag carries over between cases. The fixture's m_answer is what the question box returns, and
// m_questions is the list the test reads back to see which questions were shown.
TEST_F(SettingsTest, PowerOffOptionAsksOnlyWhenTurnedOn) {
    // ProgramOn and ProgramOff call setChecked directly. UserClick goes through click(), which
    // toggles from the current state, so the "clicked off" case must start checked.
    enum class Action { ProgramOn, UserClick, ProgramOff };
    struct Case {
        const char* name;
        bool suppressed;
        bool startsOn;
        Action action;
        // NoButton is the answer a box closed without choosing gives. In the cases that ask
        // nothing, the answer is never read.
        QMessageBox::StandardButton answer;
        bool endsOn;
        size_t questions;
    };
    // Taken together, the cases require that only a change to checked asks, and turning the box
    // off never asks. A suppressed prompt lets a turn-on through without any question.
    const Case cases[] = {
        {"turned on, Yes", false, false, Action::ProgramOn, QMessageBox::Yes, true, 1},
        {"turned on, No", false, false, Action::ProgramOn, QMessageBox::No, false, 1},
        {"clicked on, Yes", false, false, Action::UserClick, QMessageBox::Yes, true, 1},
        {"clicked on, No", false, false, Action::UserClick, QMessageBox::No, false, 1},
        {"clicked on, box closed", false, false, Action::UserClick, QMessageBox::NoButton, false,
         1},
        {"clicked off", false, true, Action::UserClick, QMessageBox::No, false, 0},
        {"turned off", false, true, Action::ProgramOff, QMessageBox::No, false, 0},
        {"turned on while start-up suppresses the question", true, false, Action::ProgramOn,
         QMessageBox::No, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowStub main;
        TForm4& options = main.CreateOptions();
        // To start checked, the box is first turned on with the prompt allowed and the answer set
        // to Yes, so that this set-up step succeeds. Its own question is then discarded by the
        // clear below.
        if (c.startsOn) {
            m_answer = QMessageBox::Yes;
            main.values.SuppressShutdownPrompt = false;
            options.CheckBoxShutDown->setChecked(true);
        }
        // Suppression is set only after the set-up step, so that it affects just the action under
        // test.
        main.values.SuppressShutdownPrompt = c.suppressed;
        m_questions.clear();
        m_answer = c.answer;
        switch (c.action) {
        case Action::ProgramOn:
            options.CheckBoxShutDown->setChecked(true);
            break;
        case Action::UserClick:
            options.CheckBoxShutDown->click();
            break;
        case Action::ProgramOff:
            options.CheckBoxShutDown->setChecked(false);
            break;
        }
        EXPECT_EQ(options.CheckBoxShutDown->isChecked(), c.endsOn);
        // ASSERT rather than EXPECT, so that m_questions[0] below is read only when the count
        // matched.
        ASSERT_EQ(m_questions.size(), c.questions);
        // The flag is expected false after every action, including the suppressed case that starts
        // with it true. A suppression therefore covers a single turn-on and does not stay set.
        EXPECT_FALSE(main.values.SuppressShutdownPrompt);
        if (c.questions > 0) {
            EXPECT_EQ(m_questions[0].caption, QStringLiteral("Confirm"));
            EXPECT_EQ(m_questions[0].text, kQuestion);
            EXPECT_EQ(m_questions[0].icon, QMessageBox::Question);
            EXPECT_EQ(m_questions[0].buttons, QMessageBox::Yes | QMessageBox::No);
        }
    }
}

TEST_F(SettingsTest, DropDownCountFieldSetsTheCountAndRunsTheFormatChange) {
    MainWindowStub main;
    TForm4& options = main.CreateOptions();
    // The spin box's inner line edit lets the test put text in the field the way typing would,
    // without going through setValue.
    QLineEdit* typed = options.SpinEdit1->findChild<QLineEdit*>();
    ASSERT_NE(typed, nullptr);

    // 40 lies inside the 26..47 range. It is stored as the count and reported exactly once to the
    // format change.
    options.SpinEdit1->setValue(40);
    EXPECT_EQ(main.values.FormatDropDownCount, 40);
    EXPECT_EQ(main.formatChanges, std::vector<int>{40});

    // While the user types the text counts as it stands; what is not a number counts as 26.
    struct Typed {
        QString text;
        int count;
    };
    // "4" is below the minimum of 26, yet it still counts as 4 while the field is being edited.
    // SpinEdit1Value() must agree with the count taken from the live text.
    for (const Typed& t : {Typed{"4", 4}, Typed{"", 26}, Typed{"45", 45}}) {
        SCOPED_TRACE(t.text.toStdString());
        main.formatChanges.clear();
        typed->setText(t.text);
        EXPECT_EQ(main.values.FormatDropDownCount, t.count);
        EXPECT_EQ(main.formatChanges, std::vector<int>{t.count});
        EXPECT_EQ(options.SpinEdit1Value(), t.count);
    }

    // Leaving the field brings a typed number to the nearer bound, and the count with it, also
    // when the field's value was that bound already.
    options.SpinEdit1->setValue(26);
    // Focus only moves, and focus-out only reaches the spin box, when both windows are shown and
    // the dialog is active.
    main.window.show();
    options.show();
    QApplication::setActiveWindow(&options);
    options.SpinEdit1->setFocus();
    // 5 is below the range, and 26 is the nearer bound. The value was set to 26 just before, so
    // this checks that the count is still reported even though the spin box value does not change.
    typed->setText(QStringLiteral("5"));
    // Cleared after typing, so the report made for the typed 5 is dropped and only the report from
    // leaving the field is checked.
    main.formatChanges.clear();
    options.Button1->setFocus();
    // Delivers the queued focus change before the results are read.
    QApplication::processEvents();
    EXPECT_EQ(options.SpinEdit1->text(), QStringLiteral("26"));
    EXPECT_EQ(main.values.FormatDropDownCount, 26);
    EXPECT_EQ(main.formatChanges, std::vector<int>{26});
}

TEST_F(SettingsTest, DialogLooksAsDesignedAndHidesTheDropDownCount) {
    MainWindowStub main;
    TForm4& options = main.CreateOptions();
    EXPECT_EQ(options.windowTitle(), QStringLiteral("Additional Options"));
    // Minimum and maximum size are equal, so the dialog cannot be resized from 370 by 237.
    EXPECT_EQ(options.minimumSize(), QSize(370, 237));
    EXPECT_EQ(options.maximumSize(), QSize(370, 237));
    EXPECT_TRUE(options.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(options.isVisible());

    // Looking each widget up by object name ties the public members to the named children.
    EXPECT_EQ(options.findChild<QGroupBox*>("GroupBox1"), options.GroupBox1);
    EXPECT_EQ(options.findChild<QCheckBox*>("CheckBoxOverWrite"), options.CheckBoxOverWrite);
    EXPECT_EQ(options.findChild<QCheckBox*>("CheckBoxShutDown"), options.CheckBoxShutDown);
    EXPECT_EQ(options.findChild<QSpinBox*>("SpinEdit1"), options.SpinEdit1);
    EXPECT_EQ(options.findChild<QLabel*>("Label1"), options.Label1);
    EXPECT_EQ(options.findChild<QLabel*>("LabelConvertUpTo"), options.LabelConvertUpTo);
    EXPECT_EQ(options.findChild<QSpinBox*>("SpinFilesAtOnce"), options.SpinFilesAtOnce);
    EXPECT_EQ(options.findChild<QLabel*>("LabelFilesAtOnce"), options.LabelFilesAtOnce);
    EXPECT_EQ(options.findChild<QPushButton*>("Button1"), options.Button1);

    EXPECT_EQ(options.GroupBox1->title(), QStringLiteral(" Additional Options "));
    EXPECT_EQ(options.GroupBox1->geometry(), QRect(8, 9, 355, 144));
    EXPECT_EQ(options.CheckBoxOverWrite->text(),
              QStringLiteral("Overwrite Existing File With The Same Name"));
    EXPECT_EQ(options.CheckBoxShutDown->text(),
              QStringLiteral("Shut Down Computer After All Conversion Jobs Are Done "));
    EXPECT_EQ(options.Label1->text(), QStringLiteral("Drop Down Items in Output Format List"));
    EXPECT_EQ(options.Button1->text(), QStringLiteral("Done"));
    EXPECT_EQ(options.SpinEdit1->minimum(), 26);
    EXPECT_EQ(options.SpinEdit1->maximum(), 47);
    // Both widgets sit past the dialog's 370-pixel width: the spin box starts at x 410 and the
    // label at x 364. They are hidden by their position, not by hide(), which is what the
    // visibility checks further down rely on.
    EXPECT_EQ(options.SpinEdit1->pos(), QPoint(410, 138));
    EXPECT_EQ(options.Label1->pos(), QPoint(364, 141));

    // "Convert up to [1] files at once", from one up to the number of processors.
    EXPECT_EQ(options.LabelConvertUpTo->text(), QStringLiteral("Convert up to"));
    EXPECT_EQ(options.LabelFilesAtOnce->text(), QStringLiteral("files at once"));
    EXPECT_EQ(options.SpinFilesAtOnce->accessibleName(),
              QStringLiteral("Convert up to N files at once"));
    EXPECT_EQ(options.LabelConvertUpTo->buddy(), options.SpinFilesAtOnce);
    EXPECT_EQ(options.SpinFilesAtOnce->minimum(), 1);
    // The upper bound is clamped so that the range never drops below 1, whatever the thread count
    // reports.
    EXPECT_EQ(options.SpinFilesAtOnce->maximum(), std::max(1, QThread::idealThreadCount()));
    EXPECT_EQ(options.SpinFilesAtOnce->value(), 1);
    EXPECT_EQ(options.FilesAtOnce(), 1);

    main.window.show();
    options.show();
    QApplication::processEvents();
    // Beyond the frame's right edge: nothing of them shows.
    EXPECT_TRUE(options.SpinEdit1->isVisible());
    // isVisible stays true while visibleRegion is empty, which confirms that the spin box is cut
    // off by its position rather than hidden.
    EXPECT_TRUE(options.SpinEdit1->visibleRegion().isEmpty());
    EXPECT_TRUE(options.Label1->visibleRegion().isEmpty());

    // Every text that shows, shows whole; the check box captions wrap onto two lines.
    for (WrappingCheckBox* box : {options.CheckBoxOverWrite, options.CheckBoxShutDown}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->CaptionLineCount(), 2);
        EXPECT_TRUE(box->CaptionRect().contains(box->WrappedCaptionBounds()));
        EXPECT_TRUE(options.GroupBox1->contentsRect().contains(box->geometry()));
    }
    const QFontMetrics groupMetrics(options.GroupBox1->font());
    // The margins are fixed numbers. For example, a title 300 pixels wide needs a group wider than
    // 320, and a 40-pixel button text needs a button wider than 48.
    EXPECT_LT(groupMetrics.horizontalAdvance(options.GroupBox1->title()) + 20,
              options.GroupBox1->width());
    const QFontMetrics buttonMetrics(options.Button1->font());
    EXPECT_LT(buttonMetrics.horizontalAdvance(options.Button1->text()) + 8,
              options.Button1->width());
    EXPECT_TRUE(options.rect().contains(options.Button1->geometry()));
    EXPECT_FALSE(options.Button1->geometry().intersects(options.GroupBox1->geometry()));

    // The files-at-once line shows whole, below the frame, clear of Done, and reads left to
    // right on one line.
    QRect previous;
    // previous starts null, so the first widget skips the ordering checks. Each later widget must
    // start right of the one before it, with centres at most one pixel apart vertically.
    for (QWidget* part : std::initializer_list<QWidget*>{
             options.LabelConvertUpTo, options.SpinFilesAtOnce, options.LabelFilesAtOnce}) {
        SCOPED_TRACE(part->objectName().toStdString());
        // mapTo puts each widget into dialog coordinates, so widgets with different parents can be
        // compared with the group box and the button.
        const QRect place(part->mapTo(&options, QPoint(0, 0)), part->size());
        EXPECT_EQ(part->visibleRegion(), QRegion(part->rect()));
        EXPECT_GE(part->width(), part->sizeHint().width());
        EXPECT_GE(part->height(), part->minimumSizeHint().height());
        EXPECT_TRUE(options.rect().contains(place));
        EXPECT_GE(place.top(), options.GroupBox1->geometry().bottom());
        EXPECT_FALSE(place.intersects(options.Button1->geometry()));
        if (!previous.isNull()) {
            EXPECT_GT(place.left(), previous.right());
            EXPECT_LE(std::abs(place.center().y() - previous.center().y()), 1);
        }
        previous = place;
    }
}

TEST_F(SettingsTest, DialogCentresOnTheMainWindowAndDoneOrCloseOnlyHidesIt) {
    MainWindowStub main;
    TForm4& options = main.CreateOptions();
    main.window.show();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Round 0 puts the main window at (100, 80) and round 1 at (300, 130). Each show must
        // centre the dialog on the new place, within two pixels of rounding.
        main.window.move(100 + 200 * round, 80 + 50 * round);
        options.show();
        QApplication::processEvents();
        const QPoint mainCentre = main.window.mapToGlobal(main.window.rect().center());
        const QPoint dialogCentre = options.mapToGlobal(options.rect().center());
        EXPECT_LE((mainCentre - dialogCentre).manhattanLength(), 2);
        // Done closes the first round and the window's close() closes the second; both must only
        // hide the dialog.
        if (round == 0) {
            options.Button1->click();
        } else {
            options.close();
        }
        EXPECT_FALSE(options.isVisible());
    }
    // Still there, with its state: the conversion reads the boxes while the dialog is hidden.
    EXPECT_EQ(main.window.findChild<TForm4*>(), &options);
}

// "Keep the folder tree of added folders": off at the start, shown whole on a line of its own
// under the files-at-once line and clear of Done, and restored from the settings file.
TEST_F(SettingsTest, KeepFolderTreeBoxShowsWholeAndComesBackFromTheFile) {
    {
        // Inner block, so this stub and its dialog are destroyed before the second stub reads what
        // SaveSettings wrote.
        MainWindowStub main;
        TForm4& options = main.CreateOptions();
        QCheckBox* box = options.CheckBoxKeepFolderTree;
        EXPECT_EQ(options.findChild<QCheckBox*>("CheckBoxKeepFolderTree"), box);
        EXPECT_EQ(box->text(), QStringLiteral("Keep the folder tree of added folders"));
        EXPECT_FALSE(box->isChecked());
        main.window.show();
        options.show();
        QApplication::processEvents();
        EXPECT_EQ(box->visibleRegion(), QRegion(box->rect()));
        EXPECT_GE(box->width(), box->sizeHint().width());
        EXPECT_TRUE(options.rect().contains(box->geometry()));
        EXPECT_FALSE(box->geometry().intersects(options.Button1->geometry()));
        // The spin box's rectangle in dialog coordinates stands for the files-at-once row; the
        // check box must start at or below its bottom.
        const QRect filesRow(options.SpinFilesAtOnce->mapTo(&options, QPoint(0, 0)),
                             options.SpinFilesAtOnce->size());
        EXPECT_GE(box->geometry().top(), filesRow.bottom());
        box->setChecked(true);
        SaveSettings(main.Controls(), options);
    }
    // A new stub after the first is gone. Its dialog must restore the checked state from the saved
    // settings alone.
    MainWindowStub again;
    EXPECT_TRUE(again.CreateOptions().CheckBoxKeepFolderTree->isChecked());
}

// The dialog is made active and focus is set with a tab reason, so that the key events below move
// through the normal focus chain. That chain also reaches the spin box that sits off-screen.
TEST_F(SettingsTest, TabReachesBothNumberFieldsAndEachKeepsToItsOwnRange) {
    MainWindowStub main;
    TForm4& options = main.CreateOptions();
    main.window.show();
    options.show();
    options.activateWindow();
    QApplication::setActiveWindow(&options);
    options.CheckBoxShutDown->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), options.CheckBoxShutDown);

    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &tab);
    ASSERT_EQ(QApplication::focusWidget(), options.SpinEdit1);

    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &up);
    // One Up press must land on 31, and it must be stored and reported once, just as a typed value
    // is.
    EXPECT_EQ(options.SpinEdit1->value(), 31);
    EXPECT_EQ(main.values.FormatDropDownCount, 31);
    EXPECT_EQ(main.formatChanges, std::vector<int>{31});

    // Files at once comes next. Its arrows stop at the number of processors, leaving it with a
    // typed 0 gives 1, and it never runs the format change.
    QKeyEvent nextTab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &nextTab);
    ASSERT_EQ(QApplication::focusWidget(), options.SpinFilesAtOnce);
    // Presses Up MaxFilesAtOnce()+1 times. Starting from 1 this is two more presses than needed,
    // so the value has to stop at the maximum.
    for (int press = 0; press <= TForm4::MaxFilesAtOnce(); ++press) {
        QApplication::sendEvent(options.SpinFilesAtOnce, &up);
    }
    EXPECT_EQ(options.FilesAtOnce(), TForm4::MaxFilesAtOnce());
    QLineEdit* typed = options.SpinFilesAtOnce->findChild<QLineEdit*>();
    ASSERT_NE(typed, nullptr);
    // 0 is below the minimum of 1, so leaving the field must turn it into 1.
    typed->setText(QStringLiteral("0"));
    options.Button1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(options.SpinFilesAtOnce->text(), QStringLiteral("1"));
    EXPECT_EQ(options.FilesAtOnce(), 1);
    // The format change list and count are still the values from the Up press, so editing
    // files-at-once never touches them.
    EXPECT_EQ(main.formatChanges, std::vector<int>{31});
    EXPECT_EQ(main.values.FormatDropDownCount, 31);
}

} // namespace
