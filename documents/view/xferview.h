#pragma once
// A transfer window: the file being written, the bytes so far and the rate,
// and the two boxes that view the file when it is complete and keep it
// after the program exits.
#include <QTimer>
#include <QWidget>

#include "core/document.h"

class CGopherXferDoc;
class QCheckBox;
class QLabel;
class Services;

struct XferViewContext {
    Services *services = nullptr;
};

class CXferView : public QWidget, public DocumentObserver {
    Q_OBJECT
public:
    CXferView(CGopherXferDoc *doc, const XferViewContext &context, QWidget *parent = nullptr);
    ~CXferView() override;

    void documentChanged(CDocument *doc, const DocumentNotice &notice) override;
    void documentClosing(CDocument *doc) override;

    QCheckBox *viewWhenCompleteBox() const { return m_viewBox; }
    QCheckBox *keepBox() const { return m_keepBox; }
    QString bytesText() const;
    QString rateText() const;
    QString pathText() const;

    // Hands the file to its viewer program (asking for one when none is known).
    void viewFile();

private:
    void showProgress();
    void stopRefresh();

    CGopherXferDoc *m_doc;
    Services &m_services;
    QCheckBox *m_viewBox;
    QCheckBox *m_keepBox;
    QLabel *m_path;
    QLabel *m_bytes;
    QLabel *m_rate;
    // Chunks come far faster than anyone reads: the texts follow them at a
    // reading pace, the latest always shown.
    QTimer m_refresh;
    bool m_progressPending = false;
    bool m_sized = false;
};
