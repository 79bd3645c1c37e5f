#include "TLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace {

const QString English = QStringLiteral("en");

// The catalogues live as long as the program: Qt keeps only pointers to them.
std::unique_ptr<QTranslator> &Catalogue()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::unique_ptr<QTranslator> &QtCatalogue()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// "de", "de_DE", "de_DE.UTF-8@euro" all give "de"; "C", "POSIX" and nonsense give "".
QString LanguageCode(const QString &name)
{
    const QString plain = name.trimmed().section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    if (plain.isEmpty() || plain == QLatin1String("C") || plain == QLatin1String("POSIX"))
        return QString();
    const QLocale locale(plain);
    if (locale.language() == QLocale::C)
        return QString();
    return QLocale::languageToCode(locale.language(), QLocale::ISO639Part1);
}

} // namespace

QStringList TLanguage::Available()
{
    return {English, QStringLiteral("de")};
}

QString TLanguage::DesktopLocaleName()
{
    // The first one set wins, as in the C library: LC_ALL overrides LC_MESSAGES, which
    // overrides LANG. QLocale::system() asks LC_NUMERIC instead, which is the wrong category.
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

QString TLanguage::Choose(const QString &setting, const QString &desktopLocaleName)
{
    const QString wanted = LanguageCode(setting.trimmed().isEmpty() ? desktopLocaleName : setting);
    return Available().contains(wanted) ? wanted : English;
}

void TLanguage::Install(const QString &language)
{
    Q_INIT_RESOURCE(dwelltranslations);
    for (std::unique_ptr<QTranslator> *t : {&Catalogue(), &QtCatalogue()}) {
        if (*t)
            QCoreApplication::removeTranslator(t->get());
        t->reset();
    }
    const bool known = Available().contains(language);
    QLocale::setDefault(known ? QLocale(language) : QLocale(QLocale::English));
    if (!known || language == English)
        return;

    auto own = std::make_unique<QTranslator>();
    // A missing catalogue leaves the English texts.
    if (own->load(QStringLiteral(":/i18n/dwell_") + language + QStringLiteral(".qm"))) {
        QCoreApplication::installTranslator(own.get());
        Catalogue() = std::move(own);
    }
    // Qt's own texts (standard dialogs, the line edit's menu), where the system has them.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        QtCatalogue() = std::move(qt);
    }
}

QString TLanguage::Start(const QString &setting)
{
    const QString language = Choose(setting, DesktopLocaleName());
    Install(language);
    return language;
}
