// Helpers for the RTF importer's tests: fixtures from the source tree, and lookups of what a
// document holds (blocks, formats at a piece of text, tables, images).
#pragma once

#include "TRtfImporter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

#include <vector>

namespace RtfTest {

inline QByteArray Fixture(const char *name)
{
    // The build tool may name the source relative to the build folder, the test program's
    // parent folder.
    QString source = QStringLiteral(__FILE__);
    if (QFileInfo(source).isRelative())
        source = QCoreApplication::applicationDirPath() + QStringLiteral("/../") + source;
    const QString path = QFileInfo(source).absolutePath() + QStringLiteral("/fixtures/rtf/") + QLatin1String(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << path.toStdString();
    return file.readAll();
}

// The text of every block outside tables, in order.
inline QStringList OuterBlocks(const QTextDocument &doc)
{
    QStringList blocks;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (!qobject_cast<QTextTable *>(QTextCursor(block).currentFrame()))
            blocks << block.text();
    return blocks;
}

inline QTextBlock BlockStarting(const QTextDocument &doc, const QString &start)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (block.text().startsWith(start))
            return block;
    ADD_FAILURE() << "no block starts with " << start.toStdString();
    return {};
}

// The character format of the last character of the first occurrence of text.
inline QTextCharFormat FormatOf(const QTextDocument &doc, const QString &text)
{
    const QTextCursor found = doc.find(text, 0, QTextDocument::FindCaseSensitively);
    if (found.isNull()) {
        ADD_FAILURE() << "text not found: " << text.toStdString();
        return {};
    }
    return found.charFormat();
}

inline std::vector<QTextTable *> Tables(const QTextDocument &doc)
{
    std::vector<QTextTable *> tables;
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            tables.push_back(table);
    return tables;
}

inline QString CellText(QTextTable *table, int row, int column)
{
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

struct TImage {
    QTextImageFormat Format;
    QImage Image;
};

inline std::vector<TImage> Images(const QTextDocument &doc)
{
    std::vector<TImage> images;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                images.push_back({image, doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>()});
            }
        }
    return images;
}

// The document's characters as they are (no-break spaces and line separators kept), one
// line per block.
inline QString RawText(const QTextDocument &doc)
{
    QStringList blocks;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        blocks << block.text();
    return blocks.join(QLatin1Char('\n'));
}

inline QString Imported(const QByteArray &rtf)
{
    QTextDocument doc;
    TRtfImporter::Import(rtf, doc);
    return RawText(doc);
}

} // namespace RtfTest
