#pragma once
// What of a window is still in English where a translation exists: every
// text a user sees on its widgets, menus and actions, compared with the
// source texts of translations/tarnwick_*_<lang>.ts that have a finished
// translation different from the source.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTextDocument>
#include <QWidget>
#include <QXmlStreamReader>
#include <functional>

namespace translationcheck {

// "&Save As...\tCtrl+S" and "Save As..." are one text: mnemonics and the
// shortcut a menu shows after a TAB are not what a translator translates.
inline QString plain(QString text)
{
    if (const qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0)
        text.truncate(tab);
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.simplified();
}

// Every text a user reads on a window: its title, its labels, buttons,
// group titles, drop-down entries and actions, each made plain.
inline QStringList textsOf(QWidget *root)
{
    QStringList texts{plain(root->windowTitle())};
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (auto *label = qobject_cast<QLabel *>(w))
            texts.append(plain(label->text()));
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts.append(plain(button->text()));
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            texts.append(plain(group->title()));
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < combo->count(); ++i)
                texts.append(combo->itemText(i));
        for (QAction *a : w->actions())
            texts.append(plain(a->text()));
    }
    return texts;
}

class Catalogue {
public:
    // The sources of every finished translation of language, from the
    // translation files of the source tree the test runs for.
    explicit Catalogue(const QString &language = QStringLiteral("de"))
    {
        const QString dir = qEnvironmentVariable("TARNWICK_SOURCE_DIR") + QStringLiteral("/translations");
        const QStringList files =
            QDir(dir).entryList({QStringLiteral("tarnwick_*_%1.ts").arg(language)}, QDir::Files);
        for (const QString &name : files)
            read(dir + QLatin1Char('/') + name);
    }

    qsizetype size() const { return m_exact.size() + m_patterns.size(); }

    // The source text a shown text still is, or an empty string.
    QString englishSourceOf(const QString &shown) const
    {
        const QString text = plain(shown);
        if (text.isEmpty())
            return {};
        if (m_exact.contains(text))
            return text;
        for (const auto &[source, pattern] : m_patterns)
            if (pattern.match(text).hasMatch())
                return source;
        return {};
    }

private:
    void read(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        QXmlStreamReader xml(&file);
        QString source;
        while (!xml.atEnd()) {
            if (!xml.readNextStartElement())
                continue;
            if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                const bool finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                QString translation;
                // A text with plural forms keeps them in numerusform children.
                while (xml.readNext() != QXmlStreamReader::EndElement || xml.name() != QLatin1String("translation")) {
                    if (xml.atEnd())
                        break;
                    if (xml.isCharacters())
                        translation += xml.text();
                }
                if (finished)
                    add(source, translation);
            }
        }
    }

    void add(const QString &source, const QString &translation)
    {
        const QString text = plain(source);
        if (text.isEmpty() || plain(translation) == text)
            return;
        static const QRegularExpression marker(QStringLiteral("%(L?)[1-9]|%n"));
        if (!text.contains(marker)) {
            m_exact.insert(text);
            return;
        }
        // A text with arguments is still English when the shown text is
        // its words around any arguments; too few words of its own would
        // find it in anything.
        const QStringList words = text.split(marker);
        if (words.join(QString()).simplified().size() < 8)
            return;
        QStringList escaped;
        for (const QString &w : words)
            escaped.append(QRegularExpression::escape(w));
        m_patterns.append({text, QRegularExpression(QLatin1Char('^') + escaped.join(QStringLiteral(".*"))
                                                    + QLatin1Char('$'), QRegularExpression::DotMatchesEverythingOption)});
    }

    QSet<QString> m_exact;
    QList<std::pair<QString, QRegularExpression>> m_patterns;
};

// "Widget: text" for every text of root, its children, their actions and
// menus that is still a source text of the catalogue.
inline QStringList englishLeft(QWidget *root, const Catalogue &catalogue)
{
    QStringList left;
    auto check = [&](const QObject *where, const QString &text) {
        const QString source = catalogue.englishSourceOf(text);
        if (!source.isEmpty())
            left.append(QStringLiteral("%1 %2: \"%3\"")
                            .arg(QString::fromLatin1(where->metaObject()->className()), where->objectName(), source));
    };
    QSet<const QAction *> actionsSeen;
    std::function<void(QAction *)> checkAction = [&](QAction *action) {
        if (!action || action->isSeparator() || actionsSeen.contains(action))
            return;
        actionsSeen.insert(action);
        check(action, action->text());
        check(action, action->toolTip());
        check(action, action->statusTip());
        if (QMenu *menu = action->menu()) {
            check(menu, menu->title());
            for (QAction *a : menu->actions())
                checkAction(a);
        }
    };
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        if (w->isWindow() || w == root)
            check(w, w->windowTitle());
        check(w, w->toolTip());
        check(w, w->accessibleName());
        check(w, w->accessibleDescription());
        for (QAction *a : w->actions())
            checkAction(a);
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (Qt::mightBeRichText(label->text())) {
                QTextDocument doc;
                doc.setHtml(label->text());
                check(w, doc.toPlainText());
            } else {
                check(w, label->text());
            }
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            check(w, button->text());
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            check(w, group->title());
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            check(w, edit->placeholderText());
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                check(w, combo->itemText(i));
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                check(w, tabs->tabText(i));
        } else if (auto *header = qobject_cast<QHeaderView *>(w)) {
            if (QAbstractItemModel *model = header->model())
                for (int i = 0; i < model->columnCount(); ++i)
                    check(w, model->headerData(i, header->orientation()).toString());
        } else if (auto *menu = qobject_cast<QMenu *>(w)) {
            check(w, menu->title());
        }
    }
    left.removeDuplicates();
    return left;
}

} // namespace translationcheck
