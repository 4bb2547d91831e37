#include <QApplication>
#include <QMdiArea>
#include <QTimer>

#include "app/dumprunner.h"
#include "app/filelocator.h"
#include "app/mainframe.h"
#include "app/appservices.h"
#include "app/tarnwickapp.h"
#include "core/bookmark.h"
#include "core/itemurl.h"

namespace {
// "--screenshot=FILE": save a picture of the main window once it has settled,
// then quit. Used to keep the picture in the README current.
QString screenshotTarget(QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(QLatin1String("--screenshot="))) {
            const QString file = arguments[i].mid(13);
            arguments.removeAt(i);
            return file;
        }
    }
    return {};
}

// "--screenshot-open=URL" (repeatable): more windows for the picture.
QStringList screenshotExtras(QStringList &arguments)
{
    QStringList urls;
    for (qsizetype i = arguments.size() - 1; i >= 0; --i) {
        if (arguments[i].startsWith(QLatin1String("--screenshot-open="))) {
            urls.prepend(arguments[i].mid(18));
            arguments.removeAt(i);
        }
    }
    return urls;
}
}

int main(int argc, char *argv[])
{
    // "--dump URL" needs no desktop at all.
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--dump") == 0) {
            QCoreApplication core(argc, argv);
            FileLocator locator;
            if (qEnvironmentVariableIsSet("TWK_CONFIG"))
                locator.setConfigDir(qEnvironmentVariable("TWK_CONFIG"));
            // "-IDIR" wins over the environment, as for the window.
            for (int k = 1; k < argc; ++k)
                if (qstrncmp(argv[k], "-I", 2) == 0)
                    locator.setConfigDir(QString::fromLocal8Bit(argv[k] + 2));
            return DumpRunner::run(QByteArray(argv[i + 1]), locator.locate(QStringLiteral("tarnwick.ini")));
        }
    }
    QApplication qapp(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    const QString screenshot = screenshotTarget(arguments);
    const QStringList extras = screenshotExtras(arguments);
    CTarnwickApp app(arguments);
    // Armed before start-up: a first run stops in the home-server dialog,
    // and the picture must still be taken.
    bool pictureTaken = false;
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(3000, &qapp, [&] {
            if (CMainFrame *frame = app.mainFrame()) {
                // Side by side, so that every window of the picture shows.
                frame->mdiArea()->tileSubWindows();
                QCoreApplication::processEvents();
                frame->grab().save(screenshot);
            }
            pictureTaken = true;
            // exit() rather than quit(): it also ends the loop of a modal dialog.
            QCoreApplication::exit(0);
        });
    }
    if (!app.initInstance())
        return 1;
    if (pictureTaken)
        return 0;
    for (qsizetype k = 0; k < extras.size(); ++k) {
        QTimer::singleShot(int(600 * (k + 1)), &qapp, [&app, url = extras[k].toUtf8()] {
            CBookmark item;
            if (parseUrl(url, item))
                app.services().openItem(item, OpenKind::Plain, 0, {});
        });
    }
    return qapp.exec();
}
