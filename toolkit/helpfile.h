#pragma once
// The help file: topics filed under help context numbers. A plain text
// format of our own, so that topics are written and reviewed like code:
//
//   @@ 364 Creating a socket          a topic for message context 364
//   @@ command 1000 Fetch Item        filed under the command's context
//   @@ dialog 305 Fetch this Item     filed under the dialog's context
//   # a comment line
//
// Every line up to the next "@@" is the topic's text; blank lines separate
// paragraphs. Context 0 is the index.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct HelpTopic {
    int context = 0;
    QString title;
    QStringList paragraphs;
};

class HelpFile {
public:
    // False when the file cannot be read; the topics are then empty.
    bool load(const QString &path);
    static HelpFile parse(const QByteArray &bytes);

    // Null when no topic has that number.
    const HelpTopic *topic(int context) const;
    const QList<HelpTopic> &topics() const { return m_topics; }

private:
    QList<HelpTopic> m_topics;
};
