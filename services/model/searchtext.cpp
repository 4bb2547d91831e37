#include "services/model/searchtext.h"

#include "core/commandids.h"
#include "core/itemurl.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/text.h"

CBookmark searchResults(const CBookmark &index, const QByteArray &words)
{
    CBookmark results('1', index.title() + " : " + words, index.unbrokenSelector().toByteArray(), index.host(),
                      index.port());
    results.setRequestSuffix('\t' + words + index.unbrokenSuffix().toByteArray());
    // The index's suffix is already in the request: open-item must not add another.
    results.setGopherPlus(false);
    results.setParentUrl(itemUrl(index));
    return results;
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

    CBookmark results = searchResults(m_item, words);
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
