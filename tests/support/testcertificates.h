#pragma once
// Certificates for the TLS tests, made by the openssl command in a folder
// of the test's own. Header only: the tests that use it link Qt Core alone.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QtDebug>

namespace testcertificates {

inline bool runOpenssl(const QStringList &arguments, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << "openssl" << arguments << p.readAllStandardError();
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// A certificate for localhost valid from start to end (openssl's
// YYYYMMDDHHMMSSZ), signed by itself when issuer is empty, else by the
// certificate and key dir/ISSUER.crt and dir/ISSUER.key. Leaves
// dir/NAME.pem (key and certificate) and the SHA256: fingerprint.
// `openssl req` cannot back-date a certificate; `openssl ca` can.
inline bool makeDated(const QString &dir, const QString &name, const QString &issuer, const QString &start,
                      const QString &end, QByteArray *fingerprint)
{
    const QString db = dir + QStringLiteral("/ca-db");
    if (!QDir().mkpath(db))
        return false;
    QFile config(db + QStringLiteral("/ca.cnf"));
    if (!config.exists()) {
        QFile index(db + QStringLiteral("/index.txt")), serial(db + QStringLiteral("/serial"));
        if (!config.open(QIODevice::WriteOnly) || !index.open(QIODevice::WriteOnly) || !serial.open(QIODevice::WriteOnly))
            return false;
        const QByteArray d = QFile::encodeName(db);
        config.write("[ca]\ndefault_ca = test\n[test]\ndatabase = " + d + "/index.txt\nnew_certs_dir = " + d
                     + "\nserial = " + d + "/serial\ndefault_md = sha256\npolicy = anything\nunique_subject = no\n"
                     + "copy_extensions = copy\n[anything]\ncommonName = supplied\n");
        serial.write("01\n");
        config.close();
    }
    const QString base = dir + QLatin1Char('/') + name;
    const QString key = base + QStringLiteral(".key"), csr = base + QStringLiteral(".csr"), cert = base + QStringLiteral(".crt");
    if (!runOpenssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                     QStringLiteral("-keyout"), key, QStringLiteral("-out"), csr, QStringLiteral("-subj"),
                     QStringLiteral("/CN=localhost"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost")}))
        return false;
    QStringList sign{QStringLiteral("ca"), QStringLiteral("-batch"), QStringLiteral("-notext"), QStringLiteral("-config"),
                     config.fileName(), QStringLiteral("-in"), csr, QStringLiteral("-out"), cert,
                     QStringLiteral("-startdate"), start, QStringLiteral("-enddate"), end};
    if (issuer.isEmpty())
        sign << QStringLiteral("-selfsign") << QStringLiteral("-keyfile") << key;
    else
        sign << QStringLiteral("-cert") << dir + QLatin1Char('/') + issuer + QStringLiteral(".crt")
             << QStringLiteral("-keyfile") << dir + QLatin1Char('/') + issuer + QStringLiteral(".key");
    QByteArray out;
    if (!runOpenssl(sign)
        || !runOpenssl({QStringLiteral("x509"), QStringLiteral("-in"), cert, QStringLiteral("-noout"),
                        QStringLiteral("-fingerprint"), QStringLiteral("-sha256")},
                       &out))
        return false;
    *fingerprint = "SHA256:" + out.mid(out.indexOf('=') + 1).trimmed().replace(":", "").toLower();
    QFile pem(base + QStringLiteral(".pem")), k(key), c(cert);
    return pem.open(QIODevice::WriteOnly) && k.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly)
           && pem.write(k.readAll() + c.readAll()) > 0;
}

}
