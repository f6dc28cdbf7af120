// The supported-model table: what each model has, as the program looks it
// up, and the udev rule that grants access to exactly the table's keyboards.

#include "TestMain.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "device/SupportedModels.h"
#include "layouts/ModelLayouts.h"

namespace {

// One rule of the udev file: vendor, product id, product string (empty
// when the rule does not match on it).
using Grant = std::tuple<int, int, QString>;

// Carries the outcome of reading the udev file to the test: grants has one entry per accepted
// rule, in file order, and malformed has whatever was not accepted. The grants mean something only
// when malformed is empty, so the test checks that first.
struct RuleFile
{
    QVector<Grant> grants;
    // Also takes the message for a file that cannot be opened, so that this fails the test with
    // its cause.
    QStringList malformed;
};

// Reads the file line by line, skips blank lines and comments, and splits the rest into key,
// operator and value. A line counts as a grant only if it fulfils all the conditions checked at
// the end of the loop; otherwise its text is kept for the failure message.
RuleFile readRules()
{
    RuleFile out;
    QFile file(QStringLiteral(ARDEL_SOURCE_DIR "/packaging/linux/60-ardel-keyboard.rules"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        out.malformed << QStringLiteral("cannot open %1").arg(file.fileName());
        return out;
    }
    // Captures key, operator and value: ATTRS{idVendor}=="05ac" gives ATTRS{idVendor}, == and
    // 05ac. An operator outside the three listed, such as !=, does not match and makes the line
    // malformed.
    const QRegularExpression key(QStringLiteral(R"(^\s*([A-Z]+(?:\{\w+\})?)\s*(==|\+=|=)\s*\"([^\"]*)\"\s*$)"));
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        std::map<QString, QString> match;
        bool uaccess = false;
        bool ok = true;
        // The split takes no account of quotes, so a value containing a comma breaks into parts
        // that fail the pattern, and the line is reported as malformed.
        for (const QString& part : line.split(QLatin1Char(','))) {
            const QRegularExpressionMatch m = key.match(part);
            if (!m.hasMatch()) {
                ok = false;
                break;
            }
            // Only == parts are conditions and go into the map. Of the assignments just the
            // uaccess tag is noted; others are passed over.
            if (m.captured(2) == QLatin1String("=="))
                match[m.captured(1)] = m.captured(3);
            else if (m.captured(1) == QLatin1String("TAG") && m.captured(3) == QLatin1String("uaccess"))
                uaccess = true;
        }
        bool vidOk = false;
        bool pidOk = false;
        // A missing key yields an empty string here, for which toInt clears the flag. As toInt
        // also takes upper case and short forms, the number is formatted again below: 05ac comes
        // back unchanged, while 05AC and 5ac do not.
        const int vid = match[QStringLiteral("ATTRS{idVendor}")].toInt(&vidOk, 16);
        const int pid = match[QStringLiteral("ATTRS{idProduct}")].toInt(&pidOk, 16);
        // Lower-case hex, as sysfs shows the ids.
        const bool lower = match[QStringLiteral("ATTRS{idVendor}")] == QStringLiteral("%1").arg(vid, 4, 16, QLatin1Char('0'))
            && match[QStringLiteral("ATTRS{idProduct}")] == QStringLiteral("%1").arg(pid, 4, 16, QLatin1Char('0'));
        // The rule must be limited to hidraw devices and carry the uaccess tag, besides having
        // readable ids. One unmet condition keeps the whole line out of the grants.
        if (!ok || !uaccess || !vidOk || !pidOk || !lower || match[QStringLiteral("SUBSYSTEM")] != QLatin1String("hidraw")
            || match[QStringLiteral("KERNEL")] != QLatin1String("hidraw*")) {
            out.malformed << line;
            continue;
        }
        // A rule without a product match gets an empty string, the same form that
        // grantsOfTheTable() uses for a pair granted as a whole.
        const auto product = match.find(QStringLiteral("ATTRS{product}"));
        out.grants.append({vid, pid, product == match.end() ? QString() : product->second});
    }
    return out;
}

// What the table asks of the rule: a pair that several models share (and
// that other keyboards use too) is granted per product string, any other
// pair as a whole.
QVector<Grant> grantsOfTheTable()
{
    // The rows are counted in a pass of their own, because a shared pair must be known as shared
    // already at its first row.
    std::map<std::pair<int, int>, int> rowsOfPair;
    for (std::size_t i = 0; i < supportedModelCount(); ++i)
        ++rowsOfPair[{supportedModels()[i].vid, supportedModels()[i].pid}];
    // The set drops repeats and keeps the grants in tuple order, which the comparison with the
    // sorted rules relies on.
    std::set<Grant> out;
    for (std::size_t i = 0; i < supportedModelCount(); ++i) {
        const SupportedModel& m = supportedModels()[i];
        // Two rows with the same pair and different products give two grants, each with its
        // product string; a pair with a single row gives one grant with an empty string.
        const bool shared = rowsOfPair[{m.vid, m.pid}] > 1;
        out.insert({m.vid, m.pid, shared ? QString::fromUtf8(m.product) : QString()});
    }
    return QVector<Grant>(out.begin(), out.end());
}

} // namespace

