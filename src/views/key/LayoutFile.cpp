/*
 * Moves one profile's keyboard layout between the store and an XML document. On import,
 * readLayoutFile fetches the bytes, parseLayoutFile turns them into a LayoutFileContent,
 * checkMacroMemory compares that with the stored macros, and applyLayoutFile writes it;
 * importLayoutFile runs the last three in this order and stops at the first status other than Ok.
 * On export, layoutDocument builds the document from the store, and buildLayoutFile or
 * saveLayoutFile serialises it. applyLayoutFile tests no ranges or sizes itself, so its content
 * must have passed the two checks before.
 */
#include "views/key/LayoutFile.h"

#include <QDomDocument>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QTextStream>
#include <QXmlStreamReader>

#include "device/DeviceSequences.h"
#include "store/DeviceDB.h"
#include "store/RegularFile.h"
#include "store/StoreVocabulary.h"

namespace ardel::keytab {

namespace {

constexpr int kFirstMacroId = 1;
constexpr int kLastMacroId = kStoreMacroSlots;
constexpr int kLayers = 4;
// A layout file nests three elements deep; anything far deeper is no
// layout file (and would only cost stack in the DOM).
constexpr int kMaxNesting = 16;

// Both ends are included, so kLayer accepts 0, 1, 2 and 3.
struct Range
{
    qint64 low;
    qint64 high;
};

// 0 (also a missing attribute) names no key: such an item stores nothing.
constexpr Range kKeyValue{0, 255};
constexpr Range kLayer{0, 3};
constexpr Range kFunction{0, 256};
constexpr Range kEventType{MacroEvent::Delay, MacroEvent::MouseUp};
constexpr Range kEventValue{0, 65535};
constexpr Range kMacroId{kFirstMacroId, kLastMacroId};

// A number attribute: missing reads as 0; a text that is no decimal number
// or lies outside the range makes the file invalid.
template <typename T>
bool numberAttribute(const QDomElement& e, const QString& name, Range range, bool isSigned, T& out)
{
    // qint64 holds every int and unsigned value, so one comparison serves both cases. A missing
    // attribute goes through the range check too: without `macroid` the value is 0, below the
    // lowest id 1, and the macro is refused. An attribute that is present but empty fails the
    // conversion. `out` is written only on success.
    qint64 value = 0;
    if (e.hasAttribute(name)) {
        const QString text = e.attribute(name);
        bool ok = false;
        value = isSigned ? qint64(text.toInt(&ok)) : qint64(text.toUInt(&ok));
        if (!ok)
            return false;
    }
    if (value < range.low || value > range.high)
        return false;
    out = T(value);
    return true;
}

// Walks the XML as a stream, without building a tree, so it can run before QDomDocument does. The
// root counts as depth 1, and an element at depth 17 ends the walk. Malformed XML also gives
// false, through hasError.
bool nestingWithinLimit(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxNesting)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return !reader.hasError();
}

// Each child element counts as a key, whatever its tag name. The one function number of an item
// goes into both `layoutkeyvalue` and `macrovalue`, and its description is doubled likewise. On
// false, `keys` may already hold earlier items; parseLayoutFile then drops its whole local result.
bool parseKeyItems(const QDomElement& keyitems, int profile, QVector<KeyboardKey>& keys)
{
    for (QDomElement item = keyitems.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        KeyboardKey key;
        key.profile = profile;
        int function = 0;
        if (!numberAttribute(item, QStringLiteral("key_value"), kKeyValue, false, key.keyvalue)
            || !numberAttribute(item, QStringLiteral("fnlayer"), kLayer, false, key.fnlayer)
            || !numberAttribute(item, QStringLiteral("layoutkeyvalue"), kFunction, false, function))
            return false;
        key.layoutkeyvalue = function;
        key.macrovalue = function;
        key.layoutkeydesc = item.attribute(QStringLiteral("layoutkeydesc"));
        key.macrodesc = key.layoutkeydesc;
        key.macrotype = MacroType::Function;
        // Tested after the attributes, so a bad number refuses the file even in an item that names
        // no key.
        if (key.keyvalue != 0)
            keys.append(key);
    }
    return true;
}

// The id is read first because each event carries a copy of it; `record_index` runs 0, 1, 2 in
// document order.
bool parseMacro(const QDomElement& element, LayoutFileMacro& macro)
{
    if (!numberAttribute(element, QStringLiteral("macroid"), kMacroId, true, macro.macroId))
        return false;
    // Only elements are events; comments and text between them are not.
    int index = 0;
    for (QDomElement item = element.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        RecordInfo event;
        event.macro_id = macro.macroId;
        event.record_index = index++;
        if (!numberAttribute(item, QStringLiteral("type"), kEventType, false, event.type)
            || !numberAttribute(item, QStringLiteral("value"), kEventValue, false, event.value))
            return false;
        event.desc = item.attribute(QStringLiteral("desc"));
        macro.events.append(event);
    }
    return true;
}

// The query hands over heap objects. They are copied into values and deleted here, so callers have
// nothing to free.
QVector<RecordInfo> storedEvents(qint64 macroId)
{
    QVector<RecordInfo*> records;
    DeviceDB::getDBInst()->QueryMacroRecordData(macroId, records);
    QVector<RecordInfo> events;
    events.reserve(records.size());
    for (const RecordInfo* r : qAsConst(records))
        events.append(*r);
    qDeleteAll(records);
    return events;
}

} // namespace

