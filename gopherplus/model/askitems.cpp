#include "gopherplus/model/askitems.h"

#include <QFile>

#include "core/bookmark.h"

namespace {
QByteArrayView withoutLeadingSpaces(QByteArrayView text)
{
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == ' ')
        ++lead;
    return text.sliced(lead);
}

// Before and after the first TAB; all of text and nothing without one.
std::pair<QByteArrayView, QByteArrayView> splitAtTab(QByteArrayView text)
{
    const qsizetype tab = text.indexOf('\t');
    if (tab < 0)
        return {text, {}};
    return {text.first(tab), text.sliced(tab + 1)};
}
}

AskLineParts splitAskLine(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon < 0)
        return {CBookmark::asciiLower(line), withoutLeadingSpaces(line).toByteArray()};
    return {CBookmark::asciiLower(line.first(colon)), withoutLeadingSpaces(line.sliced(colon + 1)).toByteArray()};
}

CAINote::CAINote(const QList<QByteArray> &lines)
{
    m_lines.reserve(lines.size());
    for (const QByteArray &line : lines)
        m_lines.append(splitAskLine(line).text);
}

CAIAsk::CAIAsk(QByteArrayView text)
{
    const auto [prompt, rest] = splitAtTab(text);
    m_prompt = prompt.toByteArray();
    m_default = rest.toByteArray();
    m_text = m_default;
}

CAIAskP::CAIAskP(QByteArrayView text) { m_prompt = splitAtTab(text).first.toByteArray(); }

CAIAskL::CAIAskL(QByteArrayView text) { m_prompt = splitAtTab(text).first.toByteArray(); }

void CAIAskL::setLines(const QList<AskEditLine> &lines)
{
    m_lines = lines.isEmpty() ? QList<AskEditLine>{AskEditLine{}} : lines;
}

QByteArray CAIAskL::GetValue() const
{
    QByteArray value = QByteArray::number(m_lines.size()) + "\r\n";
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        value += m_lines[i].text;
        if (i + 1 < m_lines.size())
            value += m_lines[i].wrapped ? "\r\r\n" : "\r\n";
    }
    return value;
}

CAISelect::CAISelect(QByteArrayView text)
{
    qsizetype cut = 0;
    while (cut < text.size() && text[cut] != ':' && text[cut] != '\t')
        ++cut;
    m_prompt = text.first(cut).toByteArray();
    m_default = cut < text.size() ? text.sliced(cut + 1).toByteArray() : QByteArray("0");
    m_checked = m_default == "1";
}

CAIChoose::CAIChoose(QByteArrayView text)
{
    const qsizetype tab = text.indexOf('\t');
    if (tab < 0) {
        m_prompt = text.toByteArray();
        return;
    }
    m_prompt = text.first(tab).toByteArray();
    qsizetype from = tab + 1;
    while (from < text.size() && m_choices.size() < MaxChoices) {
        qsizetype next = text.indexOf('\t', from);
        if (next < 0)
            next = text.size();
        m_choices.append(text.sliced(from, next - from).toByteArray());
        from = next + 1;
    }
    if (!m_choices.isEmpty())
        m_chosen = 0;
}

QByteArray CAIChoose::GetValue() const
{
    return m_chosen >= 0 ? m_choices.at(m_chosen) : QByteArray("<none>");
}

CAIChooseF::CAIChooseF(QByteArrayView text) { m_prompt = splitAtTab(text).first.toByteArray(); }

QByteArray CAIChooseF::GetValue() const { return QFile::encodeName(m_fileName); }

CAIChooseF *AskForm::firstFileItem() const
{
    for (const auto &item : items)
        if (item->kind() == AskKind::ChooseF)
            return static_cast<CAIChooseF *>(item.get());
    return nullptr;
}

namespace {
std::unique_ptr<CAskItem> makeItem(const QByteArray &keyword, QByteArrayView text)
{
    if (keyword == "ask")
        return std::make_unique<CAIAsk>(text);
    if (keyword == "askp")
        return std::make_unique<CAIAskP>(text);
    if (keyword == "askl")
        return std::make_unique<CAIAskL>(text);
    if (keyword == "askf")
        return std::make_unique<CAIAskF>(text);
    if (keyword == "select")
        return std::make_unique<CAISelect>(text);
    if (keyword == "choose")
        return std::make_unique<CAIChoose>(text);
    if (keyword == "choosef")
        return std::make_unique<CAIChooseF>(text);
    return nullptr;
}

int elementsOf(const CAskItem &item)
{
    if (item.kind() == AskKind::Choose)
        return 1 + int(static_cast<const CAIChoose &>(item).choices().size());
    return 1;
}
}

AskForm buildAskForm(const QList<QByteArray> &askLines)
{
    AskForm form;
    QList<QByteArray> pendingNotes;
    int elements = 0;
    bool unknownListCut = false;
    const auto flushNotes = [&] {
        if (pendingNotes.isEmpty())
            return;
        form.items.push_back(std::make_unique<CAINote>(pendingNotes));
        pendingNotes.clear();
    };

    for (qsizetype i = 0; i < askLines.size(); ++i) {
        if (elements >= AskForm::MaxElements) {
            form.linesLeftOut = int(askLines.size() - i);
            break;
        }
        const QByteArray &line = askLines[i];
        const AskLineParts parts = splitAskLine(line);
        if (parts.keyword == "note") {
            pendingNotes.append(line);
            ++elements;
            continue;
        }
        flushNotes();
        if (std::unique_ptr<CAskItem> item = makeItem(parts.keyword, parts.text)) {
            elements += elementsOf(*item);
            form.items.push_back(std::move(item));
            continue;
        }
        // A line that starts blank is no keyword at all: nothing to report.
        if (parts.keyword.isEmpty() || parts.keyword.front() == ' ' || parts.keyword.front() == '\t')
            continue;
        ++form.unknownCount;
        if (unknownListCut)
            continue;
        if (form.unknownText.size() + line.size() + 2 <= AskForm::MaxUnknownText) {
            form.unknownText += line + "\r\n";
        } else {
            unknownListCut = true;
            form.unknownText += "...\r\n";
        }
    }
    flushNotes();
    return form;
}
