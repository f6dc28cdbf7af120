// Every UI text number the program asks for is in both language tables.

#include "AppTestUtil.h"
#include "../language/LanguageTables.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRegularExpression>

#include "app/AppIdentity.h"
#include "app/Startup.h"
#include "app/ViewConnect.h"
#include "app/ViewTabConfig.h"
#include "device/ScreenImage.h"
#include "widgets/UIMessageBox.h"

#include <QLabel>

using namespace apptest;

namespace {

// Text numbers written out where the code asks for a text: the literals
// inside GetLan(...) and lan(...) calls (both sides of a choice, the base of
// a run such as 743 + i) and the constant lists of text numbers (k...Texts[]).
QSet<int> literalTextNumbers()
{
    const QRegularExpression call(QStringLiteral(R"(\b(?:GetLan|lan)\(([^()]*)\))"));
    const QRegularExpression list(QStringLiteral(R"(\bk\w*Texts\[\]\s*=\s*\{([^}]*)\})"));
    const QRegularExpression number(QStringLiteral(R"(\b\d+\b)"));
    QSet<int> numbers;
    QDirIterator it(QStringLiteral(ARDEL_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpression* re : {&call, &list}) {
            auto matches = re->globalMatch(text);
            while (matches.hasNext()) {
                auto numbersIn = number.globalMatch(matches.next().captured(1));
                while (numbersIn.hasNext())
                    numbers.insert(numbersIn.next().captured(0).toInt());
            }
        }
    }
    return numbers;
}

// The CJK fonts the README suggests for the Chinese texts (scripts/test
// installs their packages): each Chinese text must fit with each of them,
// whichever the user installed.
struct CjkFont
{
    const char* package;
    const char* family;
    const char* file;
};
constexpr CjkFont kCjkFonts[] = {
    {"fonts-wqy-microhei", "WenQuanYi Micro Hei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
    {"fonts-noto-cjk", "Noto Sans CJK SC", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
};

// The packages the README names for the Chinese texts.
QStringList readmeCjkPackages()
{
    QFile file(QStringLiteral(ARDEL_SOURCE_DIR "/README.md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    // The paragraph (up to a blank line or the next item) about a CJK font.
    const QRegularExpression paragraph(QStringLiteral(R"(CJK font(?:(?!\n\s*\n|\n- ).)*)"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression package(QStringLiteral(R"(`(fonts-[a-z0-9-]+)`)"));
    QStringList out;
    auto paragraphs = paragraph.globalMatch(text);
    while (paragraphs.hasNext()) {
        auto packages = package.globalMatch(paragraphs.next().captured(0));
        while (packages.hasNext())
            out << packages.next().captured(1);
    }
    return out;
}

QString listed(const QList<int>& numbers)
{
    QStringList out;
    for (int n : numbers)
        out << QString::number(n);
    return out.join(QLatin1String(", "));
}

} // namespace

class TestAppTexts : public QObject
{
    Q_OBJECT

    // One row for English, and one for Chinese with each CJK font.
    static void languageRows()
    {
        QTest::addColumn<int>("lcid");
        QTest::addColumn<int>("cjkFont");
        for (const auto& [lcid, font, name] : languagesAndFonts())
            QTest::newRow(qPrintable(name)) << lcid << font;
    }

    struct LanguageAndFont
    {
        int lcid;
        int cjkFont;   // index into kCjkFonts, -1 for none
        QString name;
    };

    static QVector<LanguageAndFont> languagesAndFonts()
    {
        QVector<LanguageAndFont> out = {{1033, -1, QStringLiteral("English")}};
        for (int i = 0; i < int(std::size(kCjkFonts)); ++i)
            out.append({2052, i, QStringLiteral("Chinese, ") + QLatin1String(kCjkFonts[i].family)});
        return out;
    }

    // The program's fonts, `lcid` as the language and, for cjkFont >= 0,
    // that CJK font (loaded from its file) as the one that gives the
    // program's fonts the glyphs they lack, while it exists. `ok` is false
    // when the font is not installed, and `error` names its package.
    struct InLanguage
    {
        explicit InLanguage(int lcid, int cjkFont = -1) : before(GData::GDataInst().m_lcid)
        {
            // A font loaded for an earlier case goes, and with it every
            // font engine the cache holds.
            QFontDatabase::removeAllApplicationFonts();
            ardel::registerFonts();
            if (cjkFont >= 0)
                ok = useCjkFont(kCjkFonts[cjkFont]);
            GData::GDataInst().SetLanguageLCID(lcid);
        }
        ~InLanguage()
        {
            for (const QString& family : qAsConst(substituted))
                QFont::removeSubstitutions(family);
            GData::GDataInst().SetLanguageLCID(before ? before : 1033);
        }

        bool useCjkFont(const CjkFont& font)
        {
            const QString file = QLatin1String(font.file);
            if (!QFileInfo(file).isFile()) {
                error = QStringLiteral("%1 is missing: install the package %2 (scripts/test does)")
                            .arg(file, QLatin1String(font.package));
                return false;
            }
            const int id = QFontDatabase::addApplicationFont(file);
            if (!QFontDatabase::applicationFontFamilies(id).contains(QLatin1String(font.family))) {
                error = QStringLiteral("%1 holds no font %2").arg(file, QLatin1String(font.family));
                return false;
            }
            // Every family a widget may be set in.
            QStringList families = QFontDatabase().families();
            for (const QString& family : qAsConst(families)) {
                if (family == QLatin1String(font.family))
                    continue;
                QFont::insertSubstitution(family, QLatin1String(font.family));
                substituted << family;
            }
            return true;
        }

        const int before;
        bool ok = true;
        QString error;
        QStringList substituted;
    };

    // The room `text` takes in `label`'s font and width.
    static QRect textNeeds(const QLabel* label, const QString& text, int flags)
    {
        return QFontMetrics(label->font()).boundingRect(QRect(0, 0, label->width(), 10000), flags, text);
    }
private slots:
    void literalNumbersAreInBothTables()
    {
        const QSet<int> numbers = literalTextNumbers();
        // The scan finds the code's texts at all (tooltips, tab names, messages).
        for (int n : {2, 3, 20, 410, 921, 950, 952, 1201})
            QVERIFY2(numbers.contains(n), qPrintable(QString::number(n)));
        const QList<int> missing = ardel::test::textNumbersMissingFromTables(numbers.values());
        QVERIFY2(missing.isEmpty(), qPrintable(listed(missing)));
    }

    // The connecting page's second line is longer than one line in both
    // languages: it wraps and fits within its label.
    void connectingTextFitsItsLabel_data() { languageRows(); }

    void connectingTextFitsItsLabel()
    {
        QFETCH(int, lcid);
        QFETCH(int, cjkFont);
        GData& g = GData::GDataInst();
        {
            const InLanguage language(lcid, cjkFont);
            QVERIFY2(language.ok, qPrintable(language.error));
            ViewConnect page;
            page.setConnecting();
            const QString text = g.GetLan(1209);
            QCOMPARE(page.secondLineText(), text);
            QLabel* line = nullptr;
            for (QLabel* label : page.findChildren<QLabel*>())
                if (label->text() == text)
                    line = label;
            QVERIFY(line);
            QVERIFY(line->wordWrap());
            const QRect needed = textNeeds(line, text, Qt::AlignCenter | Qt::TextWordWrap);
            QVERIFY2(needed.width() <= line->width() && needed.height() <= line->height(),
                     qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(needed.width()).arg(needed.height())
                                    .arg(line->width()).arg(line->height())));
            // Back on the default texts the lines are single again.
            page.resetLanguage();
            QVERIFY(!line->wordWrap());
            QCOMPARE(line->height(), 36);
        }
    }

    // The page of a keyboard this user may not open: every text fits its
    // label (the third, the rule's installed path and the steps, on two lines).
    void accessMissingTextsFitTheirLabels_data() { languageRows(); }

    void accessMissingTextsFitTheirLabels()
    {
        QFETCH(int, lcid);
        QFETCH(int, cjkFont);
        GData& g = GData::GDataInst();
        {
            const InLanguage language(lcid, cjkFont);
            QVERIFY2(language.ok, qPrintable(language.error));
            ViewConnect page;
            page.setAccessMissing();
            QCOMPARE(page.titleText(), g.GetLan(1282));
            QCOMPARE(page.secondLineText(), g.GetLan(1271));
            QVERIFY(page.thirdLineText().contains(ardel::udevRulePath()));
            int shown = 0;
            for (QLabel* label : page.findChildren<QLabel*>()) {
                const QString text = label->text();
                if (text.isEmpty() || label->isHidden())
                    continue;
                ++shown;
                const QRect needed = textNeeds(label, text, Qt::AlignCenter);
                // The headline's big font is taller than its box, as on every
                // page: only its width counts.
                const bool heightFits = needed.height() <= label->height() || label->text() == g.GetLan(1282);
                QVERIFY2(needed.width() <= label->width() && heightFits,
                         qPrintable(QStringLiteral("%1x%2 in %3x%4: %5").arg(needed.width()).arg(needed.height())
                                        .arg(label->width()).arg(label->height()).arg(text)));
            }
            QCOMPARE(shown, 3);
        }
    }

    // The program's own messages, with the longest things they name, fit the
    // message box's text area in both languages: a cut line loses the advice.
    void messagesFitTheirBox_data()
    {
        QTest::addColumn<int>("lcid");
        QTest::addColumn<int>("cjkFont");
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("args");
        const QString store = QStringLiteral("~/.local/share/ArdelKeyboard/ardel75v2-v2.db");
        const QString lock = QStringLiteral("~/.local/share/ArdelKeyboard/ardel-keyboard.lock");
        const QString node = QStringLiteral("/dev/hidraw12");
        const QString host = QStringLiteral("workstation-02");
        // The longest folder the rule goes to by default (the prefix /usr).
        const QString rule = QStringLiteral("/usr/lib/udev/rules.d/60-ardel-keyboard.rules");
        const QString folder = QStringLiteral("~/.local/share/ArdelKeyboard");
        const QString settings = QStringLiteral("~/.local/share/ArdelKeyboard/config.ini");
        const QString mib = QString::number(ardel::lcd::kMaxGifMiB);
        const QString aside = QStringLiteral("~/.local/share/ArdelKeyboard/config.ini.old9");
        struct Row
        {
            int number;
            QStringList args;
        };
        const Row rows[] = {
            {952, {}}, {953, {}}, {954, {}}, {955, {}}, {956, {}}, {958, {store}}, {959, {store}},
            {960, {}}, {961, {store}}, {962, {store}},
            {1231, {store}}, {1232, {store}}, {1233, {store}}, {1234, {store}}, {1235, {lock}},
            {1240, {}}, {1241, {}}, {1242, {}}, {1243, {}}, {1244, {}}, {1245, {}}, {1246, {}},
            {1250, {}}, {1251, {}}, {1260, {}}, {1261, {}}, {1262, {}},
            {1270, {node, rule}}, {1274, {host, lock}}, {1275, {store}}, {1276, {store}}, {1281, {}}, {1290, {}},
            {1291, {mib}}, {1292, {}}, {1293, {aside}}, {1294, {settings}}, {1295, {mib}},
            {1283, {folder}}, {1300, {store}}, {1301, {store}},
        };
        for (const auto& [lcid, font, name] : languagesAndFonts())
            for (const Row& row : rows)
                QTest::addRow("%s %d", qPrintable(name), row.number) << lcid << font << row.number << row.args;
    }

    void messagesFitTheirBox()
    {
        QFETCH(int, lcid);
        QFETCH(int, cjkFont);
        QFETCH(int, number);
        QFETCH(QStringList, args);
        const InLanguage language(lcid, cjkFont);
        QVERIFY2(language.ok, qPrintable(language.error));
        QString text = GData::GDataInst().GetLan(number);
        for (const QString& arg : qAsConst(args))
            text = text.arg(arg);
        QVERIFY(!text.isEmpty());

        UIMessageBox box;
        box.setMsgInfo(text, QStringLiteral("Ardel Keyboard"), 1);
        QLabel* label = nullptr;
        for (QLabel* l : box.findChildren<QLabel*>())
            if (l->text() == text)
                label = l;
        QVERIFY(label);
        label->ensurePolished();
        const QRect needed = QFontMetrics(label->font()).boundingRect(
            QRect(0, 0, label->width(), 10000), Qt::AlignCenter | Qt::TextWordWrap, text);
        QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4: %5").arg(needed.width()).arg(needed.height())
                                .arg(label->width()).arg(label->height()).arg(text)));
    }

    // The fonts measured are the ones the README suggests.
    void measuredFontsAreTheReadmes()
    {
        QStringList measured;
        for (const CjkFont& font : kCjkFonts)
            measured << QLatin1String(font.package);
        QCOMPARE(readmeCjkPackages(), measured);
    }

    void numbersAskedWhileRunningAreInBothTables()
    {
        {
            ShellFixture f;
            MainWindow& w = *f.window;
            const int ardel100 = f.plug(ModelType::Ardel100);
            f.drain();
            QVERIFY(w.hasDevice());
            f.plug(ModelType::Ardel65);
            f.drain();
            w.slot_keyview_task(104);
            w.slot_keyview_task(103);
            w.slot_click_tabbtn_macro();
            w.slot_click_tabbtn_config();
            w.slot_click_tabbtn_lcd();
            w.slot_click_tabbtn_key();
            w.viewConfig()->slot_combox_language_index(0);
            w.viewConfig()->slot_combox_language_index(1);
            ModalAnswerer answer({1});
            w.viewConfig()->slot_click_resetkb();
            f.drain();
            w.viewConfig()->slot_click_restore_factory();
            f.drain();
            QCOMPARE(answer.seen.size(), 4);
            f.unplug(ardel100);
            f.drain();
        }
        const QSet<int> asked = GData::GDataInst().askedTextNumbers();
        QVERIFY(asked.size() > 40);
        const QList<int> missing = ardel::test::textNumbersMissingFromTables(asked.values());
        QVERIFY2(missing.isEmpty(), qPrintable(listed(missing)));
    }
};

ARDEL_TEST_MAIN(TestAppTexts)
#include "tst_app_texts.moc"
