#include "app/apptranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QSet>
#include <QTranslator>

namespace {
// "tarnwick_bookmarks_de_AT.qm" is of catalogue "tarnwick_bookmarks": one
// per folder of the program, each in as many languages as are translated.
QStringList catalogueNames(const QString &directory)
{
    QSet<QString> names;
    const QStringList files = QDir(directory).entryList({QStringLiteral("tarnwick_*.qm")}, QDir::Files);
    for (const QString &file : files) {
        const QStringList parts = file.split(QLatin1Char('_'));
        if (parts.size() >= 3)
            names.insert(parts[0] + QLatin1Char('_') + parts[1]);
    }
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted;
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
    for (const QString &name : catalogueNames(catalogueDirectory()))
        install(name, catalogueDirectory());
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
