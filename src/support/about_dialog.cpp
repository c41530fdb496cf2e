// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/about_dialog.h"

#include "support/help.h"
#include "support/vista_font.h"
#include "support/window_font.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef RC_VERSION
// Used when the build passes no version of its own; the version label shows whichever value is
// defined.
#define RC_VERSION "1.0.0"
#endif

namespace {

// Every link in the dialog goes through here: the label renders HTML and hands activated links to
// OpenExternalUrl instead of opening them itself.
QLabel* MakeRichLabel(QWidget* parent, const char* objectName, const QString& html) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setText(html);
    label->setTextFormat(Qt::RichText);
    // Links can be activated by mouse and keyboard, but no selection flag is set, so the text
    // cannot be selected.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Through the program's own opener, so the tests can see the address without a browser.
    QObject::connect(label, &QLabel::linkActivated, label,
                     [](const QString& link) { OpenExternalUrl(QUrl(link)); });
    return label;
}

// The address appears twice, as the href and as the visible text, through the repeated %2.
QLabel* MakeLinkLabel(QWidget* parent, const char* objectName, const QString& caption,
                      const char* url) {
    const QString address = QString::fromLatin1(url);
    return MakeRichLabel(parent, objectName,
                         QStringLiteral("%1 <a href=\"%2\">%2</a>").arg(caption, address));
}

} // namespace

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(tr("About Kestrel Ravelcast"));
    // The product font below is derived from font(), so the dialog's font must be settled before
    // it.
    setFont(DesignFont());
    if (IsVistaOrLater()) {
        ApplyVistaFont(this);
    }

    LabelProduct = new QLabel(QStringLiteral("Kestrel Ravelcast"), this);
    LabelProduct->setObjectName(QStringLiteral("LabelProduct"));
    QFont productFont = font();
    // Four points larger than the dialog font: 8 points become 12.
    productFont.setPointSize(productFont.pointSize() + 4);
    productFont.setBold(true);
    LabelProduct->setFont(productFont);

    LabelVersion = new QLabel(tr("Version %1").arg(QStringLiteral(RC_VERSION)), this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));

    // The text holds no tags, so the label shows it as plain text and the \n starts a second line.
    auto* description =
        new QLabel(tr("A batch converter for video and audio files:\n"
                      "MP4 for players and phones, 3GP, 3G2, MOV, M4A, MP3 and WAV."),
                   this);
    description->setObjectName(QStringLiteral("LabelDescription"));

    LabelWebsite = MakeLinkLabel(this, "LabelWebsite", tr("Web site:"), kKestrelWebsite);
    LabelSupport = MakeLinkLabel(this, "LabelSupport", tr("Support:"), kKestrelSupport);

    // The notices the GPL asks an interactive program to show: the copyright, the freedom to
    // share and change it, the absence of warranty and where the licence can be read.
    LabelLicence =
        MakeRichLabel(this, "LabelLicence",
                      tr("Copyright 2026 Kestrel<br>"
                         "Free software: you may share and change it under the<br>"
                         "<a href=\"%1\">GNU General Public License</a>, version 3 or any later "
                         "version.<br>It comes with no warranty.")
                          .arg(QString::fromLatin1(kLicenceUrl)));

    // OK is the only button; pressing it accepts and closes the dialog.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName(QStringLiteral("ButtonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    // Margins and spacing are in pixels; the extra 6-pixel gaps group name and version,
    // description, links and licence.
    layout->setContentsMargins(16, 14, 16, 10);
    layout->setSpacing(6);
    layout->addWidget(LabelProduct);
    layout->addWidget(LabelVersion);
    layout->addSpacing(6);
    layout->addWidget(description);
    layout->addSpacing(6);
    layout->addWidget(LabelWebsite);
    layout->addWidget(LabelSupport);
    layout->addSpacing(6);
    layout->addWidget(LabelLicence);
    // The stretch takes any spare height, keeping the button at the bottom when the minimum size
    // below is taller than the layout needs.
    layout->addStretch(1);
    layout->addWidget(buttons);

    // The dialog cannot be resized: its size is the layout's hint raised to at least 340 by 200,
    // so a hint of 300 by 260 gives 340 by 260.
    setFixedSize(sizeHint().expandedTo(QSize(340, 200)));
}
