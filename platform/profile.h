#pragma once
// The private-profile settings file: sections of KEY=value lines, names
// matched without regard to case, values kept as bytes.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class PrivateProfile : public QObject {
    Q_OBJECT
public:
    explicit PrivateProfile(const QString &path, QObject *parent = nullptr);
    ~PrivateProfile() override;   // writes what is pending

    QString path() const;

    // At most room - 1 bytes of the value; the default when the key is missing.
    QByteArray readString(const QByteArray &section, const QByteArray &key,
                          const QByteArray &defaultValue = {}, int room = 260);
    // The value as a signed 16-bit integer: the default when missing, 0 when
    // the value does not start with a number.
    int readInt(const QByteArray &section, const QByteArray &key, int defaultValue);
    // Whether the section holds the key, with any value (an empty one too).
    bool contains(const QByteArray &section, const QByteArray &key);
    // No value removes the key.
    void writeString(const QByteArray &section, const QByteArray &key,
                     const std::optional<QByteArray> &value);
    void writeInt(const QByteArray &section, const QByteArray &key, int value);
    void removeSection(const QByteArray &section);
    // Puts every pending change on disk now. False when the file could not
    // be written: the changes stay pending (and readable) for a later try.
    bool flush();
    // While held, changes are kept and read back as usual but reach the
    // disk only on release (or by flush(), update() or the end of the
    // profile): what a start writes waits until its window is drawn.
    void holdWrites(bool hold);

    // A read-modify-write that another copy of the program cannot split:
    // edit runs on the file as it is on disk now, under the file's write
    // lock, and what it writes is on disk before the lock is let go. A call
    // made inside edit joins the outer one. edit must not wait for the user
    // (a message box): the other copy waits for the lock meanwhile. False
    // when the file could not be written, as for flush().
    bool update(const std::function<void()> &edit);

    // Each key of a section as the file spells it, with its value, in file
    // order: reading a whole section at once costs no lookup per key. A key
    // that occurs twice comes twice; readers see the first. The views last
    // only for the call.
    using EntryVisitor = std::function<void(QByteArrayView key, QByteArrayView value)>;
    void forEachEntry(const QByteArray &section, const EntryVisitor &visit);

    // Why the last write failed ("The file is read-only."); empty once a
    // write has worked.
    QString writeError() const;
    // Told of the first write of this profile's life that fails, with the
    // file's path and the reason; never from the destructor.
    using WriteFailureHandler = std::function<void(const QString &path, const QString &reason)>;
    void setWriteFailureHandler(WriteFailureHandler handler);

    // For benchmarks and tests: how many times the file was replaced on disk.
    int diskWrites() const;

    struct Private;

private:
    void scheduleWrite();

    std::unique_ptr<Private> d;
};
