// Reads a help page written as RTF (by Word, WordPad, Writer and the like) into a text
// document: characters and paragraphs with their formats, list labels, simple tables and
// pictures.
#pragma once

class QTextDocument;
class QByteArray;

class TRtfImporter {
public:
    // Replaces doc's content by the page in data. Data that does not start with "{\rtf" is shown
    // as plain text (decoded as code page 1252). Never throws, never crashes on bad input.
    static void Import(const QByteArray &data, QTextDocument &doc);
};
