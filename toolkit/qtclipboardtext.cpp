#include "toolkit/qtclipboardtext.h"

#include <QClipboard>
#include <QGuiApplication>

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
