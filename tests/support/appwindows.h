#pragma once
// The real program in the test's own process: started as from a shell, and
// its child windows found by their documents.
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>
#include <QTest>
#include <memory>

#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
#include "toolkit/childframe.h"

namespace appwindows {

// The program with arguments on its command line (the settings file is the
// one TWK_CONFIG names); no home gopher dialog comes up, as a user who has
// chosen one sees none. Null when it does not start.
inline std::unique_ptr<CTarnwickApp> launch(const QStringList &arguments = {})
{
    auto app = std::make_unique<CTarnwickApp>(QStringList{QStringLiteral("tarnwick")} + arguments);
    app->setHomeDialogRunner([](Services &, QWidget *) { return false; });
    if (!app->initInstance())
        return nullptr;
    return app;
}

inline ChildFrameBase *frameOf(QMdiSubWindow *w) { return qobject_cast<ChildFrameBase *>(w); }

// The open documents of kind Doc, oldest window first.
template <class Doc>
QList<Doc *> documents(CTarnwickApp &app)
{
    QList<Doc *> docs;
    for (QMdiSubWindow *w : app.mainFrame()->mdiArea()->subWindowList())
        if (auto *doc = frameOf(w) ? dynamic_cast<Doc *>(frameOf(w)->document()) : nullptr)
            docs.append(doc);
    return docs;
}

inline QMdiSubWindow *windowOf(CTarnwickApp &app, const CDocument *doc)
{
    for (QMdiSubWindow *w : app.mainFrame()->mdiArea()->subWindowList())
        if (frameOf(w) && frameOf(w)->document() == doc)
            return w;
    return nullptr;
}

template <class View>
View *viewOf(CTarnwickApp &app, const CDocument *doc)
{
    QMdiSubWindow *w = windowOf(app, doc);
    return w ? qobject_cast<View *>(frameOf(w)->view()) : nullptr;
}

// The last row of the menu with that title, or -1.
inline qsizetype rowOf(const CGopherDir &dir, const QByteArray &title)
{
    qsizetype row = -1;
    for (qsizetype i = 0; i < dir.itemCount(); ++i)
        if (dir.itemAt(i)->title() == title)
            row = i;
    return row;
}

// The row of that title in the menu window double-clicked, as a user does;
// false when the menu has no such row.
inline bool doubleClickRow(CTarnwickApp &app, QMdiSubWindow *menu, const QByteArray &title)
{
    auto *dir = frameOf(menu) ? dynamic_cast<CGopherDir *>(frameOf(menu)->document()) : nullptr;
    const qsizetype row = dir ? rowOf(*dir, title) : -1;
    if (row < 0)
        return false;
    app.mainFrame()->mdiArea()->setActiveSubWindow(menu);
    QListView *list = qobject_cast<CGopherDirView *>(frameOf(menu)->view())->list();
    const QModelIndex index = list->model()->index(int(row), 0);
    list->scrollTo(index);
    const QPoint at = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    return true;
}

}
