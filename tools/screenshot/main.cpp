// tarnwick-screenshot: takes the README's picture. Starts the real program on
// the first URL, opens the others as more windows, tiles them so every one
// shows, and saves the main window as a PNG once it has settled.
//
//     tarnwick-screenshot OUT.png gopher://... [gopher://...]...
#include <QApplication>
#include <QMdiArea>
#include <QTimer>
#include <cstdio>

#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "core/bookmark.h"
#include "core/itemurl.h"

namespace {
// Long enough for loopback servers to answer and the splash panel to close.
constexpr int kSettleMs = 3000;
constexpr int kWindowStepMs = 600;
}

int main(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "Usage: tarnwick-screenshot OUT.png URL [URL]...\n");
        return 2;
    }
    const QString out = arguments[1];
    const QStringList extras = arguments.mid(3);
    CTarnwickApp app({QStringLiteral("tarnwick"), arguments[2]});

    // Armed before start-up: a first run stops in the home-server dialog,
    // and the picture must still be taken.
    bool saved = false;
    bool done = false;
    QTimer::singleShot(kSettleMs, &qapp, [&] {
        if (CMainFrame *frame = app.mainFrame()) {
            frame->mdiArea()->tileSubWindows();
            QCoreApplication::processEvents();
            saved = frame->grab().save(out);
        }
        done = true;
        // exit() rather than quit(): it also ends the loop of a modal dialog.
        QCoreApplication::exit(0);
    });
    if (!app.initInstance())
        return 1;
    if (!done) {
        for (qsizetype k = 0; k < extras.size(); ++k) {
            QTimer::singleShot(int(kWindowStepMs * (k + 1)), &qapp, [&app, url = extras[k].toUtf8()] {
                CBookmark item;
                if (parseUrl(url, item))
                    app.services().openItem(item, OpenKind::Plain, 0, {});
            });
        }
        qapp.exec();
    }
    if (!saved) {
        std::fprintf(stderr, "tarnwick-screenshot: could not save %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
