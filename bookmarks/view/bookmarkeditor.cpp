#include "bookmarks/view/bookmarkeditor.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "bookmarks/model/bookmarktext.h"
#include "bookmarks/view/bookmarktitlemodel.h"
#include "bookmarks/view/categorydialog.h"
#include "bookmarks/view/categorylists.h"
#include "core/commandids.h"
#include "core/itemurl.h"
#include "core/services.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/text.h"
#include "platform/clipboard.h"
#include "resources/stringtable.h"
#include "toolkit/fieldchecks.h"
#include "toolkit/iconfiles.h"
#include "toolkit/itemtypecombo.h"

namespace {

enum : int { MaxHostChars = 64, HighestPort = 65535 };
enum FetchAction : int { MinimizeAfterFetch = 1, CloseAfterFetch = 2 };
const char kLoadedBytes[] = "loadedBytes";

// A field the user left alone gives back exactly the bytes it was filled
// with, even when they are not UTF-8.
void setFieldBytes(QLineEdit *field, const QByteArray &bytes)
{
    field->setText(displayText(bytes));
    field->setProperty(kLoadedBytes, bytes);
}

QByteArray fieldBytes(const QLineEdit *field)
{
    const QByteArray loaded = field->property(kLoadedBytes).toByteArray();
    return field->text() == displayText(loaded) ? loaded : protocolBytes(field->text());
}

QString quoted(const QByteArray &title) { return QLatin1Char('\'') + displayText(title) + QLatin1Char('\''); }

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

CBookmarkEditor *CBookmarkEditor::open(Services &services, CBookmarkStore &store, QWidget *mainWindow)
{
    if (store.isEditorOpen()) {
        if (auto *open = mainWindow ? mainWindow->findChild<CBookmarkEditor *>() : nullptr) {
            open->raise();
            open->activateWindow();
        }
        return nullptr;
    }
    QByteArray category = store.defaultCategory();
    if (category.isEmpty()) {
        const std::optional<QByteArray> chosen =
            CCategoryDialog::run(services, store, CCategoryDialog::Mode::Edit, mainWindow);
        if (!chosen)
            return nullptr;
        category = *chosen;
    }
    category = store.ensureListed(category);
    if (category.isEmpty())
        return nullptr;
    auto *editor = new CBookmarkEditor(services, store, category, mainWindow);
    const QPixmap icon = IconFiles::load(QStringLiteral("toolbar/edit-bookmarks"));
    if (icon.isNull())
        services.messageBox(tr("Failed to load bookmark editor icon"), MsgIcon::Exclamation);
    else
        editor->setWindowIcon(IconFiles::icon(QStringLiteral("toolbar/edit-bookmarks")));
    editor->show();
    store.setEditor(editor);
    return editor;
}

CBookmarkEditor::CBookmarkEditor(Services &services, CBookmarkStore &store, const QByteArray &category,
                                 QWidget *parent)
    : QDialog(parent), m_services(services), m_store(&store), m_category(category),
      m_model(new CBookmarkTitleModel(this))
{
    setWindowTitle(tr("Bookmark Editor"));
    setProperty("helpContext", helpContextForDialog(DialogId));
    setModal(false);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    buildControls();
    emptyFields();
    if (!m_category.isEmpty()) {
        m_items = m_store->loadCategory(m_category);
        m_model->reset(m_items);
        refreshTitle();
        m_categories->addItem(displayText(m_category), m_category);
        m_categories->setCurrentIndex(0);
    }
}

CBookmarkEditor::~CBookmarkEditor()
{
    if (m_store)
        m_store->setEditor(nullptr);
}

void CBookmarkEditor::buildControls()
{
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        connect(e, &QLineEdit::textEdited, this, &CBookmarkEditor::markEdited);
        return e;
    };
    m_categories = new CPopupCombo(this);
    m_categories->setObjectName(QStringLiteral("categoryCombo"));
    m_title = edit("titleEdit");
    m_host = edit("hostEdit");
    m_port = edit("portEdit");
    m_selector = edit("selectorEdit");
    auto *typeCombo = new QComboBox(this);
    typeCombo->setObjectName(QStringLiteral("typeCombo"));
    m_type = new CItemTypeCombo(typeCombo);
    m_plus = new QCheckBox(tr("&Gopher+"), this);
    m_plus->setObjectName(QStringLiteral("gopherPlusCheck"));
    m_ask = new QCheckBox(tr("Ask form"), this);
    m_ask->setObjectName(QStringLiteral("askCheck"));
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("bookmarkList"));
    m_list->setModel(m_model);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformItemSizes(true);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_status->setTextFormat(Qt::PlainText);

    m_fetch = button(tr("Fetch"), "fetchButton", this);
    m_fetch->setDefault(true);
    m_fetch->setEnabled(false);
    QPushButton *del = button(tr("Delete"), "deleteButton", this);
    QPushButton *move = button(tr("Move"), "moveButton", this);
    QPushButton *copy = button(tr("Copy"), "copyButton", this);
    QPushButton *pasteButton = button(tr("Paste"), "pasteButton", this);
    QPushButton *ok = button(tr("OK"), "okButton", this);
    QPushButton *cancel = button(tr("Cancel"), "cancelButton", this);
    QPushButton *help = button(tr("Help"), "helpButton", this);

    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto *fields = new QGridLayout;
    fields->addWidget(label(tr("Categories:"), m_categories), 0, 0);
    fields->addWidget(m_categories, 0, 1, 1, 3);
    fields->addWidget(label(tr("Title:"), m_title), 1, 0);
    fields->addWidget(m_title, 1, 1, 1, 3);
    fields->addWidget(label(tr("Server name:"), m_host), 2, 0);
    fields->addWidget(m_host, 2, 1);
    fields->addWidget(label(tr("Server port:"), m_port), 2, 2);
    fields->addWidget(m_port, 2, 3);
    m_port->setMaximumWidth(m_port->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    fields->addWidget(label(tr("Selector:"), m_selector), 3, 0);
    fields->addWidget(m_selector, 3, 1, 1, 3);
    fields->addWidget(label(tr("Item type:"), typeCombo), 4, 0);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(typeCombo, 1);
    typeRow->addWidget(m_plus);
    typeRow->addWidget(m_ask);
    fields->addLayout(typeRow, 4, 1, 1, 3);
    fields->setColumnStretch(1, 1);

    auto *actions = new QVBoxLayout;
    for (QPushButton *b : {m_fetch, del, move, copy, pasteButton})
        actions->addWidget(b);
    actions->addStretch(1);
    for (QPushButton *b : {ok, cancel, help})
        actions->addWidget(b);
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(actions);

    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(new QLabel(tr("Status:"), this));
    statusRow->addWidget(m_status, 1);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(fields);
    outer->addLayout(middle, 1);
    outer->addLayout(statusRow);
    setMinimumSize(fontMetrics().averageCharWidth() * 70, fontMetrics().height() * 30);

    connect(m_plus, &QCheckBox::clicked, this, &CBookmarkEditor::markEdited);
    // Counted as an edit too: a change of that box alone would else be lost.
    connect(m_ask, &QCheckBox::clicked, this, &CBookmarkEditor::markEdited);
    connect(typeCombo, &QComboBox::activated, this, &CBookmarkEditor::markEdited);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CBookmarkEditor::selectionChanged);
    connect(m_list, &QListView::doubleClicked, this, &CBookmarkEditor::fetch);
    connect(m_fetch, &QPushButton::clicked, this, &CBookmarkEditor::fetch);
    connect(del, &QPushButton::clicked, this, &CBookmarkEditor::deleteSelected);
    connect(move, &QPushButton::clicked, this, &CBookmarkEditor::moveSelected);
    connect(copy, &QPushButton::clicked, this, &CBookmarkEditor::copySelected);
    connect(pasteButton, &QPushButton::clicked, this, &CBookmarkEditor::paste);
    connect(ok, &QPushButton::clicked, this, &CBookmarkEditor::accept);
    connect(cancel, &QPushButton::clicked, this, &CBookmarkEditor::reject);
    connect(help, &QPushButton::clicked, this, [this] { m_services.showHelp(helpContextForDialog(DialogId)); });
    m_categories->beforePopup = [this] { return categoriesAboutToShow(); };
    connect(m_categories, &QComboBox::activated, this, &CBookmarkEditor::categoryChosen);
}

