// "language.cnf" as any bytes: one entry a line, no part longer than a
// line may be, and the entries written back read back the same, '=' and
// backslashes included.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "fuzz/fuzzcheck.h"
#include "gopherplus/model/configlines.h"
#include "gopherplus/model/languagefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto entries = parseLanguageFile(text);
    FUZZ_CHECK(entries.size() == configFileLines(text).size());

    QByteArray written;
    bool fits = true;
    for (const auto &[tag, name] : entries) {
        FUZZ_CHECK(tag.size() + name.size() <= ConfigLineLimit);
        FUZZ_CHECK(!tag.contains('\n'));
        FUZZ_CHECK(!name.contains('\n') && !name.contains('\r'));
        const QByteArray line = formatLanguageEntry(tag, name);
        // An entry that filled its line cannot take the '=' (and the
        // escapes) back on it.
        fits = fits && line.size() - 1 <= ConfigLineLimit;
        written += line;
    }
    if (fits) {
        written.replace("\n", "\r\n");
        FUZZ_CHECK(parseLanguageFile(written) == entries);
    }
    return 0;
}
