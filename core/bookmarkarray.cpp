#include "core/bookmarkarray.h"

#include <utility>

const CBookmark *CBookmarkArray::value(qsizetype i) const
{
    return (i >= 0 && i < count()) ? m_items[size_t(i)].get() : nullptr;
}

CBookmark &CBookmarkArray::add(CBookmark item)
{
    m_items.push_back(std::make_unique<CBookmark>(std::move(item)));
    return *m_items.back();
}

CBookmark &CBookmarkArray::insertAt(qsizetype i, CBookmark item)
{
    const qsizetype at = qBound<qsizetype>(0, i, count());
    auto inserted = m_items.insert(m_items.begin() + at, std::make_unique<CBookmark>(std::move(item)));
    return **inserted;
}

void CBookmarkArray::removeAt(qsizetype i)
{
    if (i >= 0 && i < count())
        m_items.erase(m_items.begin() + i);
}

std::unique_ptr<CBookmark> CBookmarkArray::takeAt(qsizetype i)
{
    if (i < 0 || i >= count())
        return nullptr;
    std::unique_ptr<CBookmark> item = std::move(m_items[size_t(i)]);
    m_items.erase(m_items.begin() + i);
    return item;
}

void CBookmarkArray::clear()
{
    m_items.clear();
    m_items.shrink_to_fit();
}
