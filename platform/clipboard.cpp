#include "platform/clipboard.h"

bool MemoryClipboard::open()
{
    if (m_open || failOpen)
        return false;
    m_open = true;
    return true;
}

bool MemoryClipboard::empty()
{
    if (!m_open || failEmpty)
        return false;
    m_text.clear();
    m_bytes.clear();
    return true;
}

bool MemoryClipboard::setText(const QByteArray &text)
{
    if (!m_open || failSet)
        return false;
    m_text = text;
    m_bytes.clear();
    return true;
}

bool MemoryClipboard::setBytes(const QByteArray &bytes)
{
    if (!m_open || failSet)
        return false;
    m_text = bytes;
    m_bytes = bytes;
    return true;
}

bool MemoryClipboard::close()
{
    if (!m_open || failClose)
        return false;
    m_open = false;
    return true;
}
