#pragma once
// The real program for the picture tests: started on a URL with a fresh
// settings file, its menu rows double-clicked, its picture windows found,
// and the modal windows it opens answered as a user answers them.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
#include "documents/model/gopherpicturedoc.h"
#include "documents/view/gopherpictureview.h"
#include "documents/view/picturecanvas.h"
#include "platform/profile.h"
#include "tests/support/appwindows.h"
#include "toolkit/childframe.h"
#include "toolkit/commandrouter.h"

namespace pictureapp {

using appwindows::documents;
using appwindows::frameOf;
using appwindows::windowOf;

inline CGopherPictureView *viewOf(CTarnwickApp &app, const CDocument *doc)
{
    return appwindows::viewOf<CGopherPictureView>(app, doc);
}

// A fresh settings file in config with what set writes, then the program
// with url on its command line.
inline std::unique_ptr<CTarnwickApp> start(const QString &config, const QString &url,
                                           const std::function<void(SettingsAccess &)> &set = {})
{
    QDir(config).removeRecursively();
    QDir().mkpath(config);
    qputenv("TWK_CONFIG", QFile::encodeName(config));
    {
        PrivateProfile profile(config + QStringLiteral("/tarnwick.ini"));
        SettingsAccess settings(profile);
        settings.writeText("Bookmark Categories", "Category0", "Main");
        settings.writeText("Default Category", "Category", "Main");
        settings.writeFlag(Sect::Options, Key::AutoViewFile, false);
        if (set)
            set(settings);
    }
    return appwindows::launch({url});
}

// The menu window's row of that title double-clicked, as a user does.
inline bool doubleClickRow(CTarnwickApp &app, const QByteArray &title)
{
    QMdiArea *area = app.mainFrame()->mdiArea();
    QMdiSubWindow *menu = nullptr;
    for (QMdiSubWindow *w : area->subWindowList())
        if (frameOf(w) && dynamic_cast<CGopherDir *>(frameOf(w)->document()))
            menu = w;
    if (!menu)
        return false;
    auto *dir = static_cast<CGopherDir *>(frameOf(menu)->document());
    if (!QTest::qWaitFor([&] { return dir->isMenuComplete(); }, 10000))
        return false;
    return appwindows::doubleClickRow(app, menu, title);
}

// The picture window the last double click opened, once its picture is
// decoded from every byte.
inline CGopherPictureDoc *openedPicture(CTarnwickApp &app, qsizetype before)
{
    if (!QTest::qWaitFor([&] { return documents<CGopherPictureDoc>(app).size() > before; }, 10000))
        return nullptr;
    CGopherPictureDoc *doc = documents<CGopherPictureDoc>(app).last();
    if (!QTest::qWaitFor([&] { return doc->decode().final; }, 20000))
        return nullptr;
    return doc;
}

inline QAbstractButton *toolButton(CGopherPictureView *view, const char *name)
{
    QAction *action = view->toolBar()->findChild<QAction *>(QString::fromLatin1(name));
    return action ? qobject_cast<QAbstractButton *>(view->toolBar()->widgetForAction(action)) : nullptr;
}

// Clicks the command's button on the main toolbar.
inline bool pressToolbar(CTarnwickApp &app, int command)
{
    app.mainFrame()->commandActions().updateAll();
    QAction *action = app.mainFrame()->commandActions().action(command);
    auto *bar = app.mainFrame()->findChild<QToolBar *>(QStringLiteral("toolbar"));
    QWidget *button = bar && action ? bar->widgetForAction(action) : nullptr;
    if (!button || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// Acts on the next modal window of kind T once it is up: dialogs run their
// own loops, so the answer has to be waiting before they open.
template <class T>
void whenModal(std::function<void(T *)> act)
{
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
        if (w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(w);
        } else if (++*tries > 2000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// The save dialog answered by typing the name and Enter.
inline void answerSaveDialog(const QString &name, QString *title)
{
    whenModal<QFileDialog>([=](QFileDialog *dialog) {
        *title = dialog->windowTitle();
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!field)
            return;
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
    });
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<cannot read " + QFile::encodeName(path) + ">");
}

} // namespace pictureapp
