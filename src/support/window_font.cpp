// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/window_font.h"

QFont DesignFont() {
    QFont font(QStringLiteral("Sans Serif"), 8);
    // If no family is named "Sans Serif", the hint picks another sans-serif face.
    font.setStyleHint(QFont::SansSerif);
    return font;
}
