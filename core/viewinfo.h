#pragma once
// One configured Gopher+ view: how an item offered in that view is fetched,
// named on disk and shown. The records live in the view registry; the
// transfer and terminal windows read them through the services.
#include <QByteArray>
#include <QtGlobal>

struct CViewInfo {
    QByteArray name;        // the view type, a MIME type in lower case
    QByteArray extension;   // of downloads in this view
    // The item type an item in this view opens as: '!' when the file gave
    // an empty value, 0 when it gave none.
    char type = 0;
    QByteArray viewer;      // program command
    // 0 unranked; among ranked views the higher one is preferred.
    qint16 rank = 0;
};
