// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls: what they are, where they sit, what they say. Behaviour lives in
// main_window.cpp.

#include "app/accessible_controls.h"
#include "app/main_window.h"
#include "jobs/job_list.h"
#include "support/window_font.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Band heights of the window's client area, top to bottom; the settings band takes the rest.
constexpr int kClientWidth = 765;
// The four bands fill a client area 765 wide and 512 high: 40 for the toolbar, 54 for the output
// row and 201 for the job list leave 512 - 40 - 54 - 201 = 217 for the settings band, which
// BuildControls gives all of the remaining height.
constexpr int kClientHeight = 512;
constexpr int kToolbarBandHeight = 40;
constexpr int kOutputBandHeight = 54;
constexpr int kListBandHeight = 201;
constexpr int kOutputFormatWidth = 330;
constexpr int kSelectorHeight = 21;

QString Text(const char* text) {
    return QString::fromLatin1(text);
}

// Sets the object name and returns the same pointer with its own type, so one call can both create
// or add an item and name it, as with the QAction and QMenu pointers returned by addAction and
// addMenu.
template <typename Widget> Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(Text(name));
    return widget;
}

// A desktop theme icon where the desktop has one, else one of Qt's own.
QIcon ThemeIcon(const QWidget* owner, const char* themeName, QStyle::StandardPixmap fallback) {
    // QIcon::fromTheme returns the fallback when the theme has no icon of that name; the fallback
    // comes from the owner's own style, so it matches the look of the window that shows it.
    return QIcon::fromTheme(Text(themeName), owner->style()->standardIcon(fallback));
}

QFrame* Separator(QWidget* parent, const char* name) {
    auto* line = Named(new QFrame(parent), name);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Every settings selector is a non-editable list of fixed 21-pixel height. The
// minimum-contents-length policy of 1 keeps long entries from widening the combo, so its width
// comes from the layout or from a fixed width, as with the output format's 330.
QComboBox* Selector(QWidget* parent, const char* name) {
    auto* combo = Named(new QComboBox(parent), name);
    combo->setEditable(false);
    combo->setFixedHeight(kSelectorHeight);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(1);
    return combo;
}

// A label that names `buddy`, so the selector is announced by it and reached from it.
QLabel* Caption(QWidget* parent, const char* name, const QString& text, QWidget* buddy) {
    // The buddy also takes its accessible name from the caption with the surrounding spaces
    // trimmed, so "Audio Codec : " is announced as "Audio Codec :".
    auto* label = Named(new QLabel(text, parent), name);
    label->setBuddy(buddy);
    buddy->setAccessibleName(label->text().trimmed());
    return label;
}

// Captions always go in column 0, selectors in column 1. GroupGrid stretches column 1, so a
// selector takes whatever width its group has beyond the caption column.
void AddSelectorRow(QGridLayout* grid, int row, QLabel* label, QWidget* selector) {
    grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(selector, row, 1);
}

QGridLayout* GroupGrid(QGroupBox* box) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    return grid;
}

} // namespace

