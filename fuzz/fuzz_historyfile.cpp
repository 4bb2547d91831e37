// A history file can hold anything: another program's file, a damaged one,
// one edited by hand. Whatever is read must be a list the store can keep
// and write back, and written back it must read the same.
#include <cstddef>
#include <cstdint>

#include <QSet>

#include "fuzz/fuzzcheck.h"
#include "history/model/historyfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const HistoryFile::ReadResult read = HistoryFile::parse(input);
    const QList<HistoryEntry> &entries = read.entries;
    FUZZ_CHECK(entries.size() <= HistoryFile::MaxEntries);
    FUZZ_CHECK(entries.size() <= input.count('\n') + 1);
    QSet<QByteArray> urls;
    QByteArray written = HistoryFile::header() + '\n';
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const HistoryEntry &e = entries[i];
        FUZZ_CHECK(e.url.startsWith("<URL=gopher://"));
        FUZZ_CHECK(e.url.size() <= HistoryFile::MaxUrlBytes);
        FUZZ_CHECK(e.title.size() <= HistoryFile::MaxTitleBytes);
        FUZZ_CHECK(e.count >= 1);
        FUZZ_CHECK(i == 0 || entries[i - 1].time >= e.time);
        FUZZ_CHECK(!urls.contains(e.url));
        urls.insert(e.url);
        const QByteArray line = HistoryFile::formatLine(e);
        FUZZ_CHECK(!line.contains('\n') && !line.contains('\r'));
        written += line + '\n';
    }
    const HistoryFile::ReadResult again = HistoryFile::parse(written);
    FUZZ_CHECK(again.status == HistoryFile::ReadResult::Ok);
    FUZZ_CHECK(again.entries.size() == entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        FUZZ_CHECK(again.entries[i].url == entries[i].url);
        FUZZ_CHECK(again.entries[i].title == entries[i].title);
        FUZZ_CHECK(again.entries[i].time == entries[i].time);
        FUZZ_CHECK(again.entries[i].count == entries[i].count);
    }
    return 0;
}
