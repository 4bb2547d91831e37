#pragma once
// The base of every document: a title, the observers (views) that show it
// and the typed notices that tell them what changed. No widget knows about
// a document except through DocumentObserver.
#include <QList>
#include <QString>
#include <any>
#include <utility>

#include "core/commandtarget.h"

class CDocument;

// The notice that anything may have changed: the first update of a new
// view, and whatever a document has no finer notice for.
struct EverythingChanged {};

// What changed in a document: one small struct per kind of change, declared
// beside the document that sends it and carrying its own payload. An
// observer asks for the kinds it knows and ignores the rest.
class DocumentNotice {
public:
    template <class Change>
    DocumentNotice(Change change) : m_change(std::move(change)) {}   // NOLINT: implicit on purpose

    template <class Change>
    const Change *as() const { return std::any_cast<Change>(&m_change); }
    template <class Change>
    bool is() const { return as<Change>() != nullptr; }
    bool isEverything() const { return is<EverythingChanged>(); }

private:
    std::any m_change;
};

class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    virtual void documentChanged(CDocument *doc, const DocumentNotice &notice) = 0;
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

    // Tells every observer but sender. An observer removed by an earlier one
    // while the notice goes round is not told.
    void updateAllViews(DocumentObserver *sender, const DocumentNotice &notice = EverythingChanged{});

    // Empties the document before a reload.
    virtual void deleteContents() {}

private:
    quint32 m_id;
    QString m_title;
    QList<DocumentObserver *> m_observers;
};