// `content` is emptied at the start and filled only at the end, so after a status other than Ok it
// holds nothing. Children of the root with other tag names are skipped.
LayoutFileStatus parseLayoutFile(const QByteArray& bytes, int profile, LayoutFileContent& content)
{
    content = LayoutFileContent();
    if (bytes.size() > kMaxLayoutFileSize)
        return LayoutFileStatus::TooLarge;
    if (!nestingWithinLimit(bytes))
        return LayoutFileStatus::NotXml;
    QDomDocument doc;
    if (!doc.setContent(bytes, false))
        return LayoutFileStatus::NotXml;
    const QDomElement root = doc.documentElement();
    if (root.isNull())
        return LayoutFileStatus::NotXml;

    LayoutFileContent parsed;
    // A root without `value` differs from one with an empty text: without it applyLayoutFile
    // leaves the stored option bits alone.
    if (root.hasAttribute(QStringLiteral("value"))) {
        parsed.hasValue = true;
        parsed.value = root.attribute(QStringLiteral("value"));
    }
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("keyitems")) {
            if (!parseKeyItems(e, profile, parsed.keys))
                return LayoutFileStatus::InvalidContent;
        } else if (e.tagName() == QLatin1String("macro")) {
            LayoutFileMacro macro;
            if (!parseMacro(e, macro))
                return LayoutFileStatus::InvalidContent;
            parsed.macros.append(macro);
        }
    }
    content = parsed;
    return LayoutFileStatus::Ok;
}

// Works out the macros as they would be after the import, without writing: slots named in the
// content take their new events, the others keep their stored ones. Then it tests the event count
// and the image built from all slots.
LayoutFileStatus checkMacroMemory(const LayoutFileContent& content)
{
    if (content.macros.isEmpty())
        return LayoutFileStatus::Ok;
    DeviceDB* db = DeviceDB::getDBInst();

    // The macros the file names, later elements replacing earlier ones.
    QMap<qint64, QVector<RecordInfo>> replaced;
    for (const LayoutFileMacro& m : content.macros)
        replaced.insert(m.macroId, m.events);

    QVector<MacroInfo*> macros;
    db->QueryAllMacroData(macros);
    QVector<qint64> slotIds;
    for (const MacroInfo* m : qAsConst(macros))
        slotIds.append(m->macro_id);
    qDeleteAll(macros);
    // An id can lie in the allowed number range and still have no slot in the store; such content
    // is refused.
    for (auto it = replaced.cbegin(); it != replaced.cend(); ++it) {
        if (!slotIds.contains(it.key()))
            return LayoutFileStatus::InvalidContent;
    }

    // Every stored event counts against the limit, also those of ids that
    // are no slot.
    qint64 total = db->GetMacroCount();
    QVector<QVector<RecordInfo>> image;
    image.reserve(slotIds.size());
    for (qint64 id : qAsConst(slotIds)) {
        const QVector<RecordInfo> stored = storedEvents(id);
        auto it = replaced.constFind(id);
        if (it == replaced.cend()) {
            image.append(stored);
            continue;
        }
        // Only the difference is added, as the stored events are in the total already: with 600
        // stored events, a macro that goes from 20 to 50 gives 630, and one that goes from 50 to
        // 20 gives 570.
        total += it->size() - stored.size();
        image.append(*it);
    }
    if (total > DeviceSequences::kMaxMacroEvents)
        return LayoutFileStatus::MacrosDoNotFit;
    // A total within the limit is not enough; the built image must fit as well.
    if (!DeviceSequences::buildMacroImage(image).fits)
        return LayoutFileStatus::MacrosDoNotFit;
    return LayoutFileStatus::Ok;
}

LayoutFileStatus applyLayoutFile(const LayoutFileContent& content, int profile)
{
    DeviceDB* db = DeviceDB::getDBInst();
    // A false from one step ends the lambda early, and a transaction that was not committed is
    // reported as StoreFailed.
    const bool committed = db->runTransaction([&]() {
        if (content.hasValue && !db->updateConfigData(profile, ConfigKey::KeyboardLayout, content.value))
            return false;
        if (!content.keys.isEmpty() && !db->InsertKeyData(content.keys))
            return false;
        for (const LayoutFileMacro& m : content.macros) {
            // The old events go first, so the new ones replace them instead of adding to them. A
            // macro element without events thus empties the macro, and if an id occurs twice the
            // later element wins, as checkMacroMemory assumes.
            if (!db->DeleteMacAllRecord(m.macroId))
                return false;
            for (const RecordInfo& event : m.events) {
                if (db->InsertMacroRecord(event) == 0)
                    return false;
            }
        }
        return true;
    });
    return committed ? LayoutFileStatus::Ok : LayoutFileStatus::StoreFailed;
}

