#pragma once

#include <QString>
#include <functional>

// One help text of the contents or the questions tree: one line of the help content file.
// Created by the loader, never changed afterwards.
class THelpText {
public:
    QString Number;   // the chapter number exactly as written ("6.1")
    QString Title;    // the title exactly as written
    QString PageFile; // page folder + "/" + file name; empty for a text without a page
    int Level = 1;    // count of parts of the chapter number, 1 to 5
    THelpText *Prev = nullptr;
    THelpText *Next = nullptr;
    THelpText *PrevSibling = nullptr;
    THelpText *NextSibling = nullptr;
    THelpText *Parent = nullptr;
    THelpText *FirstChild = nullptr;
};

// The navigator's and the text view's events: a call with one help text.
using THelpTextEvent = std::function<void(THelpText *HelpText)>;
