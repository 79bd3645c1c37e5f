#pragma once

#include "THelpItem.h"
#include "THelpText.h"
#include "TIndex.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <deque>
#include <functional>
#include <memory>

// Everything the loader built from one help content file. The texts, items and index entries
// live as long as any copy of this object: the viewer keeps it until the program ends.
class THelpFile {
public:
    THelpText *Content = nullptr;   // first text of the contents tree
    TIndex *Index = nullptr;        // first index keyword (contents keywords only)
    THelpText *Questions = nullptr; // first text of the questions tree

    struct TStore {
        QByteArray Data; // the file's bytes: texts and keywords refer into them
        QString Folder;  // put before every page file name
        std::deque<THelpText> Texts;
        std::deque<THelpItem> Items;
        std::deque<TIndex> Entries;
    };
    std::shared_ptr<TStore> Store = std::make_shared<TStore>();
};

// Where the loader's failure messages go; by default the dwell message box with the error icon.
using THelpMessageSink = std::function<void(const QString &Message)>;

// Reads the help content file FileName (bytes of code page 1252, lines ending in CR LF or LF) and
// builds both trees and the keyword index; Folder is put before every page file name. A failing
// section is dropped and reported through Report; the caller only sees what could be loaded.
THelpFile LoadHelpFile(const QString &FileName, const QString &Folder, const THelpMessageSink &Report = {});
// The same from bytes already in memory.
THelpFile ParseHelpFile(const QByteArray &Data, const QString &Folder, const THelpMessageSink &Report = {});

// The content file to load for FileName as given on the command line: a relative name that is
// not found from the working folder is looked for in ProgramFolder too, so the viewer started
// from anywhere finds its help. Otherwise FileName unchanged (its errors name it as given).
QString LocateHelpFile(const QString &FileName, const QString &ProgramFolder);

// From First along Next, the first text whose Number equals Number exactly.
THelpText *FindHelpText(const QString &Number, THelpText *First);
// From Text itself along Next (Forward) or Prev, the first text that has a page file.
THelpText *FindPageText(THelpText *Text, bool Forward);
// The first text of Text's level under the same parent.
THelpText *FirstSibling(THelpText *Text);
// Texts from Text along NextSibling, Text included; 0 for none.
int CountSiblings(const THelpText *Text);
// Index entries from Entry along Next, Entry included; 0 for none.
int CountIndexEntries(const TIndex *Entry);
// From First along Next, the first entry whose keyword cut to the prefix's length is not smaller
// than Prefix in byte order: where the prefix would stand in the sorted list.
TIndex *FindIndexEntry(const QByteArray &Prefix, TIndex *First);
// The titles from the outermost enclosing text down to Text, joined by " / ".
QString TitlePath(const THelpText *Text);

// Code page 1252 to text and back (characters outside it become "?"). The five bytes the code
// page leaves undefined map to the control characters of the same value, so nothing is lost.
QString HelpBytesToText(QByteArrayView Bytes);
QByteArray HelpTextToBytes(const QString &Text);
