#pragma once

// Shows the programs' texts in another language for one test: windows made while it lives
// take that language's texts; English (what every test sees otherwise) comes back at its end.
#include "TLanguage.h"

#include <QString>

class ScopedLanguage {
public:
    explicit ScopedLanguage(const QString &language) { TLanguage::Install(language); }
    ~ScopedLanguage() { TLanguage::Install(QStringLiteral("en")); }
    ScopedLanguage(const ScopedLanguage &) = delete;
    ScopedLanguage &operator=(const ScopedLanguage &) = delete;

    // The languages windows are checked in: German texts are longer than English ones.
    static QStringList Checked() { return TLanguage::Available(); }
};
