#pragma once
// Back and Forward between windows. A window's way back is the directory
// it was opened from; going back remembers, in the window gone back to, the
// way forward again. Both are kept by window URL, so that they hold for a
// window that was closed and is opened again.
#include <QByteArray>
#include <QHash>
#include <QList>

class CNavigationTrail {
public:
    // Links kept at most; the least recently used go first.
    static constexpr int MaxLinks = 10000;

    // A window on url was opened from the window on parentUrl (empty: from
    // nowhere, which keeps what was known).
    void opened(const QByteArray &url, const QByteArray &parentUrl);
    QByteArray backOf(const QByteArray &url) const { return m_back.value(url); }

    // Back was taken from the window on from to the one on to.
    void wentBack(const QByteArray &from, const QByteArray &to);
    QByteArray forwardOf(const QByteArray &url) const;
    // Forward was taken from the window on url: its newest way forward is used up.
    QByteArray takeForward(const QByteArray &url);

private:
    void touch(const QByteArray &url);

    QHash<QByteArray, QByteArray> m_back;
    QHash<QByteArray, QList<QByteArray>> m_forward;
    // URLs by last use, oldest first, for the bound.
    QList<QByteArray> m_used;
};
