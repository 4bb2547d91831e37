#pragma once
// The configured Gopher+ views of "extviews.cnf". The file is located when
// the registry is made and read on the first lookup, enumeration or edit;
// the editing dialogs change the records in place, and what they changed
// is written at once on OK or thrown away on Cancel, so that the next use
// reads the file again.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

#include "core/viewinfo.h"

class Services;

// Keyed by the name as read from the file or typed in the dialog. The
// records are owned here; dialogs keep pointers to them while they run.
using ViewRecords = std::map<QByteArray, std::unique_ptr<CViewInfo>>;

struct EditDialogResult {
    bool accepted = false;
    bool changed = false;
};

class CViewRegistry {
public:
    struct Location {
        QString path;
        bool found = false;
    };
    // Where the file is, and whether it exists there.
    using Locate = std::function<Location()>;
    // "Extended Views" on the records; name and type letter prefill it when
    // a view is to be configured (name empty otherwise).
    using EditDialog = std::function<EditDialogResult(ViewRecords &records, const QByteArray &name, char type)>;
    // "Rank Extended Views by User Preference" on the records.
    using RankDialog = std::function<EditDialogResult(ViewRecords &records)>;

    // notFound is the message shown when the file exists nowhere.
    CViewRegistry(Services &services, Locate locate, QString notFound);

    void setDialogs(EditDialog edit, RankDialog rank);

    bool found() const { return m_found; }
    const QString &path() const { return m_path; }
    bool isLoaded() const { return m_loaded; }
    bool isChanged() const { return m_changed; }

    // Reads the file (locating it again first when it was not found). A
    // file without records succeeds but leaves the registry unloaded.
    bool load();
    // The record of name, lower-cased; null when there is none or the file
    // cannot be read.
    CViewInfo *find(const QByteArray &name);
    // Runs "Extended Views" prefilled when the view is not configured;
    // whether it is configured afterwards.
    bool ensureView(const QByteArray &name, char type);
    // Every record, in no particular order; empty when the file cannot be read.
    QList<CViewInfo *> enumerate();
    void markChanged() { m_changed = true; }
    // Writes every record (a registry without records leaves the file as
    // it is); the changed flag stays set when the file cannot be written.
    bool save();
    void saveIfChanged();

    // The editing commands. A file that exists nowhere yet starts empty,
    // and a new one is written where the locator put it.
    void editViews() { runEdit({}, 0); }
    void rankViews();
    // The "Ranking" button of "Extended Views": the rank dialog on the same
    // records. When it was cancelled the records are gone, and the file is
    // read again for the dialog that is still open.
    void rankFromEditing();

    ViewRecords &records() { return m_views; }

    // The message for a file found nowhere, naming the places searched.
    static QString notFoundMessage(const QStringList &places);

private:
    bool loadForEditing();
    void runEdit(const QByteArray &name, char type);
    void afterDialog(const EditDialogResult &result);
    void discard();

    Services &m_services;
    Locate m_locate;
    QString m_notFound;
    EditDialog m_editDialog;
    RankDialog m_rankDialog;
    ViewRecords m_views;
    QString m_path;
    bool m_found = false;
    bool m_loaded = false;
    bool m_changed = false;
    // Dialogs running on the records: a nested one must not read the file
    // over what the outer one holds.
    int m_dialogDepth = 0;
};
