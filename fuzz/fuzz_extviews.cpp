// "extviews.cnf" as any bytes: the grammar never crashes, no field grows
// past a line's limit, and every record written back reads back the same,
// so a file the program saved is the file it loads.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "fuzz/fuzzcheck.h"
#include "gopherplus/model/configlines.h"
#include "gopherplus/model/viewfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<CViewInfo> records = parseViewFile(text);

    qsizetype recordLines = 0;
    for (const QByteArray &line : configFileLines(text)) {
        FUZZ_CHECK(line.size() <= ConfigLineLimit);
        if (line.startsWith('#'))
            ++recordLines;
    }
    FUZZ_CHECK(records.size() == recordLines);

    QByteArray written;
    for (const CViewInfo &view : records) {
        for (const QByteArray *field : {&view.name, &view.extension, &view.viewer}) {
            FUZZ_CHECK(field->size() < ConfigLineLimit);
            FUZZ_CHECK(!field->contains('=') && !field->contains('\n'));
        }
        FUZZ_CHECK(view.type != '\n');
        written += formatViewRecord(view);
    }
    written.replace("\n", "\r\n");
    const QList<CViewInfo> again = parseViewFile(written);
    FUZZ_CHECK(again.size() == records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        FUZZ_CHECK(again[i].name == records[i].name);
        FUZZ_CHECK(again[i].extension == records[i].extension);
        FUZZ_CHECK(again[i].viewer == records[i].viewer);
        FUZZ_CHECK(again[i].rank == records[i].rank);
        // A record without type is written with an empty one, which reads
        // back as '!'.
        FUZZ_CHECK(again[i].type == (records[i].type ? records[i].type : '!'));
    }
    return 0;
}