// The bands stack with no margins or spacing, so their fixed heights add up exactly. Menus and the
// status bar are built before the final size is set, because that size reads the menu bar's height
// hint, which depends on its menus.
void TForm1::BuildControls() {
    setFont(DesignFont());
    auto* central = Named(new QWidget(this), "ClientArea");
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(BuildToolbarBand());
    column->addWidget(BuildOutputBand());
    column->addWidget(BuildListBand());
    // A stretch of 1 on the only band without a fixed height makes it absorb the rest of the
    // client area.
    column->addWidget(BuildSettingsBand(), 1);
    setCentralWidget(central);
    BuildMenus();
    BuildStatusBar();

    // The timer is only created and given its 2000 ms interval here; nothing in this file starts
    // it.
    ConversionCountTimer = Named(new QTimer(this), "ConversionCountTimer");
    ConversionCountTimer->setInterval(2000);

    // The menu bar sits outside the client area, as it does on the desktop the layout was
    // made for, so the client area keeps its size.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

QWidget* TForm1::BuildToolbarBand() {
    auto* band = Named(new QWidget(this), "ToolbarBand");
    band->setFixedHeight(kToolbarBandHeight);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);

    // A bold copy of the design font, shared by all five toolbar buttons. The lambda captures it,
    // the band and the row layout by reference, which is sound only because it is called within
    // this function.
    QFont boldFont = DesignFont();
    boldFont.setBold(true);
    auto button = [&](const char* name, const QString& text, const char* icon,
                      QStyle::StandardPixmap fallback) {
        auto* tool = Named(new QToolButton(band), name);
        tool->setText(text);
        tool->setIcon(ThemeIcon(this, icon, fallback));
        tool->setIconSize(QSize(24, 24));
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        tool->setAutoRaise(true);
        tool->setFont(boldFont);
        // 36 pixels: the band's 40 minus the row's 2-pixel top and bottom margins, so the buttons
        // fill the band without forcing it taller.
        tool->setFixedHeight(kToolbarBandHeight - 4);
        row->addWidget(tool);
        return tool;
    };
    AddFileButton = button("AddFileButton", tr("Add File"), "list-add", QStyle::SP_FileIcon);
    RemoveButton = button("RemoveButton", tr("Remove File"), "list-remove", QStyle::SP_TrashIcon);
    ClearAllButton =
        button("ClearAllButton", tr("Clear All "), "edit-clear", QStyle::SP_DialogResetButton);
    // The separators split the toolbar into three groups: list editing, stopping and starting. The
    // stretch after the last button pushes them all to the left.
    row->addWidget(Separator(band, "Bevel1"));
    StopConvertButton = button("StopConvertButton", tr("Stop Convert"), "media-playback-stop",
                               QStyle::SP_MediaStop);
    row->addWidget(Separator(band, "Bevel2"));
    ConvertNowButton =
        button("ConvertNowButton", tr("Go Convert "), "media-playback-start", QStyle::SP_MediaPlay);
    row->addStretch(1);
    return band;
}

