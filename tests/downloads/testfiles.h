#pragma once
// Files of a given size for the downloaded-files tests.
#include <QFile>
#include <QTemporaryDir>

inline QString writeTestFile(const QTemporaryDir &dir, const QString &name, qsizetype size)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(size, 'x')) != size)
        return {};
    return path;
}
