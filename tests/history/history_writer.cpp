// Test helper: another copy of the program using the same history file.
//
//   history_writer FILE PREFIX N
//       opens N items (PREFIX0 ...), writing the history after each, as a
//       copy whose batch timer fires between clicks would.
#include <QCoreApplication>

#include "history/model/historystore.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    CHistoryStore store(QString::fromLocal8Bit(argv[1]), nullptr);
    store.load();
    const QByteArray prefix(argv[2]);
    const int n = QByteArray(argv[3]).toInt();
    for (int i = 0; i < n; ++i) {
        store.record("<URL=gopher://127.0.0.1:70/0/" + prefix + QByteArray::number(i) + ">", prefix);
        if (!store.flush())
            return 1;
    }
    return 0;
}
