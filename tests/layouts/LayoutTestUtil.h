/*
 * Support for layout tests: FakePicture and FakeTester take the calls made through LayoutTarget
 * and KeyTestTarget and record them in public fields, which a case reads directly or through
 * queries such as snapshot and overlaps. The store helpers share one DeviceDB and the default
 * database connection, so freshStore has to run before them. Their QVERIFY and QCOMPARE checks
 * return only from the helper on failure, and the calling case carries on.
 */
#pragma once

// Fakes of the Key tab's keyboard picture and key tester that keep the
// picture's rules (refused adds of present codes, re-lays and removals of the
// first key with a code, key order), and a fresh profile store per case.

#include <QRect>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtTest/QtTest>

#include "TestMain.h"
#include "layouts/LayoutData.h"
#include "layouts/LayoutRoutines.h"
#include "layouts/LayoutTarget.h"
#include "layouts/ModelLayouts.h"
#include "store/DeviceDB.h"

namespace layouttest {

using namespace ardel::layouts;

// The index is not renumbered after a removal and need not be unique: take one of the keys 0, 1, 2
// away and the next key gets 2 again.
struct PictureKey
{
    int index;  // key count when it was added
    int code;
    QString name;
    QString desc;
    QRect rect;
};

// Switch state: -1 untouched, 0 off, 1 on.
class FakePicture : public LayoutTarget
{
public:
    QVector<PictureKey> keys;
    QSize box{0, 0};
    // The counters distinguish a repeated call with the same value from no call at all.
    int boxCalls = 0;
    int clears = 0;
    bool iso = false;
    int isoCalls = 0;
    int isoSwitch = -1;
    int backspaceSwitch = -1;
    int shiftSwitch = -1;
    int repaints = 0;
    int refusedAdds = 0;

    // Only the keys go. Box, switches and counters keep their values, so counts add up over
    // several layouts drawn on one fake.
    void clearAllKeys() override
    {
        keys.clear();
        ++clears;
    }
    void setWidthAndHeight(int w, int h) override
    {
        box = QSize(w, h);
        ++boxCalls;
    }
    void addKeyItem(const QString& name, const QString& desc, int code, const QRect& rect,
                    const QString&) override
    {
        // The first key with a code wins and stays unchanged; the refusal is merely counted.
        if (find(code) >= 0) {
            ++refusedAdds;
            return;
        }
        keys.append({keys.size(), code, name, desc, rect});
    }
    // Keeps the key's place, index and code, and does nothing for an absent code.
    void setKeyLayout(int code, const QString& name, const QString& desc, const QRect& rect,
                      const QString&) override
    {
        const int i = find(code);
        if (i < 0)
            return;
        keys[i].name = name;
        keys[i].desc = desc;
        keys[i].rect = rect;
    }
    // Later keys move up one place, so the order of the rest is preserved.
    void removeKeyItem(int code) override
    {
        const int i = find(code);
        if (i >= 0)
            keys.remove(i);
    }
    void setISOLayout(bool on) override
    {
        iso = on;
        ++isoCalls;
    }
    void setIsoEnterSwitch(bool on) override { isoSwitch = on ? 1 : 0; }
    void setSplitBackspaceSwitch(bool on) override { backspaceSwitch = on ? 1 : 0; }
    void setSplitLeftShiftSwitch(bool on) override { shiftSwitch = on ? 1 : 0; }
    void repaintKeyboard() override { ++repaints; }

    int find(int code) const
    {
        for (int i = 0; i < keys.size(); ++i)
            if (keys[i].code == code)
                return i;
        return -1;
    }
    bool has(int code) const { return find(code) >= 0; }
    // An absent code gives a null rect, and an empty string in the two methods below; use has() to
    // tell that from a key with empty text.
    QRect rectOf(int code) const { return has(code) ? keys[find(code)].rect : QRect(); }
    QString nameOf(int code) const { return has(code) ? keys[find(code)].name : QString(); }
    QString descOf(int code) const { return has(code) ? keys[find(code)].desc : QString(); }
    QVector<int> codes() const
    {
        QVector<int> out;
        for (const PictureKey& k : keys)
            out.append(k.code);
        return out;
    }
    // The lower bound covers a request for more keys than exist: with 3 keys and n = 5 the start
    // is 0 instead of -2, and all three are returned.
    QVector<int> lastCodes(int n) const { return codes().mid(qMax(0, keys.size() - n)); }

