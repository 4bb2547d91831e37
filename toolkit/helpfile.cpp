#include "toolkit/helpfile.h"

#include <QFile>

#include "core/text.h"
#include "resources/stringtable.h"

namespace {

// "364 Title", "command 1000 Title", "dialog 305 Title"; false when the
// header names no number.
bool parseHeader(const QString &header, HelpTopic *topic)
{
    QString rest = header.trimmed();
    int base = 0;
    for (const auto &[word, range] : {std::pair{QStringLiteral("command"), int(HelpRange::Command)},
                                      std::pair{QStringLiteral("dialog"), int(HelpRange::Dialog)}}) {
        if (rest.startsWith(word + QLatin1Char(' '))) {
            base = range;
            rest = rest.mid(word.size()).trimmed();
        }
    }
    const qsizetype space = rest.indexOf(QLatin1Char(' '));
    bool ok = false;
    const int number = rest.left(space < 0 ? rest.size() : space).toInt(&ok);
    if (!ok || number < 0 || number >= HelpRange::Command)
        return false;
    topic->context = base + number;
    topic->title = space < 0 ? QString() : rest.mid(space + 1).trimmed();
    return true;
}

} // namespace

bool HelpFile::load(const QString &path)
{
    QFile file(path);
    // A help file is small; a cap keeps a wrong path (a device, a huge file)
    // from eating memory.
    constexpr qint64 maxHelpBytes = 4 * 1024 * 1024;
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        m_topics.clear();
        return false;
    }
    *this = parse(file.read(maxHelpBytes));
    return true;
}

HelpFile HelpFile::parse(const QByteArray &bytes)
{
    HelpFile help;
    HelpTopic *current = nullptr;
    QString paragraph;
    auto endParagraph = [&] {
        if (current && !paragraph.isEmpty())
            current->paragraphs.append(paragraph);
        paragraph.clear();
    };
    for (const QByteArray &raw : bytes.split('\n')) {
        const QString line = displayText(raw).remove(QLatin1Char('\r'));
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("@@"))) {
            endParagraph();
            HelpTopic topic;
            if (parseHeader(line.mid(2), &topic)) {
                help.m_topics.append(topic);
                current = &help.m_topics.last();
            } else {
                current = nullptr;   // text under a broken header is skipped
            }
            continue;
        }
        if (line.trimmed().isEmpty()) {
            endParagraph();
            continue;
        }
        if (!paragraph.isEmpty())
            paragraph += QLatin1Char(' ');
        paragraph += line.trimmed();
    }
    endParagraph();
    return help;
}

const HelpTopic *HelpFile::topic(int context) const
{
    for (const HelpTopic &t : m_topics) {
        if (t.context == context)
            return &t;
    }
    return nullptr;
}
