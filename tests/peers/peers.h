#pragma once
// Where the real Gopher servers of this test run listen, as scripts/peers.sh
// wrote it. Tests that need them skip when the file is missing:
//
//     const Peers peers = Peers::load();
//     if (!peers.ok)
//         QSKIP(qPrintable(peers.error));
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

struct Peers {
    quint16 pygopherd = 0;
    quint16 gophernicus = 0;
    QString root;       // the served copy of the content tree
    bool ok = false;
    QString error;      // why ok is false

    static Peers load()
    {
        Peers peers;
        const QString path = qEnvironmentVariable("TARNWICK_PEERS_ENV");
        if (path.isEmpty()) {
            peers.error = QStringLiteral("TARNWICK_PEERS_ENV is not set");
            return peers;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            peers.error = QStringLiteral("no peers file %1 (is the peers fixture running?)").arg(path);
            return peers;
        }
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            const qsizetype eq = line.indexOf('=');
            if (eq <= 0)
                continue;
            const QByteArray key = line.left(eq);
            const QByteArray value = line.mid(eq + 1);
            if (key == "PYGOPHERD_PORT")
                peers.pygopherd = value.toUShort();
            else if (key == "GOPHERNICUS_PORT")
                peers.gophernicus = value.toUShort();
            else if (key == "PEERS_ROOT")
                peers.root = QString::fromLocal8Bit(value);
        }
        peers.ok = peers.pygopherd && peers.gophernicus && !peers.root.isEmpty();
        if (!peers.ok)
            peers.error = QStringLiteral("incomplete peers file %1").arg(path);
        return peers;
    }

    // The content file the servers serve, for byte-exact comparisons.
    QString contentPath(const QString &relative) const { return root + QLatin1Char('/') + relative; }
};
