// Ask lines come straight from servers, in attribute replies and in Gopher+
// directory listings. Any lines must make a form: every line accounted for
// as an item, a note, an unknown line or nothing, the answers readable, and
// a layout of bounded size whose choices stay inside their boxes.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QList>

#include "fuzz/fuzzcheck.h"
#include "gopherplus/model/askitems.h"
#include "gopherplus/model/asklayout.h"

namespace {

struct Expected {
    int items = 0;   // notes merged
    int unknown = 0;
};

// The keyword rules read a second way: lower-casing and cutting by hand.
Expected reference(const QList<QByteArray> &lines)
{
    static const QList<QByteArray> known{"ask", "askp", "askl", "askf", "select", "choose", "choosef"};
    Expected out;
    bool inNote = false;
    for (const QByteArray &line : lines) {
        QByteArray keyword;
        for (char c : line) {
            if (c == ':')
                break;
            keyword += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        }
        if (keyword == "note") {
            if (!inNote)
                ++out.items;
            inNote = true;
            continue;
        }
        inNote = false;
        if (known.contains(keyword))
            ++out.items;
        else if (!keyword.isEmpty() && keyword[0] != ' ' && keyword[0] != '\t')
            ++out.unknown;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the window's width, the rest are the lines.
    const int viewWidth = int(data[0]) * 4;
    const QByteArray text(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QList<QByteArray> lines = text.split('\n');

    const AskForm form = buildAskForm(lines);
    if (form.linesLeftOut == 0) {
        const Expected expected = reference(lines);
        FUZZ_CHECK(int(form.items.size()) == expected.items);
        FUZZ_CHECK(form.unknownCount == expected.unknown);
    }
    FUZZ_CHECK(form.items.size() <= size_t(AskForm::MaxElements) + 1);
    FUZZ_CHECK(form.unknownText.size() <= AskForm::MaxUnknownText + 5);
    FUZZ_CHECK((form.unknownCount == 0) == form.unknownText.isEmpty());

    for (const auto &item : form.items) {
        const QByteArray value = item->GetValue();
        switch (item->kind()) {
        case AskKind::Select: FUZZ_CHECK(value == "0" || value == "1"); break;
        case AskKind::Choose: {
            const auto &choose = static_cast<const CAIChoose &>(*item);
            FUZZ_CHECK(choose.choices().size() <= CAIChoose::MaxChoices);
            FUZZ_CHECK(choose.choices().isEmpty() ? value == "<none>" : value == choose.choices().first());
            break;
        }
        case AskKind::AskL: FUZZ_CHECK(value == "1\r\n"); break;
        case AskKind::AskP:
        case AskKind::Note: FUZZ_CHECK(value.isEmpty()); break;
        case AskKind::ChooseF: FUZZ_CHECK(value == "<none>"); break;
        case AskKind::Ask:
        case AskKind::AskF: FUZZ_CHECK(!value.contains('\n')); break;
        }
    }

    const AskFontMetrics metrics{13, 1, 7, 9};
    const AskLayout layout = layoutAskForm(form, metrics, viewWidth,
                                           [](const QString &text) { return int(text.size()) * 7; });
    FUZZ_CHECK(!layout.controls.empty() && layout.controls.back().type == AskControl::SendButton);
    FUZZ_CHECK(layout.controls.size() <= size_t(8 * (AskForm::MaxElements + CAIChoose::MaxChoices)));
    for (const AskControl &c : layout.controls) {
        FUZZ_CHECK(c.rect.width() >= 0 && c.rect.height() >= 0);
        FUZZ_CHECK(c.parent < 0 || layout.controls[size_t(c.parent)].type == AskControl::GroupBox);
        if (c.parent >= 0) {
            const QRect box = layout.controls[size_t(c.parent)].rect;
            FUZZ_CHECK(c.rect.y() + c.rect.height() <= box.height());
        }
    }
    return 0;
}
