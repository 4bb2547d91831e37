#include "toolkit/qtclipboardtext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "core/text.h"

namespace {
QClipboard *desktopClipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}
} // namespace

// The desktop's clipboard has no open/close protocol; they only guard
// against use outside a bracket, which is how a stuck clipboard shows.
bool QtClipboardText::open()
{
    if (m_open || !desktopClipboard())
        return false;
    m_open = true;
    return true;
}

bool QtClipboardText::empty()
{
    if (!m_open)
        return false;
    desktopClipboard()->clear();
    return true;
}

bool QtClipboardText::setText(const QByteArray &text)
{
    if (!m_open)
        return false;
    desktopClipboard()->setText(displayText(text));
    return true;
}

// As octet-stream for programs that take data, and as plain text with the
// same bytes so that a terminal or editor reading the server's character set
// gets the original characters on paste. Labelling them with a charset would
// invite the receiving side to convert them, which is what this avoids.
bool QtClipboardText::setBytes(const QByteArray &bytes)
{
    if (!m_open)
        return false;
    auto *data = new QMimeData;
    data->setData(QStringLiteral("application/octet-stream"), bytes);
    data->setData(QStringLiteral("text/plain"), bytes);
    desktopClipboard()->setMimeData(data);
    return true;
}

QByteArray QtClipboardText::text()
{
    QClipboard *clipboard = desktopClipboard();
    return clipboard ? clipboard->text().toUtf8() : QByteArray();
}

bool QtClipboardText::close()
{
    if (!m_open)
        return false;
    m_open = false;
    return true;
}
