#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include "store/StoreRecords.h"

// The layout file: the profile's layout option bits, its key assignments of
// all four layers and the events of the 16 macros as one XML document
// (root element `layout`). Saving writes what the store holds; loading
// checks the whole file first and then merges it into the store in one
// transaction, so a file that is refused changes nothing.

namespace ardel::keytab {

// Real files are well under 100 KB; anything over this is refused unread.
constexpr qint64 kMaxLayoutFileSize = 1024 * 1024;

enum class LayoutFileStatus {
    Ok,
    ReadFailed,      // the file could not be opened or read, or is no regular file
    TooLarge,        // over kMaxLayoutFileSize
    NotXml,          // not well-formed XML (or nested deeper than a layout file)
    InvalidContent,  // an attribute outside its range, or a macro id that is no slot
    MacrosDoNotFit,  // the macros would exceed the keyboard's macro memory
    StoreFailed,     // the store refused the import; nothing of it stayed
    WriteFailed,     // the file could not be written; an existing file is unchanged
};

// What a layout file holds, in document order.
struct LayoutFileMacro
{
    qint64 macroId = 0;
    QVector<RecordInfo> events;
};

struct LayoutFileContent
{
    bool hasValue = false;
    QString value;                  // the `keyboard_layout` text, unchanged
    QVector<KeyboardKey> keys;      // the key rows, for `profile`
    QVector<LayoutFileMacro> macros;
};

// Parses and checks a file's bytes; the key rows are built for `profile`.
LayoutFileStatus parseLayoutFile(const QByteArray& bytes, int profile, LayoutFileContent& content);

// Whether the macros after an import of `content` would still fit the
// keyboard's macro memory: at most 643 events in the store, and an image
// that fits. Macros the file does not name keep their stored events.
LayoutFileStatus checkMacroMemory(const LayoutFileContent& content);

// Writes the content into the store in one transaction.
LayoutFileStatus applyLayoutFile(const LayoutFileContent& content, int profile);

// Parse, check and apply.
LayoutFileStatus importLayoutFile(const QByteArray& bytes, int profile);

// Reads at most kMaxLayoutFileSize bytes of a regular file (links
// followed). A pipe, a device or a directory is refused without waiting
// for data that may never come.
LayoutFileStatus readLayoutFile(const QString& path, QByteArray& bytes);

// The document of the profile's stored layout (UTF-8, indent 4).
QByteArray buildLayoutFile(int profile);

// Writes the document to `path` through a save file: the old file stays
// whole unless the new one was written completely.
LayoutFileStatus saveLayoutFile(const QString& path, int profile);

} // namespace ardel::keytab
