#pragma once
// The choice among the views a Gopher+ item is offered in: each offered
// view is evaluated against the configured ones, the best ranked is taken
// (or the user picks one in "Select Extended View"), and the item's request,
// type and size are rewritten for it.
#include <QByteArray>
#include <functional>
#include <vector>

class CBookmark;
class CLanguageTable;
class CViewRegistry;
class Services;
struct CViewInfo;

// One offered view of one item.
struct CEvalView {
    QByteArray view;           // the +VIEWS line up to its first colon, sent back as it is
    QByteArray type;           // view up to its first space
    QByteArray languageTag;    // view after that space
    QByteArray languageName;   // from the language table, else the tag
    QByteArray sizeText;       // after the first colon, leading spaces removed
    qint16 rank = -1;          // of the configured view of that type; -1 when none
};
using EvalViews = std::vector<CEvalView>;

// The fields of one +VIEWS line that need no table. A line without a colon
// is its own view and its own size text.
CEvalView splitViewLine(const QByteArray &line);

// The first view with the highest rank of 1 or more; -1 when none is ranked.
int bestView(const EvalViews &views);

// Bytes announced by a size text such as "<10k>": one leading '<' goes,
// the leading decimal number is taken as kilobytes; no number gives 0.
quint32 viewSize(const QByteArray &sizeText);

// Makes the item's request ask for the view: the selector up to any line
// break, "\t+" and the view, in place of whatever suffix it had.
void requestView(CBookmark &item, const QByteArray &view);

// Rewrites the item for the chosen view. Search, phone-book and CSO items
// keep their type letter, since their window kind is not the view's; so
// does an item whose view record gives no letter.
void applyView(CBookmark &item, const CEvalView &chosen, const CViewInfo *configured);

class CViewChooser {
public:
    // "Select Extended View": the index chosen, -1 on Cancel.
    using SelectDialog = std::function<int(const EvalViews &views, char typeLetter, int preselect)>;

    CViewChooser(Services &services, CViewRegistry &views, CLanguageTable &languages);
    void setDialog(SelectDialog select) { m_select = std::move(select); }

    // Every offered view of the item, with ranks and language names.
    EvalViews evaluate(const CBookmark &item);
    // An item offered in one view only is fetched in it without asking.
    // False when the user cancelled: the item is then not to be opened.
    bool choose(CBookmark &item);

private:
    Services &m_services;
    CViewRegistry &m_views;
    CLanguageTable &m_languages;
    SelectDialog m_select;
};
