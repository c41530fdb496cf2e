// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/vista_font.h"

#include <QFont>
#include <QFontDatabase>
#include <QWidget>

bool IsVistaOrLater() {
    return true;
}

void ApplyVistaFont(QWidget* form) {
    // IsVistaOrLater always returns true, so only a null form stops here.
    if (!IsVistaOrLater() || form == nullptr) {
        return;
    }
    const QString segoe = QStringLiteral("Segoe UI");
    QFont font = form->font();
    // Leaving a window that already uses the face untouched keeps repeated calls from growing its
    // font a point each time.
    if (font.family().compare(segoe, Qt::CaseInsensitive) == 0 ||
        !QFontDatabase::families().contains(segoe, Qt::CaseInsensitive)) {
        return;
    }
    font.setPointSize(font.pointSize() + 1);
    font.setFamily(segoe);
    form->setFont(font);
}