QString CBookmarkEditor::statusText() const { return m_status->text(); }

void CBookmarkEditor::status(const QString &text) { m_status->setText(text); }

void CBookmarkEditor::refreshTitle()
{
    setWindowTitle(tr("Category: %1, %2 bookmarks").arg(displayText(m_category)).arg(m_items.count()));
}

void CBookmarkEditor::markEdited() { m_fieldsEdited = true; }

void CBookmarkEditor::emptyFields()
{
    for (QLineEdit *field : {m_title, m_host, m_selector})
        setFieldBytes(field, {});
    m_port->setText(QString::number(CBookmark::DefaultPort));
    m_plus->setChecked(false);
    m_ask->setChecked(false);
    m_fieldsEdited = false;
}

void CBookmarkEditor::fillFields(const CBookmark &item)
{
    setFieldBytes(m_host, item.host());
    m_port->setText(QString::number(item.port()));
    setFieldBytes(m_selector, item.requestLine());
    setFieldBytes(m_title, item.title());
    m_type->selectLetter(item.type());
    m_plus->setChecked(item.isGopherPlus());
    m_ask->setChecked(item.isAsk());
    m_fieldsEdited = false;
}

QList<int> CBookmarkEditor::selectedRows() const
{
    // From the ranges: asking row by row costs a pass over every range for
    // each row, and a large paste leaves thousands of ranges.
    QList<int> rows;
    for (const QItemSelectionRange &range : m_list->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

bool CBookmarkEditor::isSelected(int row) const
{
    return m_list->selectionModel()->isRowSelected(row, {});
}

void CBookmarkEditor::selectOnly(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(index);
}

void CBookmarkEditor::addToSelection(int row)
{
    m_list->selectionModel()->select(m_model->index(row, 0), QItemSelectionModel::Select);
}

CBookmark *CBookmarkEditor::bookmarkAt(int row)
{
    if (row < 0 || row >= m_model->entries().count())
        return nullptr;
    const int index = m_model->entries().arrayIndex(row);
    return index >= 0 && index < m_items.count() ? &m_items.at(index) : nullptr;
}

bool CBookmarkEditor::commitEdit()
{
    if (!m_fieldsEdited || m_currentIndex < 0)
        return true;
    CBookmark *item = m_currentIndex < m_items.count() ? &m_items.at(m_currentIndex) : nullptr;
    if (!item) {
        m_fieldsEdited = false;
        status(tr("Couldn't retrieve bookmark"));
        return true;
    }
    int port = 0;
    if (!FieldChecks::checkLength(m_host, MaxHostChars, m_services)
        || !FieldChecks::checkInteger(m_port, 0, HighestPort, &port, m_services))
        return false;
    const QByteArray selector = fieldBytes(m_selector);
    // Whatever followed the line end is kept while the shown part is.
    const bool selectorEdited = selector != item->requestLine();
    // A line end pasted into the field would split the request in two.
    if (const QString why = selectorEdited ? selectorProblem(selector) : QString(); !why.isEmpty()) {
        m_services.messageBox(why, MsgIcon::Exclamation, MsgButtons::Ok, 0);
        m_selector->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_fieldsEdited = false;
    item->setHost(fieldBytes(m_host));
    item->setPort(quint16(port));
    if (selectorEdited)
        item->setSelector(selector);
    item->setType(m_type->letter());
    item->setGopherPlus(m_plus->isChecked());
    item->setAsk(m_ask->isChecked());

    const QByteArray title = fieldBytes(m_title);
    if (title != item->title()) {
        item->setTitle(title);
        const int row = m_model->entries().rowOf(m_currentIndex);
        const bool wasSelected = isSelected(row);
        ++m_quiet;
        m_model->removeRow(row);
        const int newRow = m_model->insert(title, m_currentIndex);
        if (wasSelected)
            addToSelection(newRow);
        m_list->scrollTo(m_model->index(newRow, 0));
        --m_quiet;
    }
    m_changed = true;
    status(tr("Modified %1").arg(quoted(title)));
    return true;
}

void CBookmarkEditor::selectionChanged()
{
    if (m_quiet == 0)
        showSelection();
}

void CBookmarkEditor::showSelection()
{
    if (!commitEdit()) {
        // The user stays on the bookmark whose field is wrong.
        ++m_quiet;
        selectOnly(m_model->entries().rowOf(m_currentIndex));
        --m_quiet;
        return;
    }
    const QList<int> rows = selectedRows();
    m_fetch->setEnabled(rows.size() == 1);
    if (rows.isEmpty())
        return;
    m_currentIndex = m_model->entries().arrayIndex(rows.first());
    const CBookmark *item = bookmarkAt(rows.first());
    if (!item) {
        status(tr("Couldn't retrieve bookmark"));
        return;
    }
    fillFields(*item);
}

void CBookmarkEditor::fetch()
{
    // Enter in the open item-type list only closes that list.
    if (m_type->comboBox()->view()->isVisible())
        return;
    if (selectedRows().size() != 1 || !commitEdit())
        return;
    const int row = selectedRows().value(0, -1);
    const CBookmark *item = bookmarkAt(row);
    if (!item) {
        status(tr("Couldn't retrieve bookmark"));
        return;
    }
    status(tr("Fetching %1").arg(quoted(item->title())));
    // A copy: opening can run dialogs of its own, during which this window
    // may go away with its array.
    CBookmark opened = *item;
    QPointer<CBookmarkEditor> self(this);
    m_services.openItem(opened, OpenKind::Plain);
    if (!self)
        return;
    if (m_model->entries().arrayIndex(row) != m_currentIndex)
        showSelection();
    switch (SettingsAccess(m_services.settings()).readInt(Sect::Options, Key::BookmarkEditorFetchAction, 0)) {
    case MinimizeAfterFetch:
        showMinimized();
        break;
    case CloseAfterFetch:
        accept();
        break;
    default:
        break;
    }
}

QList<int> CBookmarkEditor::removeRows(const QList<int> &rows)
{
    QList<int> indices;
    for (const int row : rows)
        indices.append(m_model->entries().arrayIndex(row));
    ++m_quiet;
    m_model->removeRows(rows);
    --m_quiet;
    m_currentIndex = -1;
    QList<int> highestFirst = indices;
    std::sort(highestFirst.begin(), highestFirst.end(), std::greater<>());
    for (const int index : highestFirst)
        m_items.removeAt(index);
    return indices;
}

void CBookmarkEditor::deleteSelected()
{
    if (selectedRows().isEmpty())
        return;
    if (selectedRows().size() > 1
        && m_services.messageBox(tr("Are you sure you want to delete all these bookmarks?"),
                                 MsgIcon::Question, MsgButtons::OkCancel)
               != MsgAnswer::Ok)
        return;
    if (!commitEdit())
        return;
    const QList<int> rows = selectedRows();
    const QByteArray onlyTitle = rows.size() == 1 ? bookmarkAt(rows.first())->title() : QByteArray();
    status(tr("Deleting bookmarks ..."));
    const QList<int> removed = removeRows(rows);
    status(tr("Resetting list information ..."));
    m_model->relink(removed);
    status(rows.size() == 1 ? tr("Deleted %1").arg(quoted(onlyTitle))
                            : tr("Deleted %1 items").arg(rows.size()));
    if (!m_items.isEmpty() && rows.first() < m_model->rowCount())
        selectOnly(rows.first());
    else
        m_fetch->setEnabled(false);
    refreshTitle();
    m_changed = true;
}

void CBookmarkEditor::moveSelected()
{
    if (!commitEdit())
        return;
    if (selectedRows().isEmpty()) {
        status(tr("First select one or more bookmarks to move"));
        return;
    }
    QByteArray target;
    for (;;) {
        const std::optional<QByteArray> chosen =
            CCategoryDialog::run(m_services, *m_store, CCategoryDialog::Mode::Select, this);
        if (!chosen || !m_store)
            return;
        if (!CategoryLists::sameName(*chosen, m_category)) {
            target = *chosen;
            break;
        }
        if (m_services.messageBox(tr("That's the category we're currently using!\nLet's try this again ..."),
                                  MsgIcon::Exclamation, MsgButtons::OkCancel)
            != MsgAnswer::Ok)
            return;
    }
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    status(tr("Getting category %1").arg(displayText(target)));
    CBookmarkArray targetItems = m_store->loadCategory(target);
    status(tr("Adding %1 bookmarks to %2").arg(rows.size()).arg(displayText(target)));
    for (const int row : rows)
        targetItems.add(*bookmarkAt(row));
    const QByteArray onlyTitle = rows.size() == 1 ? bookmarkAt(rows.first())->title() : QByteArray();
    status(tr("Deleting %1 bookmarks from %2").arg(rows.size()).arg(displayText(m_category)));
    const QList<int> removed = removeRows(rows);
    m_changed = true;
    status(tr("Saving category %1").arg(displayText(target)));
    m_store->saveCategory(target, targetItems);
    refreshTitle();
    m_model->relink(removed);
    status(rows.size() == 1 ? tr("Moved %1").arg(quoted(onlyTitle))
                            : tr("Moved %1 bookmarks").arg(rows.size()));
    if (rows.first() < m_model->rowCount())
        selectOnly(rows.first());
    else
        m_fetch->setEnabled(false);
}

void CBookmarkEditor::copySelected()
{
    if (!commitEdit())
        return;
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    QList<const CBookmark *> items;
    for (const int row : rows) {
        if (const CBookmark *item = bookmarkAt(row))
            items.append(item);
        else
            status(tr("Couldn't retrieve bookmark"));
    }
    const QByteArray text = BookmarkText::blocks(items);
    auto warn = [this](const QString &text) {
        m_services.messageBox(text, MsgIcon::Exclamation, MsgButtons::Ok, HelpCtx::Clipboard);
    };
    ClipboardText &clipboard = m_services.clipboard();
    if (!clipboard.open()) {
        warn(tr("Couldn't open the clipboard ...\nanother application must have it"));
        return;
    }
    if (!clipboard.empty()) {
        clipboard.close();
        warn(tr("Couldn't gain control of the clipboard ..."));
        return;
    }
    if (text.size() >= std::numeric_limits<int>::max()) {
        clipboard.close();
        warn(tr("Couldn't find any memory for the clipboard ..."));
        return;
    }
    if (!clipboard.setText(text)) {
        clipboard.close();
        warn(tr("Couldn't store text in the clipboard ..."));
        return;
    }
    if (!clipboard.close()) {
        warn(tr("Couldn't complete the clipboard operation ..."));
        return;
    }
    status(items.size() == 1 ? tr("Copied %1 to clipboard").arg(quoted(items.first()->title()))
                             : tr("Copied %1 items to clipboard").arg(items.size()));
}

void CBookmarkEditor::paste()
{
    if (!commitEdit())
        return;
    ClipboardText &clipboard = m_services.clipboard();
    if (!clipboard.open()) {
        status(tr("Can't open the clipboard"));
        return;
    }
    const QByteArray text = clipboard.text();
    if (text.isEmpty()) {
        clipboard.close();
        status(tr("No text available on the clipboard"));
        return;
    }
    const QList<CBookmark> found = BookmarkText::parse(text);
    if (!found.isEmpty())
        listPasted(found);
    if (!found.isEmpty()) {
        m_changed = true;
        if (selectedRows().size() == 1)
            showSelection();
        else
            m_fetch->setEnabled(false);
    }
    status(found.size() == 1 ? tr("Copied %1 item from the clipboard").arg(found.size())
                             : tr("Copied %1 items from the clipboard").arg(found.size()));
    if (!found.isEmpty())
        refreshTitle();
    clipboard.close();
}

void CBookmarkEditor::listPasted(const QList<CBookmark> &found)
{
    // Listed in one sort rather than one insertion each: clipboard text can
    // name a great many bookmarks.
    QSet<int> kept;
    for (const int row : selectedRows())
        kept.insert(m_model->entries().arrayIndex(row));
    const int firstNew = int(m_items.count());
    for (const CBookmark &item : found)
        m_items.add(item);
    ++m_quiet;
    m_model->reset(m_items);
    QItemSelection selection;
    const CBookmarkEntries &entries = m_model->entries();
    for (int row = 0; row < entries.count(); ++row) {
        const int index = entries.arrayIndex(row);
        if (index < firstNew && !kept.contains(index))
            continue;
        int last = row;
        while (last + 1 < entries.count()
               && (entries.arrayIndex(last + 1) >= firstNew || kept.contains(entries.arrayIndex(last + 1))))
            ++last;
        selection.select(m_model->index(row, 0), m_model->index(last, 0));
        row = last;
    }
    m_list->selectionModel()->select(selection, QItemSelectionModel::Select);
    const int currentRow = entries.rowOf(m_currentIndex);
    if (currentRow >= 0) {
        m_list->selectionModel()->setCurrentIndex(m_model->index(currentRow, 0), QItemSelectionModel::NoUpdate);
        m_list->scrollTo(m_model->index(currentRow, 0));
    }
    --m_quiet;
}

bool CBookmarkEditor::categoriesAboutToShow()
{
    if (!m_store || !commitEdit())
        return false;
    if (m_changed) {
        status(tr("Saving %1").arg(quoted(m_category)));
        m_store->saveCategory(m_category, m_items);
        m_changed = false;
    }
    m_categories->clear();
    for (const QByteArray &name : CategoryLists::sorted(m_store->categoryNames())) {
        m_categories->addItem(displayText(name), name);
        if (CategoryLists::sameName(name, m_category))
            m_categories->setCurrentIndex(m_categories->count() - 1);
    }
    return true;
}

void CBookmarkEditor::categoryChosen(int index)
{
    const QByteArray name = m_categories->itemData(index).toByteArray();
    if (!m_store || name.isEmpty())
        return;
    // Chosen from the keyboard the list never opened: what it would have
    // saved is saved now.
    if (!commitEdit())
        return;
    if (m_changed) {
        status(tr("Saving %1").arg(quoted(m_category)));
        m_store->saveCategory(m_category, m_items);
    }
    showCategory(name);
}

void CBookmarkEditor::showCategory(const QByteArray &name)
{
    if (!m_store)
        return;
    ++m_quiet;
    m_list->selectionModel()->clear();
    m_category = name;
    m_items = m_store->loadCategory(name);
    status(tr("Loading category %1").arg(quoted(name)));
    m_model->reset(m_items);
    refreshTitle();
    m_currentIndex = -1;
    m_fieldsEdited = false;
    --m_quiet;
    if (m_items.isEmpty()) {
        emptyFields();
        m_fetch->setEnabled(false);
    } else {
        selectOnly(0);
    }
    m_fieldsEdited = false;
    m_changed = false;
}

void CBookmarkEditor::addBookmarkToEdited(const CBookmark &item)
{
    const bool committed = commitEdit();
    const int index = int(m_items.count());
    m_items.add(item);
    if (committed) {
        const int row = m_model->insert(item.title(), index);
        selectOnly(row);
    } else {
        // The fields still hold the user's unfinished edit: it stays shown.
        ++m_quiet;
        m_model->insert(item.title(), index);
        --m_quiet;
    }
    refreshTitle();
    if (m_store) {
        status(tr("Saving %1").arg(quoted(m_category)));
        m_store->saveCategory(m_category, m_items);
    }
}

void CBookmarkEditor::editedCategoryRenamed(const QByteArray &newName)
{
    commitEdit();
    const QByteArray old = m_category;
    m_category = newName;
    refreshTitle();
    const int stale = m_categories->findData(old);
    if (stale >= 0)
        m_categories->removeItem(stale);
    m_categories->addItem(displayText(newName), newName);
    m_categories->setCurrentIndex(m_categories->count() - 1);
}

void CBookmarkEditor::closeForStoreShutdown()
{
    m_store = nullptr;
    finish(QDialog::Rejected);
}

void CBookmarkEditor::accept()
{
    if (!commitEdit())
        return;
    if (m_changed && m_store) {
        status(tr("Saving category %1").arg(displayText(m_category)));
        m_store->saveCategory(m_category, m_items);
    }
    finish(QDialog::Accepted);
}

void CBookmarkEditor::reject()
{
    if (m_changed && m_store
        && m_services.messageBox(tr("Cancelling will cause changes to be ignored"), MsgIcon::Question,
                                 MsgButtons::OkCancel)
               != MsgAnswer::Ok)
        return;
    finish(QDialog::Rejected);
}

void CBookmarkEditor::finish(int result)
{
    if (CBookmarkStore *store = std::exchange(m_store, nullptr))
        store->setEditor(nullptr);
    QDialog::done(result);
    deleteLater();
}
