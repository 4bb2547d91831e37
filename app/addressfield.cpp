#include "app/addressfield.h"

#include <QAction>
#include <QKeyEvent>

#include "core/bookmark.h"
#include "core/itemurl.h"
#include "core/text.h"
#include "toolkit/iconfiles.h"

AddressField::AddressField(QWidget *parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("addressField"));
    setPlaceholderText(QStringLiteral("gopher://host/1/path"));
    // Qt's own clear button fades in over 160 ms whenever the field gains
    // text, a dozen repaints of the tool bar at every start with a URL with
    // nothing new to show: this one appears at once.
    // Our own drawing, as the tool bar's: the style's icon is looked up in
    // the desktop's icon theme, which cost a start more than any other
    // widget before its first window was drawn.
    m_clear = addAction(IconFiles::icon(QStringLiteral("toolbar/clear-address")), QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("clearAddress"));
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, this, [this] {
        if (text().isEmpty())
            return;
        clear();
        emit textEdited(QString());
    });
    connect(this, &QLineEdit::textChanged, this, [this](const QString &now) { m_clear->setVisible(!now.isEmpty()); });
    setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    connect(this, &QLineEdit::returnPressed, this, [this] {
        const QString typed = text().trimmed();
        if (typed.isEmpty())
            return;
        // From here the active window's URL may replace it again.
        setModified(false);
        emit openRequested(urlFromAddress(typed), typed);
    });
}

QByteArray AddressField::urlFromAddress(const QString &text, QString *problem)
{
    if (problem)
        problem->clear();
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return {};
    QByteArray url = protocolBytes(typed);
    if (!typed.contains(QLatin1String("gopher://"), Qt::CaseInsensitive)
        && !typed.contains(QLatin1String("gophers://"), Qt::CaseInsensitive)) {
        if (typed.contains(QLatin1String("://")))
            return {};
        url.prepend("gopher://");
    }
    CBookmark item;
    if (!parseUrl(url, item, problem))
        return {};
    return url;
}

void AddressField::showWindowUrl(const QByteArray &windowUrl)
{
    QByteArray url = windowUrl;
    if (url.startsWith("<URL=") && url.endsWith('>'))
        url = url.mid(5, url.size() - 6);
    m_shown = ::displayText(url);
    if (hasFocus() && isModified())
        return;
    setText(m_shown);
    setCursorPosition(0);
}

void AddressField::focusForTyping()
{
    setFocus(Qt::ShortcutFocusReason);
    selectAll();
}

bool AddressField::event(QEvent *event)
{
    // Esc here means "never mind", not the main window's "close the
    // active document".
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier && isModified()) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void AddressField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isModified()) {
        setText(m_shown);
        setModified(false);
        return;
    }
    QLineEdit::keyPressEvent(event);
}
