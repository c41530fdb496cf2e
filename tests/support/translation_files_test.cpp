// SPDX-License-Identifier: GPL-3.0-or-later
// Every shipped translation against the sources: lupdate, run over copies of the .ts files,
// finds no text left unfinished, none new and none that the sources no longer have, and every
// translation keeps what its English text relies on: the places for values (%1, %n), the
// number of keyboard accelerators, and the blanks at its ends.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// There is one Message per <message> element; its context is the most recent <name> read before
// it.
struct Message {
    QString context;
    QString source;
    QStringList translations; // one, or one per plural form
    QString type;             // "", "unfinished", "vanished", "obsolete"
};

// The text of the element the reader stands on; lupdate writes a carriage return as
// <byte value="xd"/>.
QString ElementText(QXmlStreamReader& reader) {
    QString text;
    // The element name is saved first because reader.name() changes as the reader moves on.
    // Reading stops at the end tag with that saved name, and each nested <byte> adds the character
    // whose value is its attribute read as hexadecimal.
    const QString element = reader.name().toString();
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isCharacters()) {
            text += reader.text();
        } else if (reader.isStartElement() && reader.name() == QLatin1String("byte")) {
            text += QChar(reader.attributes().value(QLatin1String("value")).toUInt(nullptr, 16));
        } else if (reader.isEndElement() && reader.name() == element) {
            break;
        }
    }
    return text;
}

std::vector<Message> ReadTs(const QString& path) {
    std::vector<Message> messages;
    QFile file(path);
    // A file that cannot be opened counts as a failure and gives an empty list, which the caller
    // also reports as having no messages.
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return messages;
    }
    QXmlStreamReader reader(&file);
    QString context;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) {
            continue;
        }
        // Any <name> start element replaces the current context.
        if (reader.name() == QLatin1String("name")) {
            context = ElementText(reader);
        } else if (reader.name() == QLatin1String("message")) {
            messages.push_back({context, {}, {}, {}});
        } else if (reader.name() == QLatin1String("source") && !messages.empty()) {
            messages.back().source = ElementText(reader);
        } else if (reader.name() == QLatin1String("translation") && !messages.empty()) {
            // The type attribute is empty for a finished translation.
            messages.back().type = reader.attributes().value(QLatin1String("type")).toString();
            // A plural translation holds its forms as <numerusform> elements.
            QString single;
            // Gathers loose text and <byte> characters into `single`, and each <numerusform> into
            // its own entry.
            while (!reader.atEnd()) {
                reader.readNext();
                if (reader.isCharacters()) {
                    single += reader.text();
                } else if (reader.isStartElement() &&
                           reader.name() == QLatin1String("numerusform")) {
                    messages.back().translations << ElementText(reader);
                } else if (reader.isStartElement() && reader.name() == QLatin1String("byte")) {
                    single += QChar(
                        reader.attributes().value(QLatin1String("value")).toUInt(nullptr, 16));
                } else if (reader.isEndElement() && reader.name() == QLatin1String("translation")) {
                    break;
                }
            }
            // When plural forms were found, `single` holds only the whitespace between them and is
            // dropped; otherwise it becomes the one translation.
            if (messages.back().translations.isEmpty()) {
                messages.back().translations << single;
            }
        }
    }
    // An XML error fails the test, but the messages read up to that point are still returned and
    // checked.
    EXPECT_FALSE(reader.hasError())
        << path.toStdString() << ": " << reader.errorString().toStdString();
    return messages;
}

QStringList Placeholders(const QString& text) {
    // Matches %n and %1 to %99. Sorting lets a translation reorder its places: "%2 of %1" and "%1
    // of %2" both give [%1, %2]. Repeats are kept, so a place used twice in the source must be
    // used twice in the translation.
    static const QRegularExpression place(QStringLiteral("%(n|[1-9][0-9]?)"));
    QStringList found;
    for (auto match = place.globalMatch(text); match.hasNext();) {
        found << match.next().captured();
    }
    found.sort();
    return found;
}

// "&x" marks x as the accelerator; "&&" is a literal ampersand.
int Accelerators(const QString& text) {
    int count = 0;
    // After an ampersand the next character is skipped. For example, "&Save && &Quit" counts S,
    // skips the "&&" pair and counts Q, giving 2. A lone "&" as the last character is not counted.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            count += text[i + 1] == QLatin1Char('&') ? 0 : 1;
            ++i;
        }
    }
    return count;
}

