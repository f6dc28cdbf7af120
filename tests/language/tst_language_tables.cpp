/*
 * Checks the language tables and two fonts that are compiled into the test's resources. Most table
 * cases get a path from addTableRows and go through readLanguageTable, so they judge what
 * QSettings delivers; everyLineIsWellFormed reads the raw bytes instead, because QSettings hides
 * how an entry was spelled. quotedValuesReadBackExactly turns this round and writes small tables
 * of its own to pin down the quoting rules the real tables rely on. Each case loads what it needs,
 * so the table cases can run alone or in any order.
 */
#include "TestMain.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>

#include "LanguageTables.h"

using ardel::test::chineseTablePath;
using ardel::test::englishTablePath;
using ardel::test::readLanguageTable;

// Qt Test runs each private slot as a case, and a slot with the suffix _data first supplies the
// rows for its namesake. A helper such as addTableRows stays outside the slots section, otherwise
// it would be run as a case too.
class TestLanguageTables : public QObject
{
    Q_OBJECT

private:
    // The column name and type must match the QFETCH(QString, path) in every case that uses these
    // rows; the row name tells in a failure report which table was meant.
    static void addTableRows()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("English") << englishTablePath();
        QTest::newRow("Chinese") << chineseTablePath();
    }

private slots:

    void tableLoadsWithoutError_data() { addTableRows(); }
    void tableLoadsWithoutError()
    {
        QFETCH(QString, path);
        // QSettings treats a file that does not exist as an empty one without reporting an error,
        // so the status check below could not reveal a missing resource.
        QVERIFY2(QFile::exists(path), qPrintable(path + " is not among the resources"));
        const auto table = readLanguageTable(path);
        QCOMPARE(table.status, QSettings::NoError);
        // A floor against a table of which only a fragment was parsed, not the expected number of
        // texts.
        QVERIFY(table.texts.size() > 100);
        // A key such as "012" converts to 12, but 12 is spelled "12" again, so the reader files it
        // here instead of under texts.
        QVERIFY2(table.badKeys.isEmpty(), qPrintable("unreachable keys: " + table.badKeys.join(", ")));
    }

    // Takes the difference in both directions, so a failure lists the numbers to add and the table
    // that lacks them. The sets are unordered, so the numbers in the message are not sorted.
    void bothTablesHoldTheSameNumbers()
    {
        const QSet<int> english = ardel::test::languageTextNumbers(englishTablePath());
        const QSet<int> chinese = ardel::test::languageTextNumbers(chineseTablePath());
        QStringList onlyEnglish, onlyChinese;
        for (int n : english)
            if (!chinese.contains(n))
                onlyEnglish << QString::number(n);
        for (int n : chinese)
            if (!english.contains(n))
                onlyChinese << QString::number(n);
        QVERIFY2(onlyEnglish.isEmpty(), qPrintable("only in 1033.ini: " + onlyEnglish.join(", ")));
        QVERIFY2(onlyChinese.isEmpty(), qPrintable("only in 2052.ini: " + onlyChinese.join(", ")));
        // Two empty tables would pass both differences. With nothing found only in English, a
        // non-empty English set also proves that the Chinese one is not empty.
        QVERIFY(!english.isEmpty());
    }

    // An unquoted comma turns a value into a string list and an unquoted
    // semicolon starts a comment; both would make the text wrong or empty.
    void everyValueIsOneNonEmptyText_data() { addTableRows(); }
    void everyValueIsOneNonEmptyText()
    {
        QFETCH(QString, path);
        const auto table = readLanguageTable(path);
        for (auto it = table.texts.constBegin(); it != table.texts.constEnd(); ++it) {
            const QByteArray where = QByteArray::number(it.key());
            // The type has to be checked before the text: a list of several strings converts to an
            // empty QString, so a value split at a comma would otherwise be reported as empty.
            QVERIFY2(it.value().type() == QVariant::String,
                     "text " + where + " is not read back as one text");
            // Quotes preserve spaces, so a value of nothing but spaces arrives intact and only
            // trimming shows that it has no text.
            QVERIFY2(!it.value().toString().trimmed().isEmpty(), "text " + where + " is empty");
        }
    }

    // Every line of a table is a section header, an empty line or
    // number="text" with only \" \\ and \n escapes inside the quotes, and the
    // file is valid UTF-8.
    void everyLineIsWellFormed_data() { addTableRows(); }
    void everyLineIsWellFormed()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // A byte order mark must be looked for in the bytes, since the UTF-8 codec drops a leading
        // one while decoding.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QTextCodec::ConverterState state;
        // Invalid bytes are decoded to replacement characters without any error, so the converter
        // state is what tells that they were there.
        const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
        QCOMPARE(state.invalidChars, 0);
        // With a line feed at the very end, the split below yields one last empty string, which
        // passes as an empty line.
        QVERIFY(text.endsWith(QLatin1Char('\n')));

        // Stricter than QSettings itself: 7="a\nb" with a backslash and an n passes, while 07="a",
        // 7 = "a" and 7="a\t" are rejected, as is the number 0. The pattern is static so that it
        // is compiled once for both rows.
        static const QRegularExpression entry(QStringLiteral("^[1-9][0-9]*=\"(?:[^\"\\\\\\n]|\\\\[\"\\\\n])*\"$"));
        // Section names are capital letters only, as in [LAN] and [INFO]. Comment lines match
        // neither pattern and therefore fail the case.
        static const QRegularExpression section(QStringLiteral("^\\[[A-Z]+\\]$"));
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            const QString& line = lines.at(i);
            // The line number goes in first and counts from 1, as editors do; the line's own text
            // is inserted last, so a percent marker inside it is not replaced.
            QVERIFY2(line.isEmpty() || entry.match(line).hasMatch() || section.match(line).hasMatch(),
                     qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(line)));
        }
    }

    // Text 1 is kept outside section LAN, so a lookup of number 1 finds nothing.
    void textOneLiesOutsideSectionLan_data() { addTableRows(); }
    // Opens QSettings directly because readLanguageTable looks at section LAN only, and the text
    // has to be found in INFO. missingNumbersAreReported relies on this placement when it expects
    // 1 to be missing.
    void textOneLiesOutsideSectionLan()
    {
        QFETCH(QString, path);
        QSettings settings(path, QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        QVERIFY(!settings.contains(QStringLiteral("LAN/1")));
        QVERIFY(!settings.value(QStringLiteral("INFO/1")).toString().isEmpty());
    }

    void englishWording_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("english");
        // addRow formats the row name like printf, so a wrong text 82 is reported under the name
        // "82". The u8 literals together with fromUtf8 keep characters such as the full-width mark
        // of text 1201 independent of the compiler's character set.
        auto row = [](int number, const char* english) {
            QTest::addRow("%d", number) << number << QString::fromUtf8(english);
        };
        row(2, u8"Close Window");
        row(3, u8"Minimize Window");
        row(20, u8"Configuration File");
        row(21, u8"Macro Manager");
        row(23, u8"Import Lighting Mode");
        row(60, u8"Apply");
        row(80, u8"Resetting the keyboard will erase all keyboard data. Continue?");
        row(81, u8"Reset keyboard");
        row(82, u8"Restoring factory settings will erase all data. Continue?");
        row(83, u8"Factory Restore");
        row(260, u8"Random Color");
        row(400, u8"Language");
        row(410, u8"Reset Keyboard");
        // The same words may stand under several numbers, here 83 and 411, because each number is
        // looked up separately; 81 and 410 differ only in the case of one letter.
        row(411, u8"Factory Restore");
        row(500, u8"Macro List");
        row(501, u8"Event Insertion");
        row(502, u8"Insert Event Before");
        row(503, u8"Insert Event After");
        row(504, u8"Keyboard");
        row(505, u8"Mouse");
        row(506, u8"Delay");
        row(507, u8"left Mouse Button");
        row(508, u8"Middle Mouse Button");
        row(509, u8"Right Mouse Button");
        row(510, u8"Insert");
        row(512, u8"Delete");
        row(517, u8"Recording Delay");
        row(518, u8"No Delay");
        row(519, u8"Default");
        row(521, u8"Record");
        row(523, u8"Macro Record");
        row(524, u8"Save");
        row(526, u8"Move Up");
        row(527, u8"Move Down");
        row(528, u8"Clear");
        row(560, u8"There is not enough space for macro recording to record macro");
        row(561, u8"Macro recording space is about to run out");
        row(562, u8"Macro recording space has reached the maximum limit, recording has stopped");
        row(740, u8"Key Response Time");
        row(741, u8"Sleep Time");
        row(743, u8"1min");
        row(744, u8"2min");
        row(745, u8"5min");
        row(746, u8"10min");
        row(749, u8"Level");
        row(790, u8"GIF List");
        row(791, u8"Default animation does not support deletion.");
        row(861, u8"Animation Upload");
        row(870, u8"Default GIF1");
        row(871, u8"Default GIF2");
        row(880, u8"Delete GIF");
        row(881, u8"Import GIF");
        row(882, u8"Sync Time");
        row(883, u8"Update to animation 1");
        row(884, u8"Update to animation 2");
        row(885, u8"Update to animation 3");
        row(886, u8"Update to Paceburst");
        row(890, u8"Sync Time");
        row(891, u8"1.Select Screen Date Display Format");
        row(892, u8"Month/Day");
        row(893, u8"Day/Month");
        row(895, u8"2.Select Screen Time Display Format");
        row(896, u8"24 Hours");
        row(897, u8"12 Hours");
        row(905, u8"Picture playback mode");
        row(909, u8"LIGHT");
        row(910, u8"KEYMAP");
        row(911, u8"LAYOUTS");
        row(912, u8"DOCUMENTS");
        row(913, u8"KEYTEST");
        row(914, u8"Pre Device");
        row(915, u8"Next Device");
        row(921, u8"BASIC");
        row(922, u8"MEDIA");
        row(923, u8"LAYERS");
        row(924, u8"SPECIAL");
        row(925, u8"LIGHTING");
        row(926, u8"MACRO");
        row(930, u8"Save Current Layout");
        row(931, u8"Load Saved Layout");
        row(932, u8"Save");
        row(933, u8"Load");
        row(936, u8"Reset");
        row(950, u8"Keyboard Reset Successfully!");
        row(951, u8"Restore Factory Settings Successfully!");
        row(952, u8"Keyboard Reset Failed! Please reconnect the keyboard and try again.");
        row(953, u8"Restore Factory Settings Failed! Please reconnect the keyboard and try again.");
        row(980, u8"Light");
        row(981, u8"Light Effect");
        row(982, u8"Wave");
        row(983, u8"Breathe");
        row(984, u8"Cycle");
        row(985, u8"Bright");
        row(986, u8"Extension");
        row(987, u8"Off");
        row(990, u8"Brightness");
        row(991, u8"Speed");
        row(1201, u8"No device found！");
        row(1202, u8"Your Ardel keyboard must be in wired mode to connect.");
        row(1203, u8"Please use Fn + Tab till ESC flashes to switch it to wired mode.");
        row(1208, u8"Establishing the connection");
        row(1209, u8"Please kindly wait. Do not unplug the USB cable or switch mode.The loading process may take up to 10 second.");
        row(1221, u8"only compatible with ardel100 v1.25/ardel75n v1.17/ardel65v2 v1.09");
        row(1222, u8"please only proceed if you have manually updated the firmware to these versions above.");
    }
    void englishWording()
    {
        QFETCH(int, number);
        QFETCH(QString, english);
        const auto table = readLanguageTable(englishTablePath());
        // Looking up an absent number gives an invalid QVariant, which converts to an empty
        // string. Without this check a missing entry would look like a wrong wording.
        QVERIFY2(table.texts.contains(number), "missing from 1033.ini");
        // The comparison is exact, including case, spaces and punctuation, so a change of wording
        // in 1033.ini needs the same change in the rows above.
        QCOMPARE(table.texts.value(number).toString(), english);
    }

    // The Chinese table holds the team's translation: every text carries
    // Chinese characters (an English text copied over would not).
    void chineseTableIsTranslated()
    {
        const auto table = readLanguageTable(chineseTablePath());
        // The pattern is not anchored, so one character of this range is enough and Latin names or
        // digits may stand beside it. Full-width punctuation lies outside the range and does not
        // count as a translation.
        static const QRegularExpression han(QStringLiteral("[\\x{4E00}-\\x{9FFF}]"));
        for (auto it = table.texts.constBegin(); it != table.texts.constEnd(); ++it)
            QVERIFY2(han.match(it.value().toString()).hasMatch(),
                     qPrintable(QStringLiteral("text %1 is not translated: %2").arg(it.key()).arg(it.value().toString())));
        // Two texts are compared in full, since characters that were decoded wrongly could still
        // fall into the range above.
        QCOMPARE(table.texts.value(950).toString(), QString::fromUtf8(u8"键盘重置成功！"));
        QCOMPARE(table.texts.value(1201).toString(), QString::fromUtf8(u8"未找到设备！"));
    }

    // The quoting the tables use keeps commas, semicolons, quotes, backslashes
    // and line feeds intact when QSettings reads them with the UTF-8 codec.
    void quotedValuesReadBackExactly_data()
    {
        // "line" is the entry as it stands in the file and "expected" is the text after reading.
        // Each entry uses key 7, which the case looks up.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("comma") << QByteArray("7=\"Maximum reached, recording stopped\"")
                               << QStringLiteral("Maximum reached, recording stopped");
        QTest::newRow("semicolon") << QByteArray("7=\"first; second\"") << QStringLiteral("first; second");
        QTest::newRow("quotes") << QByteArray("7=\"the \\\"Save\\\" button\"") << QStringLiteral("the \"Save\" button");
        // The doubled backslash in C++ puts a backslash and the letter n into the file; reading
        // turns the two into a single line feed.
        QTest::newRow("line feed") << QByteArray("7=\"first line\\nsecond line\"")
                                   << QStringLiteral("first line\nsecond line");
        // Four backslashes in the source are two in the file and one in the text that is read
        // back.
        QTest::newRow("backslash") << QByteArray("7=\"|\\\\\"") << QStringLiteral("|\\");
        QTest::newRow("equals and hash") << QByteArray("7=\"a = b #c\"") << QStringLiteral("a = b #c");
        // The quotes are what saves these spaces, as QSettings trims an unquoted value.
        QTest::newRow("outer spaces") << QByteArray("7=\"  padded  \"") << QStringLiteral("  padded  ");
        // QSettings accepts this spelling although everyLineIsWellFormed does not allow it in the
        // real tables.
        QTest::newRow("spaces around =") << QByteArray("7 = \"spaced\"") << QStringLiteral("spaced");
        QTest::newRow("Chinese punctuation") << QByteArray(u8"7=\"宏录制空间已达到上限，录制已停止；“保存”\"")
                                             << QString::fromUtf8(u8"宏录制空间已达到上限，录制已停止；“保存”");
        QTest::newRow("full-width mark") << QByteArray(u8"7=\"No device found！\"")
                                         << QString::fromUtf8(u8"No device found！");
    }
    void quotedValuesReadBackExactly()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, expected);
        // A new directory per row gives each table a path of its own, so nothing QSettings has
        // cached for an earlier file can be read. The directory is deleted with this object at the
        // end of the row.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("table.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Entry 8 follows to show that the quoted value ends where it should; a value that ran on
        // would swallow it.
        file.write("[LAN]\n" + line + "\n8=\"after\"\n");
        // Closing flushes the buffered text to disk before QSettings opens the same path.
        file.close();

        const auto table = readLanguageTable(path);
        QCOMPARE(table.status, QSettings::NoError);
        QCOMPARE(table.texts.value(7).type(), QVariant::String);
        QCOMPARE(table.texts.value(7).toString(), expected);
        QCOMPARE(table.texts.value(8).toString(), QStringLiteral("after"));
    }

    void missingNumbersAreReported()
    {
        QCOMPARE(ardel::test::textNumbersMissingFromTables({2, 950, 1201}), QList<int>());
        // 1 lies outside section LAN and 99999 is expected in neither table, so these two remain
        // of the four. They come back in ascending order, whatever the order of the request.
        QCOMPARE(ardel::test::textNumbersMissingFromTables({2, 1, 99999, 950}), QList<int>({1, 99999}));
    }

    void fontRegisters_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("magic");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("licence");
        // The length 4 is needed because the signature begins with a zero byte, at which a plain C
        // string would end. These bytes mark TrueType outlines, while OTTO marks an OpenType font
        // with CFF outlines.
        QTest::newRow("regular TrueType") << QStringLiteral(":/fonts/OpenSans-Regular.ttf")
                                          << QByteArray("\x00\x01\x00\x00", 4) << QStringLiteral("Open Sans")
                                          << int(QFont::Normal)
                                          << QStringLiteral(":/fonts/OpenSans-LICENSE.txt");
        QTest::newRow("semibold OpenType") << QStringLiteral(":/fonts/Cabin-SemiBold.otf") << QByteArray("OTTO")
                                           << QStringLiteral("Cabin") << int(QFont::DemiBold)
                                           << QStringLiteral(":/fonts/Cabin-LICENSE.txt");
    }
    // Goes from the raw file to the font that Qt really uses: signature, registration, family
    // name, resolved face and finally the licence text shipped beside it.
    void fontRegisters()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, magic);
        QFETCH(QString, family);
        QFETCH(int, weight);
        QFETCH(QString, licence);

        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path + " is not among the resources"));
        QCOMPARE(file.read(4), magic);
        file.close();

        // Returns -1 when the font cannot be loaded. The registration is not undone here, so the
        // first row's font is still available during the second; the rows name different families
        // and do not disturb each other.
        const int id = QFontDatabase::addApplicationFont(path);
        QVERIFY(id >= 0);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        QVERIFY(!families.isEmpty());
        QCOMPARE(families.first(), family);

        // The program builds its font from the first family at 15 points.
        QFont font(families.first(), 15);
        // QFont accepts any family name and falls back to another font if it is unknown; QFontInfo
        // reports the family that was actually chosen.
        const QFontInfo info(font);
        QCOMPARE(info.family(), family);
        // QFontInfo echoes the requested weight; the face it resolved to
        // tells the real one.
        QCOMPARE(QFontDatabase().weight(info.family(), info.styleName()), weight);

        QFile licenceFile(licence);
        QVERIFY(licenceFile.open(QIODevice::ReadOnly));
        // The expected phrase depends on the path: Cabin needs the SIL licence and any other font
        // falls to the Apache branch, so a new row may need a further distinction here.
        QVERIFY(licenceFile.readAll().contains(path.contains("Cabin") ? "SIL OPEN FONT LICENSE" : "Apache License"));
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output has to be included after the class
// definition, as the last line does.
ARDEL_TEST_MAIN(TestLanguageTables)
#include "tst_language_tables.moc"