// A two-row grid: captions in row 0 and their controls in row 1, with a vertical separator
// spanning both rows in column 2. Column 0 stretches, so the folder field takes all width not used
// by the browse button and the 330-wide format selector.
QWidget* TForm1::BuildOutputBand() {
    auto* band = Named(new QWidget(this), "OutputBand");
    band->setFixedHeight(kOutputBandHeight);
    auto* grid = new QGridLayout(band);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    Edit1 = Named(new QLineEdit(band), "Edit1");
    // Only the browse button fills the output folder.
    Edit1->setReadOnly(true);
    // Disabled as well as read-only, so the user cannot focus or type in it; the path is set in
    // code, for example when a leftover batch is restored or a folder is browsed for.
    Edit1->setEnabled(false);
    Edit1->setFixedHeight(kSelectorHeight);

    ButtonBrowseForFolder = Named(new QToolButton(band), "ButtonBrowseForFolder");
    ButtonBrowseForFolder->setIcon(ThemeIcon(this, "folder-open", QStyle::SP_DirOpenIcon));
    ButtonBrowseForFolder->setIconSize(QSize(16, 16));
    ButtonBrowseForFolder->setFixedSize(26, 24);
    // The browse button shows only an icon, so it is given an accessible name that a screen reader
    // can announce.
    ButtonBrowseForFolder->setAccessibleName(tr("Browse for the output folder"));

    ComboOutputFormat = Selector(band, "ComboOutputFormat");
    ComboOutputFormat->setFixedWidth(kOutputFormatWidth);

    grid->addWidget(Caption(band, "Label1", tr("Output Folder :"), Edit1), 0, 0);
    grid->addWidget(Edit1, 1, 0);
    grid->addWidget(ButtonBrowseForFolder, 1, 1);
    grid->addWidget(Separator(band, "Bevel3"), 0, 2, 2, 1);
    grid->addWidget(Caption(band, "Label2", tr("Set Output Format :"), ComboOutputFormat), 0, 3);
    grid->addWidget(ComboOutputFormat, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(2, 12);
    return band;
}

// The table fills the band's full width between 4-pixel side margins, with a fixed height of 201.
QWidget* TForm1::BuildListBand() {
    auto* band = Named(new QWidget(this), "ListBand");
    band->setFixedHeight(kListBandHeight);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(4, 0, 4, 0);
    ListView1 = Named(new QTableWidget(band), "ListView1");
    SetUpJobList(ListView1);
    MarkAsJobList(ListView1);
    row->addWidget(ListView1);

    // The context menu is parented to the window rather than the table and is built once here;
    // whether it opens is decided when the table asks for it, using the job-list-menu flag.
    PopupListView1 = Named(new QMenu(this), "PopupListView1");
    CheckAllItems1 = Named(PopupListView1->addAction(tr("Check All Items")), "CheckAllItems1");
    UncheckAllItems1 =
        Named(PopupListView1->addAction(tr("Uncheck All Items")), "UncheckAllItems1");
    PopupListView1->addSeparator();
    RemoveSelectedItem1 =
        Named(PopupListView1->addAction(tr("Remove Selected Item")), "RemoveSelectedItem1");
    ClearAllItems1 = Named(PopupListView1->addAction(tr("Clear All Items")), "ClearAllItems1");
    // With the custom policy the table emits customContextMenuRequested instead of showing a
    // default menu, which lets the window decide whether and where to show PopupListView1.
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    return band;
}

// Three groups sit side by side above the progress row. Their stretch factors 240, 265 and 245
// share the band's width in that ratio, so the video group gets the largest share.
QWidget* TForm1::BuildSettingsBand() {
    auto* band = Named(new QWidget(this), "SettingsBand");
    auto* column = new QVBoxLayout(band);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(4);
    auto* groups = new QHBoxLayout();
    groups->setSpacing(4);
    // The groups' row takes stretch 1 and the progress row none, so extra height goes to the
    // groups while the progress row keeps its fixed 18- and 22-pixel controls.
    column->addLayout(groups, 1);

    GroupBox1 = Named(new QGroupBox(tr(" Audio Settings "), band), "GroupBox1");
    ComboAudioCodec = Selector(GroupBox1, "ComboAudioCodec");
    ComboAudioBitrate = Selector(GroupBox1, "ComboAudioBitrate");
    ComboAudioChannel = Selector(GroupBox1, "ComboAudioChannel");
    ComboSamplingRate = Selector(GroupBox1, "ComboSamplingRate");
    QGridLayout* audio = GroupGrid(GroupBox1);
    AddSelectorRow(audio, 0, Caption(GroupBox1, "Label3", tr("Audio Codec : "), ComboAudioCodec),
                   ComboAudioCodec);
    AddSelectorRow(audio, 1, Caption(GroupBox1, "Label4", tr("Audio Bitrate :"), ComboAudioBitrate),
                   ComboAudioBitrate);
    AddSelectorRow(audio, 2,
                   Caption(GroupBox1, "Label5", tr("Audio Channels :"), ComboAudioChannel),
                   ComboAudioChannel);
    AddSelectorRow(audio, 3,
                   Caption(GroupBox1, "Label6", tr("Sampling Rate : "), ComboSamplingRate),
                   ComboSamplingRate);
    groups->addWidget(GroupBox1, 240);

    GroupBox2 = Named(new QGroupBox(tr(" Video Settings "), band), "GroupBox2");
    ComboVideoCodec = Selector(GroupBox2, "ComboVideoCodec");
    ComboVideoSize = Selector(GroupBox2, "ComboVideoSize");
    ComboVideoBitrate = Selector(GroupBox2, "ComboVideoBitrate");
    ComboVideoFramerate = Selector(GroupBox2, "ComboVideoFramerate");
    QGridLayout* video = GroupGrid(GroupBox2);
    AddSelectorRow(video, 0, Caption(GroupBox2, "Label7", tr("Video Codec : "), ComboVideoCodec),
                   ComboVideoCodec);
    AddSelectorRow(video, 1, Caption(GroupBox2, "Label8", tr("Video Size : "), ComboVideoSize),
                   ComboVideoSize);
    AddSelectorRow(video, 2,
                   Caption(GroupBox2, "Label9", tr("Video Bitrate : "), ComboVideoBitrate),
                   ComboVideoBitrate);
    AddSelectorRow(video, 3,
                   Caption(GroupBox2, "Label10", tr("Video Framerate : "), ComboVideoFramerate),
                   ComboVideoFramerate);
    groups->addWidget(GroupBox2, 265);

    GroupBox3 = Named(new QGroupBox(tr(" General Settings "), band), "GroupBox3");
    ComboLetterBox = Selector(GroupBox3, "ComboLetterBox");
    ComboLetterBox->setToolTip(tr("Add a letterbox to keep video aspect ratio"));
    ComboAspectRatio = Selector(GroupBox3, "ComboAspectRatio");
    TrackBar1 = Named(new QSlider(Qt::Horizontal, GroupBox3), "TrackBar1");
    // Eleven positions from 0 to 10 with a tick at each. The starting position 5 is paired with
    // the label's starting text "100%", which the tooltip names as the original volume. A page
    // step of 1 makes a click on the groove move a single tick.
    TrackBar1->setRange(0, 10);
    TrackBar1->setValue(5);
    TrackBar1->setPageStep(1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(1);
    TrackBar1->setToolTip(tr("100% is the original video volume"));
    Label14 = Named(new QLabel(Text("100%"), GroupBox3), "Label14");
    Label14->setAlignment(Qt::AlignCenter);
    QGridLayout* general = GroupGrid(GroupBox3);
    AddSelectorRow(general, 0, Caption(GroupBox3, "Label11", tr("Video Zoom : "), ComboLetterBox),
                   ComboLetterBox);
    AddSelectorRow(general, 1,
                   Caption(GroupBox3, "Label12", tr("Aspect Ratio : "), ComboAspectRatio),
                   ComboAspectRatio);
    // The percentage sits right under the slider it describes.
    auto* volume = new QVBoxLayout();
    volume->setSpacing(0);
    volume->addWidget(TrackBar1);
    volume->addWidget(Label14);
    volume->addStretch(1);
    // The caption is aligned to the top so it lines up with the slider and not with the middle of
    // the slider-and-label stack.
    general->addWidget(Caption(GroupBox3, "Label13", tr("Volume : "), TrackBar1), 2, 0,
                       Qt::AlignLeft | Qt::AlignTop);
    general->addLayout(volume, 2, 1);
    groups->addWidget(GroupBox3, 245);

    auto* progressRow = new QHBoxLayout();
    progressRow->setSpacing(4);
    ProgressBar1 = Named(new QProgressBar(band), "ProgressBar1");
    // Progress is set as a percentage from 0 to 100; the bar shows no text, so the figures appear
    // elsewhere, such as the status bar panels.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(18);
    ButtonStopSmall = Named(new QPushButton(tr("Stop"), band), "ButtonStopSmall");
    ButtonStopSmall->setFixedSize(60, 22);
    progressRow->addWidget(ProgressBar1, 1);
    progressRow->addWidget(ButtonStopSmall);
    column->addLayout(progressRow);
    return band;
}

// Each menu and action gets an object name, like every control, so code elsewhere can find it by
// name; the actions are linked to their commands elsewhere.
void TForm1::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(Text("MainMenu1"));
    QMenu* file = Named(bar->addMenu(tr("File")), "File1");
    AddFiles1 = Named(file->addAction(tr("Add Files")), "AddFiles1");
    AddFolder1 = Named(file->addAction(tr("Add Folder\u2026")), "AddFolder1");
    file->addSeparator();
    Convert1 = Named(file->addAction(tr("Convert")), "Convert1");
    file->addSeparator();
    Exit1 = Named(file->addAction(tr("Exit")), "Exit1");

    QMenu* options = Named(bar->addMenu(tr("Options")), "Options1");
    SetOptions1 = Named(options->addAction(tr("Set Options")), "SetOptions1");

    QMenu* help = Named(bar->addMenu(tr("Help")), "Help1");
    OpenHelpFile1 = Named(help->addAction(tr("Open Help File")), "OpenHelpFile1");
    help->addSeparator();
    VisitKestrelWebsite1 =
        Named(help->addAction(tr("Visit Kestrel Website")), "VisitKestrelWebsite1");
    help->addSeparator();
    About1 = Named(help->addAction(tr("About")), "About1");
}

// Three fixed-width panels of 150, 300 and 50 pixels. They are added as normal status bar widgets,
// so a temporary status message would cover them while it shows. The size grip is off because the
// window has a fixed size.
void TForm1::BuildStatusBar() {
    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    constexpr std::array<int, 3> kPanelWidths{150, 300, 50};
    const std::array<QString, 3> texts{tr("Ready"), QString(), QString()};
    for (std::size_t i = 0; i < kPanelWidths.size(); ++i) {
        auto* panel = new QLabel(texts[i], StatusBar1);
        // The panels are named StatusBar1Panel0 to StatusBar1Panel2, in the same order as
        // StatusBar1Panels: index 0 "Ready", 1 the output size, 2 the time left.
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        panel->setFixedWidth(kPanelWidths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        StatusBar1->addWidget(panel);
        StatusBar1Panels[i] = panel;
    }
    setStatusBar(StatusBar1);
}

// What the selectors hold before the selected profile's panel replaces it during start-up.
void TForm1::SetInitialSelectorContents() {
    // Replaces a combo's whole list and then selects by index; an index of -1 leaves nothing
    // selected.
    auto fill = [](QComboBox* combo, std::initializer_list<const char*> entries, int selected) {
        combo->clear();
        for (const char* entry : entries) {
            combo->addItem(Text(entry));
        }
        combo->setCurrentIndex(selected);
    };
    fill(ComboOutputFormat, {"iPod - 320 x 240 (*.mp4)"}, 0);
    fill(ComboVideoCodec, {"MPEG4", "XVid", "H264"}, 0);
    fill(ComboVideoSize,
         {"Original Video Size", "128 x 96   (SQCIF)", "160 x 120 (QVGA)", "176 x 120",
          "176 x 144 (QCIF)",    "192 x 144",          "208 x 176",        "220 x 176",
          "240 x 180",           "320 x 200",          "320 x 240 (VGA)",  "352 x 240",
          "352 x 288 (CIF)",     "480 x 272",          "480 x 360",        "480 x 480",
          "480 x 576",           "624 x 352",          "640 x 352",        "640 x 480",
          "704 x 576 (CIF)",     "720 x 480",          "720 x 576"},
         0);
    // Shows 22 of the 23 entries at once, so the list needs only a short scroll.
    ComboVideoSize->setMaxVisibleItems(22);
    // Index 5 selects "512 Kbps".
    fill(ComboVideoBitrate,
         {"128 Kbps", "192 Kbps", "200 Kbps", "216 Kbps", "384 Kbps", "512 Kbps", "640 Kbps",
          "768 Kbps", "1000 Kbps", "1200 Kbps", "1500 Kbps", "2000 Kbps", "2500 Kbps"},
         5);
    fill(ComboVideoFramerate,
         {" Auto", "10.0 fps", "14.985 fps", "15.0 fps", "23.976 fps", "25.0 fps", "29.97 fps",
          "30.0 fps"},
         0);
    // The audio codec list starts empty with no selection; only the selected profile's panel fills
    // it.
    fill(ComboAudioCodec, {}, -1);
    // Index 7 selects "128 Kbps".
    fill(ComboAudioBitrate,
         {"32 Kbps", "48 Kbps", "56 Kbps", "64 Kbps", "80 Kbps", "96 Kbps", "112 Kbps", "128 Kbps",
          "160 Kbps", "192 Kbps"},
         7);
    fill(ComboAudioChannel, {"Stereo", "Mono"}, 0);
    // Index 5 selects "44100 Hz".
    fill(ComboSamplingRate,
         {"11025 Hz", "12000 Hz", "16000 Hz", "22050 Hz", "32000 Hz", "44100 Hz", "48000 Hz"}, 5);
    fill(ComboLetterBox, {"None", "LetterBox"}, 0);
    fill(ComboAspectRatio, {"Original ", "4:3   (Standard)", "16:9 (Wide Screen)"}, 0);
}
