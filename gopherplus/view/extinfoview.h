#pragma once
// The window of an attribute fetch: one centred line saying what is going
// on, in a frame just large enough for it.
#include <QWidget>

#include "core/document.h"

class CExtInfoDoc;
class QLabel;

class CExtInfo : public QWidget, public DocumentObserver {
    Q_OBJECT
public:
    explicit CExtInfo(CExtInfoDoc *doc, QWidget *parent = nullptr);

    // The form's size: 218 x 19 dialog units in the view's font.
    QSize sizeHint() const override;

    void documentChanged(CDocument *doc, const DocumentNotice &notice) override;

private:
    QLabel *m_message;
    bool m_sized = false;
};