QString LeadingBlanks(const QString& text) {
    qsizetype n = 0;
    // Only the space character counts as a blank here; tabs and line breaks do not.
    while (n < text.size() && text[n] == QLatin1Char(' ')) {
        ++n;
    }
    return text.left(n);
}

QString TrailingBlanks(const QString& text) {
    qsizetype n = 0;
    // Counts spaces from the end inwards, so "Name: " gives " " and a text of spaces only gives
    // the whole text.
    while (n < text.size() && text[text.size() - 1 - n] == QLatin1Char(' ')) {
        ++n;
    }
    return text.right(n);
}

QStringList ShippedTsFiles() {
    const QDir folder(QStringLiteral(RC_SOURCE_DIR "translations"));
    // Only regular files matching the pattern are listed, sorted by name, which lets the next test
    // compare against a fixed list.
    return folder.entryList({QStringLiteral("ravelcast_*.ts")}, QDir::Files, QDir::Name);
}

TEST(TranslationFiles, TheNineLanguagesAreShipped) {
    const QStringList expected{"ravelcast_de.ts",    "ravelcast_es.ts", "ravelcast_fr.ts",
                               "ravelcast_it.ts",    "ravelcast_ja.ts", "ravelcast_pl.ts",
                               "ravelcast_pt_BR.ts", "ravelcast_ru.ts", "ravelcast_zh_CN.ts"};
    // The list must match exactly, so both an added and a missing language fail this test.
    EXPECT_EQ(ShippedTsFiles(), expected);
}

TEST(TranslationFiles, AreCompleteForTheSourcesAndKeepWhatTheEnglishReliesOn) {
    // lupdate rewrites the .ts files it is given, so it works on copies; they are made writable
    // for the owner because the shipped files may be read-only.
    QTemporaryDir copies;
    ASSERT_TRUE(copies.isValid());
    QStringList tsCopies;
    for (const QString& name : ShippedTsFiles()) {
        const QString copy = copies.filePath(name);
        ASSERT_TRUE(QFile::copy(QStringLiteral(RC_SOURCE_DIR "translations/") + name, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        tsCopies << copy;
    }
    ASSERT_FALSE(tsCopies.isEmpty());

    // The same run as the build's update_translations, but keeping vanished texts so that
    // they can be seen.
    QStringList arguments = QString::fromUtf8(RC_LUPDATE_OPTIONS).split(QLatin1Char('|'));
    // RC_LUPDATE_OPTIONS is split on '|' into separate arguments, followed by the source folder,
    // "-ts" and the copies.
    arguments << QStringLiteral(RC_SOURCE_DIR "src") << QStringLiteral("-ts") << tsCopies;
    QProcess lupdate;
    lupdate.start(QStringLiteral(RC_LUPDATE), arguments);
    // The run may take up to two minutes; a non-zero exit code shows lupdate's standard error.
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    for (const QString& copy : tsCopies) {
        // The language shown in failures is the file's base name, such as "ravelcast_pt_BR".
        const std::string language = QFileInfo(copy).completeBaseName().toStdString();
        const std::vector<Message> messages = ReadTs(copy);
        EXPECT_FALSE(messages.empty()) << language;
        for (const Message& m : messages) {
            const std::string where =
                language + " " + m.context.toStdString() + " \"" + m.source.toStdString() + "\"";
            // lupdate marks a text "unfinished" both when it was never translated and when it is
            // new in the sources.
            EXPECT_NE(m.type, QLatin1String("unfinished"))
                << where << ": not translated, or new in the sources";
            EXPECT_TRUE(m.type != QLatin1String("vanished") && m.type != QLatin1String("obsolete"))
                << where << ": no longer in the sources";
            // Each plural form is checked on its own against the single source text.
            for (const QString& translation : m.translations) {
                EXPECT_EQ(Placeholders(translation), Placeholders(m.source))
                    << where << ": places for values differ in \"" << translation.toStdString()
                    << "\"";
                EXPECT_EQ(Accelerators(translation), Accelerators(m.source))
                    << where << ": accelerators differ";
                EXPECT_EQ(LeadingBlanks(translation), LeadingBlanks(m.source))
                    << where << ": leading blanks differ";
                EXPECT_EQ(TrailingBlanks(translation), TrailingBlanks(m.source))
                    << where << ": trailing blanks differ";
            }
        }
    }
}

} // namespace
