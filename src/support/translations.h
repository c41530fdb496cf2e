// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program speaks the desktop's language where it ships one: its own texts from
// AppDir + "translations/ravelcast_<language>.qm", and Qt's own (the file dialog, the buttons
// of message boxes) from Qt's translations folder. The language comes from the desktop's
// settings as Qt reads them (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, in that order); with none
// shipped the program stays in English, the language its texts are written in.

#include <QLocale>
#include <QString>

#include <string>

class QCoreApplication;

// Where the program's own translations lie, below `appDir` (which ends in "/").
QString TranslationsFolder(const std::string& appDir);

// Installs the translations for `locale` into the application; the translators are its
// children. Returns the language of the program's own translation that was found (such as
// "de" or "pt_BR"), or an empty text when the program stays in English.
QString InstallTranslations(QCoreApplication& application, const std::string& appDir,
                            const QLocale& locale = QLocale::system());
