#pragma once
// The program's texts, and Qt's own (standard buttons, the context menus of
// text fields), in the language the user's locale asks for: LANGUAGE, then
// LC_ALL, LC_MESSAGES and LANG, as every desktop program reads them.
#include <QLocale>
#include <QStringList>
#include <memory>
#include <vector>

class QTranslator;

class AppTranslations {
public:
    // Installs what is found for the locale; a locale with no translation
    // (English, C) installs nothing and the source texts stay.
    explicit AppTranslations(const QLocale &locale = QLocale());
    ~AppTranslations();
    AppTranslations(const AppTranslations &) = delete;
    AppTranslations &operator=(const AppTranslations &) = delete;

    // The files installed, by their paths.
    QStringList installedFiles() const;

    // Where the program's compiled translations are.
    static QString catalogueDirectory();

private:
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};
