#pragma once
// The base of every document: a title, the observers (views) that show it
// and the update hints that tell them what changed. No widget knows about a
// document except through DocumentObserver.
#include <QList>
#include <QString>
#include <QVariant>

#include "core/commandtarget.h"

class CDocument;

class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    // hint 0 with an empty payload means "everything may have changed".
    virtual void documentChanged(CDocument *doc, int hint, const QVariant &payload) = 0;
    // The document is going away; drop every reference to it.
    virtual void documentClosing(CDocument *doc) { (void)doc; }
    // The title changed.
    virtual void titleChanged(CDocument *doc) { (void)doc; }
};

class CDocument : public CommandTarget {
public:
    CDocument();
    ~CDocument() override;
    CDocument(const CDocument &) = delete;
    CDocument &operator=(const CDocument &) = delete;

    // Never reused while the program runs.
    quint32 documentId() const { return m_id; }

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    void addObserver(DocumentObserver *observer);
    void removeObserver(DocumentObserver *observer);
    const QList<DocumentObserver *> &observers() const { return m_observers; }

    // Tells every observer but sender.
    void updateAllViews(DocumentObserver *sender, int hint = 0, const QVariant &payload = {});

    // Empties the document before a reload.
    virtual void deleteContents() {}

private:
    quint32 m_id;
    QString m_title;
    QList<DocumentObserver *> m_observers;
};
