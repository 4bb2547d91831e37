#pragma once
// Clipboard text as the copy and paste steps use it: open, empty, put, get,
// close, each of which can fail. The desktop's clipboard lives above the
// platform layer (it needs the GUI); this is the seam it plugs into.
#include <QByteArray>

class ClipboardText {
public:
    virtual ~ClipboardText() = default;
    virtual bool open() = 0;
    virtual bool empty() = 0;
    virtual bool setText(const QByteArray &text) = 0;
    // Bytes that must reach the other program as they are: no decoding, no
    // conversion to the desktop's character set.
    virtual bool setBytes(const QByteArray &bytes) = 0;
    virtual QByteArray text() = 0;
    virtual bool close() = 0;
};

// A clipboard held in memory, for tests and for running without a desktop.
class MemoryClipboard : public ClipboardText {
public:
    bool open() override;
    bool empty() override;
    bool setText(const QByteArray &text) override;
    bool setBytes(const QByteArray &bytes) override;
    QByteArray text() override { return m_text; }
    // What the last setBytes put there; empty after setText or empty().
    QByteArray bytes() const { return m_bytes; }
    bool close() override;

    bool failOpen = false, failEmpty = false, failSet = false, failClose = false;

private:
    QByteArray m_text;
    QByteArray m_bytes;
    bool m_open = false;
};
