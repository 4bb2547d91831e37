#pragma once
// The certificates the user chose to trust always, one "host port
// SHA256:hex" line each, in a small file of the configuration folder. The
// file is read afresh for every question, so two running programs see each
// other's choices, and replaced whole on every change.
#include <QByteArray>
#include <QList>
#include <QString>

class TrustStore {
public:
    struct Entry {
        QByteArray host;
        quint16 port = 0;
        QByteArray fingerprint;
    };
    enum class Match { Unknown, Trusted, Changed };

    explicit TrustStore(const QString &path) : m_path(path) {}
    const QString &path() const { return m_path; }

    // Trusted when host and port are stored with this fingerprint, Changed
    // (with the stored one in stored) when with another.
    Match check(const QByteArray &host, quint16 port, const QByteArray &fingerprint,
                QByteArray *stored = nullptr) const;
    QList<Entry> entries() const;
    // Stores the pair, replacing what host and port had; false, with the
    // reason in error, when the file cannot be written.
    bool add(const Entry &entry, QString *error = nullptr);
    bool remove(const QByteArray &host, quint16 port, QString *error = nullptr);

    // "SHA256:" and 64 hex digits in either case, lower-cased; empty when
    // text is not that.
    static QByteArray normalFingerprint(const QByteArray &text);

private:
    bool write(const QList<Entry> &entries, QString *error);

    QString m_path;
};
