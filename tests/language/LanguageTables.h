#pragma once

// Reading the two language tables the way the program reads them: QSettings,
// INI format, codec UTF-8, texts under decimal keys of section LAN.
//
// Header-only so that any test folder can include it ("language/LanguageTables.h"
// relative to tests/, or "../language/LanguageTables.h") and check that the
// text numbers its views ask for are present in both tables.

#include <QList>
#include <QtGlobal>
#include <QMap>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace ardel::test {

inline QString englishTablePath() { return QStringLiteral(":/language/1033.ini"); }
inline QString chineseTablePath() { return QStringLiteral(":/language/2052.ini"); }
inline QStringList languageTablePaths() { return { englishTablePath(), chineseTablePath() }; }

struct LanguageTable
{
    QSettings::Status status = QSettings::AccessError;
    // Every key of section LAN that is a plain decimal number, with the value
    // exactly as QSettings returns it (a QString for a well-formed entry).
    QMap<int, QVariant> texts;
    // Keys of section LAN that no text number can reach ("007", "x", "-1"...).
    QStringList badKeys;
};

inline LanguageTable readLanguageTable(const QString& path)
{
    LanguageTable table;
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    table.status = settings.status();
    settings.beginGroup(QStringLiteral("LAN"));
    const QStringList keys = settings.childKeys();
    for (const QString& key : keys) {
        bool ok = false;
        const int number = key.toInt(&ok);
        // The program builds the key from the number in decimal without
        // leading zeros, so only that spelling is reachable.
        if (!ok || number < 0 || QString::number(number) != key) {
            table.badKeys << key;
            continue;
        }
        table.texts.insert(number, settings.value(key));
    }
    settings.endGroup();
    return table;
}

// The text numbers present in section LAN of a table.
inline QSet<int> languageTextNumbers(const QString& path)
{
    const QList<int> keys = readLanguageTable(path).texts.keys();
    return QSet<int>(keys.begin(), keys.end());
}

// The text numbers of `wanted` that are missing from at least one table,
// sorted; empty when both tables hold all of them.
inline QList<int> textNumbersMissingFromTables(const QList<int>& wanted)
{
    const QSet<int> english = languageTextNumbers(englishTablePath());
    const QSet<int> chinese = languageTextNumbers(chineseTablePath());
    QSet<int> missing;
    for (int number : wanted)
        if (!english.contains(number) || !chinese.contains(number))
            missing.insert(number);
    QList<int> sorted(missing.begin(), missing.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

} // namespace ardel::test
