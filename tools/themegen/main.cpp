// ardel_themegen: paints every theme image of the table and writes it below
// a resources folder, together with the resource list theme.qrc.
//
//   ardel_themegen --out <resources dir>   write theme/theme1/... and theme.qrc
//   ardel_themegen --check <resources dir> compare the files there with a fresh
//                                         rendering; exit 1 on any difference
//   ardel_themegen --sheet <file.png>      write a contact sheet for review
//   ardel_themegen --list                  print the table: path, size, where it comes from
//
// Files below <resources dir>/theme/theme1 that the table does not name are
// removed by --out.

#include "ContactSheet.h"
#include "GifWriter.h"
#include "ThemeTable.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cstdio>

using namespace ardel;

namespace {

QByteArray encodeEntry(const theme::ThemeEntry& e, QString* error)
{
    QByteArray bytes;
    if (e.kind == theme::Kind::Gif) {
        const QVector<QImage> frames = theme::renderFrames(e);
        gif::Options options;
        options.maxColours = 128;
        options.deltaFrames = true;
        if (!gif::encode(gif::framesWithDelay(frames, e.delayMs), &bytes, options, error))
            return QByteArray();
        return bytes;
    }
    const QImage image = theme::renderImage(e);
    if (image.size() != QSize(e.width, e.height)) {
        *error = QStringLiteral("painter returned %1x%2").arg(image.width()).arg(image.height());
        return QByteArray();
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0); // strongest compression
    if (!writer.write(image)) {
        *error = writer.errorString();
        return QByteArray();
    }
    return bytes;
}

QByteArray qrcText()
{
    QStringList files;
    for (const theme::ThemeEntry& e : theme::themeTable())
        files << e.filePath();
    std::sort(files.begin(), files.end());
    QByteArray out = "<!DOCTYPE RCC>\n<!-- Written by tools/themegen (regen.sh); do not edit. -->\n"
                     "<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const QString& f : files)
        out += "    <file>" + f.toUtf8() + "</file>\n";
    out += "</qresource>\n</RCC>\n";
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

int generate(const QString& outDir)
{
    QSet<QString> written;
    for (const theme::ThemeEntry& e : theme::themeTable()) {
        QString error;
        const QByteArray bytes = encodeEntry(e, &error);
        if (bytes.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(e.path), qPrintable(error));
            return 1;
        }
        const QString path = QDir(outDir).filePath(e.filePath());
        if (!writeFile(path, bytes))
            return 1;
        written.insert(QFileInfo(path).absoluteFilePath());
    }
    if (!writeFile(QDir(outDir).filePath(QStringLiteral("theme.qrc")), qrcText()))
        return 1;
    // Drop what the table no longer names.
    const QString root = QDir(outDir).filePath(QStringLiteral("theme/theme1"));
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = QFileInfo(it.next()).absoluteFilePath();
        if (!written.contains(f)) {
            std::printf("removing stale %s\n", qPrintable(f));
            QFile::remove(f);
        }
    }
    std::printf("wrote %d theme files and theme.qrc below %s\n", int(written.size()), qPrintable(outDir));
    return 0;
}

int check(const QString& outDir)
{
    int differing = 0;
    for (const theme::ThemeEntry& e : theme::themeTable()) {
        QString error;
        const QByteArray bytes = encodeEntry(e, &error);
        QFile file(QDir(outDir).filePath(e.filePath()));
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes) {
            std::printf("differs: %s\n", qPrintable(e.path));
            ++differing;
        }
    }
    QFile qrc(QDir(outDir).filePath(QStringLiteral("theme.qrc")));
    if (!qrc.open(QIODevice::ReadOnly) || qrc.readAll() != qrcText()) {
        std::printf("differs: theme.qrc\n");
        ++differing;
    }
    std::printf("%d of %d files differ\n", differing, int(theme::themeTable().size()) + 1);
    return differing == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--out"))
        return generate(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--check"))
        return check(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--sheet"))
        return theme::writeContactSheet(args[2]) ? 0 : 1;
    if (args.size() == 2 && args[1] == QLatin1String("--list")) {
        for (const theme::ThemeEntry& e : theme::themeTable())
            std::printf("%-34s %4dx%-4d %s\n", qPrintable(e.path), e.width, e.height, e.note);
        return 0;
    }
    std::fprintf(stderr, "usage: %s --out DIR | --check DIR | --sheet FILE.png | --list\n", argv[0]);
    return 2;
}
