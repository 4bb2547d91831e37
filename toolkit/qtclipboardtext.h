#pragma once
// The desktop's clipboard behind the ClipboardText seam. Bytes are decoded
// for the desktop (UTF-8 when valid, else Latin-1) and come back as UTF-8.
#include "platform/clipboard.h"

class QtClipboardText : public ClipboardText {
public:
    bool open() override;
    bool empty() override;
    bool setText(const QByteArray &text) override;
    bool setBytes(const QByteArray &bytes) override;
    QByteArray text() override;
    bool close() override;

private:
    bool m_open = false;
};
