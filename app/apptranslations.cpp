#include "app/apptranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QSet>
#include <QTranslator>

namespace {
// "tarnwick_bookmarks_de_AT.qm" is of catalogue "tarnwick_bookmarks": one
// per folder of the program, each in as many languages as are translated.
QStringList catalogueNames(const QStringList &files)
{
    QSet<QString> names;
    for (const QString &file : files) {
        const QStringList parts = file.split(QLatin1Char('_'));
        if (parts.size() >= 3)
            names.insert(parts[0] + QLatin1Char('_') + parts[1]);
    }
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted;
}

// Whether a file of the catalogue might be the locale's: every name a
// translator tries for a language ("de_AT", then "de") starts with the
// language's first tag, besides the catalogue's bare name. A locale with
// no file of its own (English, the source language) then costs no search
// of a dozen names per catalogue.
bool mayHoldLocale(const QStringList &files, const QString &name, const QLocale &locale)
{
    for (const QString &file : files) {
        if (file.compare(name + QStringLiteral(".qm"), Qt::CaseInsensitive) == 0)
            return true;
    }
    for (const QString &language : locale.uiLanguages()) {
        const QString tag = language.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
        const QString start = name + QLatin1Char('_') + tag;
        for (const QString &file : files) {
            if (file.startsWith(start, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}
} // namespace

QString AppTranslations::catalogueDirectory() { return QStringLiteral(":/i18n"); }

AppTranslations::AppTranslations(const QLocale &locale)
{
    auto install = [&](const QString &name, const QString &directory) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(locale, name, QStringLiteral("_"), directory)
            && QCoreApplication::installTranslator(translator.get()))
            m_translators.push_back(std::move(translator));
    };
    install(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    const QStringList files = QDir(catalogueDirectory()).entryList({QStringLiteral("tarnwick_*.qm")}, QDir::Files);
    for (const QString &name : catalogueNames(files)) {
        if (mayHoldLocale(files, name, locale))
            install(name, catalogueDirectory());
    }
}

// A translator removes itself from the application when it goes.
AppTranslations::~AppTranslations() = default;

QStringList AppTranslations::installedFiles() const
{
    QStringList files;
    for (const auto &translator : m_translators)
        files.append(translator->filePath());
    return files;
}