// The lookups are tested against literal values, so a changed table entry shows up here and has to
// be changed in both places on purpose.
class TestSupportedModels : public QObject
{
    Q_OBJECT
private slots:
    void whatEachModelHas_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("row");
        QTest::addColumn<QString>("database");
        QTest::addColumn<bool>("lighting");
        QTest::addColumn<QString>("screen");  // "width x height folder", empty: none
        QTest::addColumn<bool>("uiKeys");
        QTest::addColumn<QString>("layout");  // the layout the layouts serve it by
        QTest::newRow("Ardel65") << ModelType::Ardel65 << true << "ardel65" << false << "" << false << "Ardel65";
        QTest::newRow("Ardel75") << ModelType::Ardel75 << true << "ardel75" << false << "" << false << "Ardel75";
        QTest::newRow("Ardel80") << ModelType::Ardel80 << true << "ardel80" << true << "" << false << "Ardel80";
        QTest::newRow("Ardel100") << ModelType::Ardel100 << true << "ardel100-v2" << true << "135x240 ardel100" << false << "Ardel100";
        QTest::newRow("Ardel75N") << ModelType::Ardel75N << true << "ardel75v2-v2" << false << "106x106 ardel75n" << false << "Ardel75N";
        QTest::newRow("Ardel65V2") << ModelType::Ardel65V2 << true << "ardel65v2" << true << "124x124 ardel65v2" << true << "Ardel65V2";
        QTest::newRow("no keyboard") << ModelType::None << false << "ardel65" << false << "" << false << "Ardel65";
        // Without a table row the database falls back to ardel65, but the layout does not have to:
        // Ardel60 and Ardel9 keep their own.
        QTest::newRow("Ardel60, no row") << ModelType::Ardel60 << false << "ardel65" << false << "" << false << "Ardel60";
        QTest::newRow("Ardel9, no row") << ModelType::Ardel9 << false << "ardel65" << false << "" << false << "Ardel9";
        // 7 is the number of no named model type, as the list of numbers further down shows, so it
        // stands for an unknown keyboard and gets the fallbacks.
        QTest::newRow("unknown") << 7 << false << "ardel65" << false << "" << false << "Ardel65";
        QTest::newRow("negative") << -1 << false << "ardel65" << false << "" << false << "Ardel65";
    }

    void whatEachModelHas()
    {
        QFETCH(int, type);
        QFETCH(bool, row);
        QFETCH(QString, database);
        QFETCH(bool, lighting);
        QFETCH(QString, screen);
        QFETCH(bool, uiKeys);
        QFETCH(QString, layout);
        QCOMPARE(supportedModelByType(type) != nullptr, row);
        QCOMPARE(QString::fromUtf8(modelDatabase(type)), database);
        QCOMPARE(modelHasLighting(type), lighting);
        QCOMPARE(modelHasScreen(type), !screen.isEmpty());
        // modelHasScreen() and modelScreen() must agree: the pointer is null exactly for the
        // models whose screen column is empty.
        const ScreenGeometry* s = modelScreen(type);
        QCOMPARE(s != nullptr, !screen.isEmpty());
        if (s) {
            QCOMPARE(QStringLiteral("%1x%2 %3").arg(s->width).arg(s->height).arg(QString::fromUtf8(s->folder)), screen);
            // The frame limit and the header size are the same for each model with a screen, so
            // they are checked here and have no column.
            QCOMPARE(s->maxFrames, 128);
            QCOMPARE(s->headerSize, 256);
            QCOMPARE(s->uiKeys, uiKeys);
        }
        // The layout is looked up in two steps, model type to layout entry and entry to layout,
        // and the test covers both together.
        QCOMPARE(QString::fromUtf8(ardel::layouts::layoutForModelType(modelLayoutEntry(type)).model), layout);
    }

    // The numbers behind the names every other test uses: what a model
    // type is, stored and compared, and what the layouts are picked by.
    void modelTypeNumbers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("number");
        QTest::newRow("None") << ModelType::None << 0;
        QTest::newRow("Ardel65") << ModelType::Ardel65 << 1;
        QTest::newRow("Ardel60") << ModelType::Ardel60 << 2;
        QTest::newRow("Ardel75") << ModelType::Ardel75 << 3;
        QTest::newRow("Ardel80") << ModelType::Ardel80 << 5;
        QTest::newRow("Ardel9") << ModelType::Ardel9 << 6;
        QTest::newRow("Ardel100") << ModelType::Ardel100 << 8;
        QTest::newRow("Ardel75N") << ModelType::Ardel75N << 10;
        QTest::newRow("Ardel65V2") << ModelType::Ardel65V2 << 11;
    }

    void modelTypeNumbers()
    {
        QFETCH(int, type);
        QFETCH(int, number);
        QCOMPARE(type, number);
    }

    void udevRuleGrantsExactlyTheTablesKeyboards()
    {
        const RuleFile rules = readRules();
        QVERIFY2(rules.malformed.isEmpty(), qPrintable(rules.malformed.join(QLatin1Char('\n'))));
        QVector<Grant> granted = rules.grants;
        // Sorting makes the order of rules in the file irrelevant. A rule written twice still
        // fails, since the expected list has no repeats.
        std::sort(granted.begin(), granted.end());
        const QVector<Grant> expected = grantsOfTheTable();
        // Writes the grants as hexadecimal ids with the product, for example 05ac:024f and a name,
        // so that a failure shows both lists in the form the rule file uses.
        auto show = [](const QVector<Grant>& g) {
            QStringList out;
            for (const Grant& x : g)
                out << QStringLiteral("%1:%2 %3").arg(std::get<0>(x), 4, 16, QLatin1Char('0'))
                           .arg(std::get<1>(x), 4, 16, QLatin1Char('0')).arg(std::get<2>(x));
            return out.join(QStringLiteral(", "));
        };
        QVERIFY2(granted == expected, qPrintable(QStringLiteral("rule: %1\ntable: %2").arg(show(granted), show(expected))));
        // The pair that other keyboards use too is never granted as a whole.
        for (const Grant& g : granted) {
            // This holds apart from the comparison above: if the table had only one row for this
            // pair, grantsOfTheTable() would ask for the whole pair and a matching rule would pass
            // there.
            if (std::get<0>(g) == 0x05AC && std::get<1>(g) == 0x024F)
                QVERIFY(!std::get<2>(g).isEmpty());
        }
    }
};

ARDEL_TEST_MAIN(TestSupportedModels)
#include "tst_supported_models.moc"
