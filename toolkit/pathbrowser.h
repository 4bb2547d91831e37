#pragma once
// Browsing for a program file behind the small "..." buttons of the dialogs
// that take a viewer or terminal command: starts the open-file dialog on the
// program the field names and puts the chosen file into the field.
#include <QCoreApplication>
#include <QString>

class QLineEdit;
class Services;

struct ProgramBrowseStart {
    QString directory;   // empty: the current directory
    QString fileName;
};

// Where the dialog starts for a field's text: the program part of a command
// ("viewer %s" browses for "viewer"), split into its directory and name.
ProgramBrowseStart programBrowseStart(const QString &fieldText);

class CPathBrowser {
    Q_DECLARE_TR_FUNCTIONS(CPathBrowser)

public:
    explicit CPathBrowser(Services &services) : m_services(services) {}

    // "Browsing for " + label. On OK the whole text of the field becomes the
    // chosen file's path (parameters after the program included), quoted
    // when it holds a blank or a quote, and the result is true; otherwise
    // the field stays as it was.
    bool browse(const QString &label, QLineEdit *field);

private:
    Services &m_services;
};
