#include "gopherplus/model/extinfodoc.h"

#include <QCoreApplication>

#include "core/itemurl.h"

#include "core/attributes.h"
#include "core/text.h"

CExtInfoDoc::CExtInfoDoc(Services &services) : CTarnwickDoc(services) {}

void CExtInfoDoc::askForAttributes(CBookmark &item)
{
    // A view or ask suffix already on the selector must not reach the
    // attribute request: the server would take it for a view name.
    item.setSelector(item.unbrokenSelector().toByteArray());
    item.setRequestSuffix("\t!");
}

bool CExtInfoDoc::OpenItem(const CBookmark &item)
{
    item.copyInto(m_item);
    m_savedSelector = m_item.request();
    m_attributeReply.clear();
    m_completionHandled = false;
    askForAttributes(m_item);
    // Known under the URL open-item gives an item whose attributes are
    // still to come, so that opening it again meanwhile finds this window.
    CBookmark pending = m_item;
    pending.setType('$');
    pending.setSelector(m_savedSelector);
    setUrl(itemUrl(pending));
    restart();
    setTitle(displayText(m_item.title()));
    return true;
}

void CExtInfoDoc::ProcessData()
{
    // Attribute replies end with a dot line even when the server sent no
    // "+-1" header in front of them.
    if (replyMode() == ReplyMode::Plain)
        setReplyMode(ReplyMode::DotTerminated);
    // A reply that would overflow keeps what fits, however the chunks fell,
    // and ends there: a server that never ends its block must not hold the
    // fetch open for ever. The parse drops the cut last line.
    const bool fits = m_attributeReply.size() + m_reply.size() <= MaxReply;
    m_attributeReply += QByteArrayView(m_reply).first(qMin(m_reply.size(), MaxReply - m_attributeReply.size()));
    m_reply.clear();
    statusText(QCoreApplication::translate("CExtInfoDoc", "Received %1 bytes").arg(m_attributeReply.size()));
    if (!fits || m_attributeReply.endsWith("\r\n.\r\n"))
        m_completed = true;
}

void CExtInfoDoc::TransferComplete()
{
    if (m_completionHandled)
        return;
    m_completionHandled = true;
    setUrl({});
    if (!m_attributeReply.isEmpty())
        parseAttributeBlocks(m_item, m_attributeReply);
    m_item.setSelector(m_savedSelector);
    if (m_item.attributeText().isEmpty()) {
        m_services.messageBox(QCoreApplication::translate("CExtInfoDoc", "Failed to retrieve extended information\n for '%1'")
                                  .arg(displayText(m_item.title())),
                              MsgIcon::None, MsgButtons::Ok, 0);
    } else {
        // Open-item may rewrite the selector it is given; the document's
        // own item stays as it was parsed.
        CBookmark item = m_item;
        const auto alive = lifeToken();
        if (!m_services.openItem(item, OpenKind::Plain, 0, {}) && m_services.lastOpenCancelled()) {
            // This may be the only window (the home menu): closing it would
            // leave an empty program with no trace of what was asked for.
            if (alive.expired())
                return;
            const QString text =
                QCoreApplication::translate("CExtInfoDoc", "No view of '%1' was chosen: opening it was cancelled.")
                    .arg(displayText(m_item.title()));
            updateAllViews(nullptr, ExtInfoCancelled{text});
            statusText(text);
            return;
        }
        if (alive.expired())
            return;
    }
    closeDocument();
}
