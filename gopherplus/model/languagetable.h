#pragma once
// Language tags of Gopher+ views and their descriptive names, kept in
// "language.cnf". Read on first use and edited in the Languages dialog;
// without a name a view shows its tag, so the table is never required.
#include <QByteArray>
#include <QString>
#include <functional>
#include <map>

#include "gopherplus/model/viewregistry.h"

class Services;

// Tag -> name, tags compared exactly.
using LanguageNames = std::map<QByteArray, QByteArray>;

class CLanguageTable {
public:
    using EditDialog = std::function<EditDialogResult(LanguageNames &names)>;

    // path: where the file is, or is to be created; it need not exist.
    // shipped: the table that comes with the program, read instead while
    // the user has none of their own (saving always goes to path).
    CLanguageTable(Services &services, QString path, QString shipped = {});

    void setDialog(EditDialog edit) { m_editDialog = std::move(edit); }

    const QString &path() const { return m_path; }
    bool isLoaded() const { return m_loaded; }
    bool isChanged() const { return m_changed; }
    const LanguageNames &names() const { return m_names; }

    // The name of exactly that tag, empty when there is none. A file that
    // cannot be read is reported the first time only: every view choice
    // needs names, and each would otherwise stop on the same message.
    QByteArray nameOf(const QByteArray &tag);

    // Reads the file, or the shipped table when there is no file; 0 or the
    // errno value the file failed with.
    int load();
    // The Languages command. A file that does not exist yet starts empty
    // and is created on OK; one that cannot be read is reported.
    void edit();
    bool save();
    void saveIfChanged();

private:
    void reportLoadFailure(int error);

    Services &m_services;
    QString m_path;
    QString m_shipped;
    EditDialog m_editDialog;
    LanguageNames m_names;
    bool m_loaded = false;
    bool m_changed = false;
    bool m_failureReported = false;
};
