#include "services/model/searchtext.h"

#include "core/commandids.h"
#include "core/itemurl.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/text.h"

QByteArray searchSelector(const QByteArray &indexSelector, const QByteArray &words)
{
    QByteArrayView selector(indexSelector);
    for (qsizetype i = 0; i < selector.size(); ++i) {
        if (selector[i] == '\r' || selector[i] == '\n') {
            selector = selector.first(i);
            break;
        }
    }
    QByteArrayView tail;
    if (const qsizetype tab = selector.indexOf('\t'); tab >= 0) {
        tail = selector.sliced(tab);
        selector = selector.first(tab);
    }
    return selector.toByteArray() + '\t' + words + tail.toByteArray() + "\r\n";
}

CSearchText::CSearchText(Services &services) : CTarnwickDoc(services)
{
    m_searchText = displayText(SettingsAccess(m_services.settings()).readText(Sect::Search, Key::SearchText));
}

bool CSearchText::OpenItem(const CBookmark &item)
{
    item.copyInto(m_item);
    setTitle(displayText(m_item.title()));
    setUrl(itemUrl(m_item));
    return true;
}

void CSearchText::Submit()
{
    if (m_searchText.isEmpty())
        return;
    QByteArray words = protocolBytes(m_searchText);
    // Pasted text may hold line ends, which would end the request early.
    words.replace('\r', ' ').replace('\n', ' ');
    SettingsAccess(m_services.settings()).writeText(Sect::Search, Key::SearchText, words);

    CBookmark results('1', m_item.title() + " : " + words, searchSelector(m_item.selector(), words), m_item.host(),
                      m_item.port());
    // The index's suffix is already in the request: open-item must not add another.
    results.setGopherPlus(false);
    results.setParentUrl(itemUrl(m_item));
    m_services.openItem(results, OpenKind::Plain);
}

bool CSearchText::onCommand(int id)
{
    if (id == Cmd::FetchItem) {
        Submit();
        return true;
    }
    return CTarnwickDoc::onCommand(id);
}
