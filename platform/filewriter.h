#pragma once
// A file written straight through the system's calls, so that every failure
// is seen, with its errno: a full disk, a size limit, an I/O error, and the
// one that only shows when the file is closed. Writes are gathered into a
// buffer of its own; the first failure sticks, and later writes do nothing.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class FileWriter {
public:
    FileWriter() = default;
    FileWriter(const FileWriter &) = delete;
    FileWriter &operator=(const FileWriter &) = delete;
    // Closes a file still open; its failure is lost, so callers close first.
    ~FileWriter();

    // Creates the file, or empties an existing one.
    bool open(const QString &path);
    // False once anything has failed, this write or an earlier one.
    bool write(QByteArrayView bytes);
    // Writes what is gathered and closes; false when that or anything before failed.
    bool close();
    bool isOpen() const { return m_fd >= 0; }
    // errno of the first failure; 0 when there was none.
    int error() const { return m_error; }

private:
    bool flush();
    bool writeAll(const char *data, qsizetype size);
    bool fail(int error);

    int m_fd = -1;
    int m_error = 0;
    QByteArray m_buffer;
};
