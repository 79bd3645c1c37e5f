#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>

// One help text of the contents or the questions tree: one line of the help content file.
// Created by the loader, never changed afterwards. Its words stay as the file's bytes (code page
// 1252) and are decoded when asked for: a big file then costs no text copies while it loads.
// The bytes, like the folder, belong to whoever made the text and must outlive it.
class THelpText {
public:
    THelpText() = default;
    // Number and Title as written; the page file is Folder + "/" + PageName, none when PageName
    // is empty. Folder may be null when PageName is empty.
    THelpText(QByteArrayView Number, QByteArrayView Title, const QString *Folder, QByteArrayView PageName);

    QString Number() const;   // the chapter number exactly as written ("6.1")
    QString Title() const;    // the title exactly as written
    QString PageFile() const; // page folder + "/" + file name; empty for a text without a page
    bool HasPage() const { return !FPageName.isEmpty(); }
    QByteArrayView NumberBytes() const { return FNumber; }

    int Level = 1; // count of parts of the chapter number, 1 to 5
    THelpText *Prev = nullptr;
    THelpText *Next = nullptr;
    THelpText *PrevSibling = nullptr;
    THelpText *NextSibling = nullptr;
    THelpText *Parent = nullptr;
    THelpText *FirstChild = nullptr;

private:
    QByteArrayView FNumber;
    QByteArrayView FTitle;
    QByteArrayView FPageName;
    const QString *FFolder = nullptr;
};

// The navigator's and the text view's events: a call with one help text.
using THelpTextEvent = std::function<void(THelpText *HelpText)>;