    // Everything the picture shows, for comparing two states.
    QStringList snapshot() const
    {
        // Key order counts, but box, counters and indexes are left out, so states differing only
        // in those compare equal.
        QStringList out;
        for (const PictureKey& k : keys)
            out << QStringLiteral("%1|%2|%3|%4,%5,%6,%7")
                       .arg(k.code)
                       .arg(k.name, k.desc)
                       .arg(k.rect.x())
                       .arg(k.rect.y())
                       .arg(k.rect.width())
                       .arg(k.rect.height());
        out << QStringLiteral("iso=%1 sw=%2,%3,%4").arg(iso).arg(isoSwitch).arg(backspaceSwitch).arg(shiftSwitch);
        return out;
    }

    // Pairs of keys whose rects share a pixel, as "a/b".
    QStringList overlaps() const
    {
        // Each pair is listed once, in key order. Neighbours may touch: a rect at x = 0 of width
        // 10 ends at pixel 9, so one starting at 10 does not overlap it.
        QStringList out;
        for (int i = 0; i < keys.size(); ++i)
            for (int j = i + 1; j < keys.size(); ++j)
                if (keys[i].rect.intersects(keys[j].rect))
                    out << QStringLiteral("%1/%2").arg(keys[i].code).arg(keys[j].code);
        return out;
    }

    // Codes that stand more than once.
    QVector<int> duplicates() const
    {
        QVector<int> out;
        const QVector<int> all = codes();
        // A code counts from its second place on and is listed once: 4, 5, 4, 4 gives just 4.
        for (int i = 0; i < all.size(); ++i)
            if (all.indexOf(all[i]) != i && !out.contains(all[i]))
                out.append(all[i]);
        return out;
    }
};

struct TestKey
{
    int index;
    int code;
    QString label;
    QRect rect;
    bool tested;
    bool down;
};

class FakeTester : public KeyTestTarget
{
public:
    QVector<TestKey> keys;
    QSize board{0, 0};
    int clears = 0;

    void clearAllTestKeys() override
    {
        keys.clear();
        ++clears;
    }
    void setTestWidthAndHeight(int w, int h) override { board = QSize(w, h); }
    // Unlike the picture, the tester accepts a code that is already present. Both flags start as
    // false.
    void addTestKeyItem(const QString& label, int code, const QRect& rect, const QString&) override
    {
        keys.append({keys.size(), code, label, rect, false, false});
    }
};

inline DeviceDB* store()
{
    return DeviceDB::getDBInst();
}

// A new, empty data home with a new database for this case.
inline void freshStore(const QString& name = QStringLiteral("ardel65"))
{
    // The new data home has to be in place before initDB creates the database.
    ardel::test::freshDataHome();
    QVERIFY(store()->initDB(name));
}

// Stores "keyboard_layout" of profile 1; a null text deletes the row.
inline void setLayoutValue(const QString& value)
{
    // Null and empty differ: QString() deletes the row, while an empty but non-null text is stored
    // as a value.
    if (value.isNull()) {
        QSqlQuery q(QSqlDatabase::database());
        QVERIFY(q.exec(QStringLiteral("DELETE FROM t_configdata WHERE key = 'keyboard_layout'")));
        // The marker shows that no row was found, since the read must leave it unchanged.
        QString read = QStringLiteral("untouched");
        store()->readConfigData(1, QStringLiteral("keyboard_layout"), read);
        QCOMPARE(read, QStringLiteral("untouched"));
        return;
    }
    QVERIFY(store()->updateConfigData(1, QStringLiteral("keyboard_layout"), value));
    QString read;
    QVERIFY(store()->readConfigData(1, QStringLiteral("keyboard_layout"), read));
    QCOMPARE(read, value);
}

// Only builds the row, without storing it; type 2 and the description "user" are the same for all
// rows made here.
inline KeyboardKey keyRow(int profile, int keyvalue, int layer, int function)
{
    KeyboardKey key;
    key.profile = profile;
    key.keyvalue = keyvalue;
    key.fnlayer = layer;
    key.macrotype = 2;
    key.macrovalue = function;
    key.macrodesc = QStringLiteral("user");
    return key;
}

// The stored rows of one profile and layer, in row order.
inline QVector<KeyboardKey> storedRows(int profile, int layer)
{
    QVector<KeyboardKey*> rows;
    store()->QueryKeyDataInfo(profile, layer, rows);
    QVector<KeyboardKey> out;
    // Copies the rows before the deletion below, because the queried objects belong to this
    // helper.
    for (KeyboardKey* k : rows)
        out.append(*k);
    qDeleteAll(rows);
    return out;
}

// Called with parentheses, as u8("..."); without them u8 is the language's own literal prefix and
// yields no QString.
inline QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace layouttest
