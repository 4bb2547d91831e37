#include "history/model/navigationtrail.h"

namespace {
// A window's own way forward never grows past this: each Back from the
// same window to the same directory adds to it only once.
constexpr int kMaxForward = 64;
} // namespace

void CNavigationTrail::touch(const QByteArray &url)
{
    // Linear, but only on a Back, Forward or open, never per paint.
    m_used.removeOne(url);
    m_used.append(url);
    while (m_used.size() > MaxLinks) {
        const QByteArray oldest = m_used.takeFirst();
        m_back.remove(oldest);
        m_forward.remove(oldest);
    }
}

void CNavigationTrail::opened(const QByteArray &url, const QByteArray &parentUrl)
{
    if (url.isEmpty() || parentUrl.isEmpty() || parentUrl == url)
        return;
    m_back.insert(url, parentUrl);
    touch(url);
}

void CNavigationTrail::wentBack(const QByteArray &from, const QByteArray &to)
{
    if (from.isEmpty() || to.isEmpty() || from == to)
        return;
    QList<QByteArray> &ahead = m_forward[to];
    ahead.removeOne(from);
    ahead.append(from);
    if (ahead.size() > kMaxForward)
        ahead.removeFirst();
    touch(to);
    // The way back from the window is known for sure now, however it was
    // opened.
    m_back.insert(from, to);
    touch(from);
}

QByteArray CNavigationTrail::forwardOf(const QByteArray &url) const
{
    const auto it = m_forward.constFind(url);
    return it == m_forward.cend() || it->isEmpty() ? QByteArray() : it->last();
}

QByteArray CNavigationTrail::takeForward(const QByteArray &url)
{
    const auto it = m_forward.find(url);
    if (it == m_forward.end() || it->isEmpty())
        return {};
    const QByteArray next = it->takeLast();
    if (it->isEmpty())
        m_forward.erase(it);
    return next;
}