LayoutFileStatus importLayoutFile(const QByteArray& bytes, int profile)
{
    LayoutFileContent content;
    LayoutFileStatus status = parseLayoutFile(bytes, profile, content);
    if (status != LayoutFileStatus::Ok)
        return status;
    status = checkMacroMemory(content);
    if (status != LayoutFileStatus::Ok)
        return status;
    return applyLayoutFile(content, profile);
}

LayoutFileStatus readLayoutFile(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    QFile file;
    if (!openRegularFile(path, file))
        return LayoutFileStatus::ReadFailed;
    if (file.size() > kMaxLayoutFileSize)
        return LayoutFileStatus::TooLarge;
    // Also bounded for files whose size is not known in advance.
    bytes = file.read(kMaxLayoutFileSize + 1);
    // The read asks for one byte more than allowed, so that too much data shows: 1048576 bytes
    // pass, 1048577 do not.
    if (bytes.size() > kMaxLayoutFileSize) {
        bytes.clear();
        return LayoutFileStatus::TooLarge;
    }
    // A read that broke off may have delivered a part; it is dropped rather than handed on.
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return LayoutFileStatus::ReadFailed;
    }
    return LayoutFileStatus::Ok;
}

namespace {

QDomDocument layoutDocument(int profile)
{
    DeviceDB* db = DeviceDB::getDBInst();
    QDomDocument doc(QStringLiteral("Ardel Layout"));
    QDomElement root = doc.createElement(QStringLiteral("layout"));
    doc.appendChild(root);

    QString value;
    db->readConfigData(profile, ConfigKey::KeyboardLayout, value);
    root.setAttribute(QStringLiteral("value"), value);

    QDomElement keyitems = doc.createElement(QStringLiteral("keyitems"));
    root.appendChild(keyitems);
    QVector<KeyboardKey*> rows;
    for (int layer = 0; layer < kLayers; ++layer) {
        db->QueryKeyDataInfo(profile, layer, rows);
        for (const KeyboardKey* row : qAsConst(rows)) {
            QDomElement item = doc.createElement(QStringLiteral("item"));
            item.setAttribute(QStringLiteral("key_value"), row->keyvalue);
            item.setAttribute(QStringLiteral("fnlayer"), row->fnlayer);
            // The counterpart of parseKeyItems, which fills both `layoutkeyvalue` and `macrovalue`
            // from this one attribute.
            item.setAttribute(QStringLiteral("layoutkeyvalue"), row->macrovalue);
            item.setAttribute(QStringLiteral("layoutkeydesc"), row->macrodesc);
            keyitems.appendChild(item);
        }
    }
    qDeleteAll(rows);

    // Each id gets an element, also a macro without events, so importing a saved file empties the
    // macros that were empty when it was saved.
    for (qint64 id = kFirstMacroId; id <= kLastMacroId; ++id) {
        QDomElement macro = doc.createElement(QStringLiteral("macro"));
        root.appendChild(macro);
        macro.setAttribute(QStringLiteral("macroid"), id);
        for (const RecordInfo& event : storedEvents(id)) {
            QDomElement item = doc.createElement(QStringLiteral("item"));
            item.setAttribute(QStringLiteral("desc"), event.desc);
            item.setAttribute(QStringLiteral("type"), event.type);
            item.setAttribute(QStringLiteral("value"), event.value);
            macro.appendChild(item);
        }
    }
    return doc;
}

// The flush must come before the status test: the stream buffers its text, and a failed write
// shows only once the buffer reaches the device.
bool writeDocument(const QDomDocument& doc, QIODevice* device)
{
    QTextStream stream(device);
    stream.setCodec("UTF-8");
    doc.save(stream, 4, QDomNode::EncodingFromTextStream);
    stream.flush();
    return stream.status() == QTextStream::Ok;
}

} // namespace

QByteArray buildLayoutFile(int profile)
{
    QByteArray bytes;
    QTextStream stream(&bytes);
    stream.setCodec("UTF-8");
    layoutDocument(profile).save(stream, 4, QDomNode::EncodingFromTextStream);
    stream.flush();
    return bytes;
}

LayoutFileStatus saveLayoutFile(const QString& path, int profile)
{
    const QDomDocument doc = layoutDocument(profile);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces `path` in commit. Text mode turns line
    // feeds into the platform's line ends, CR LF on Windows.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return LayoutFileStatus::WriteFailed;
    if (!writeDocument(doc, &file)) {
        file.cancelWriting();
        return LayoutFileStatus::WriteFailed;
    }
    return file.commit() ? LayoutFileStatus::Ok : LayoutFileStatus::WriteFailed;
}

} // namespace ardel::keytab
