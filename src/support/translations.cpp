// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

QString TranslationsFolder(const std::string& appDir) {
    return QString::fromStdString(appDir) + QStringLiteral("translations");
}

QString InstallTranslations(QCoreApplication& application, const std::string& appDir,
                            const QLocale& locale) {
    auto* own = new QTranslator(&application);
    if (!own->load(locale, QStringLiteral("ravelcast"), QStringLiteral("_"),
                   TranslationsFolder(appDir))) {
        // No translation of ours: Qt's own stay out too, so that every text of the window,
        // its buttons included, is in one language.
        delete own;
        return QString();
    }
    auto* qt = new QTranslator(&application);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
    } else {
        delete qt;
    }
    QCoreApplication::installTranslator(own);
    // "ravelcast_pt_BR.qm" gives "pt_BR".
    return QFileInfo(own->filePath()).completeBaseName().section(QLatin1Char('_'), 1);
}
