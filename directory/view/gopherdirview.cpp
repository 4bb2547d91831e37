#include "directory/view/gopherdirview.h"

#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/bookmark.h"
#include "core/commandids.h"
#include "core/services.h"
#include "core/text.h"
#include "directory/view/dirlistdelegate.h"
#include "directory/view/dirlistmodel.h"
#include "directory/view/dirlistview.h"
#include "directory/model/gopherdir.h"
#include "settings/view/fontslots.h"

namespace {

Services &servicesOf(const DirViewContext &context)
{
    Q_ASSERT(context.services && context.fonts && context.icons);
    return *context.services;
}

} // namespace

CGopherDirView::CGopherDirView(CGopherDir *doc, const DirViewContext &context, QWidget *parent)
    : QWidget(parent), CPrintManager(servicesOf(context)), m_doc(doc), m_fonts(*context.fonts)
{
    if (context.printer)
        setPrinter(context.printer);
    setPrinterFontSource([fonts = &m_fonts] { return fonts->printerFont(); });

    m_model = new CDirListModel(*doc, this);
    m_delegate = new CDirListDelegate(*m_model, *context.icons, this);

    m_list = new CDirListView(*m_delegate, this);
    m_list->setAccessibleName(tr("Directory"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setItemDelegate(m_delegate);
    m_list->setModel(m_model);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    setFocusProxy(m_list);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);

    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { onCurrentRowChanged(current); });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &, const QItemSelection &deselected) { onSelectionChanged(deselected); });
    connect(m_list, &QListView::doubleClicked, this, [this] { onDoubleClick(); });

    applyFont();
    m_fonts.registerView(FontKind::Directory, this);
    doc->addObserver(this);
    // Items that arrived before the view existed.
    addNewRows();
    m_complete = doc->isMenuComplete();
}

CGopherDirView::~CGopherDirView()
{
    m_fonts.unregisterView(FontKind::Directory, this);
    if (m_doc)
        m_doc->removeObserver(this);
}

// --- Document updates --------------------------------------------------------

void CGopherDirView::documentChanged(CDocument *, const DocumentNotice &notice)
{
    if (!m_doc)
        return;
    if (notice.isEverything()) {
        addNewRows();
        m_complete = m_doc->isMenuComplete();
    } else if (notice.is<DirItemsAdded>()) {
        addNewRows();
    } else if (const auto *selected = notice.as<DirLineSelected>()) {
        addNewRows();
        const int row = m_model->rowOfItem(selected->item);
        if (row < 0)
            return;
        m_selectingForDocument = true;
        selectRow(row);
        m_selectingForDocument = false;
        m_list->scrollTo(m_model->index(row), QAbstractItemView::EnsureVisible);
    } else if (notice.is<DirMenuComplete>()) {
        addNewRows();
        m_complete = true;
    } else if (notice.is<EncodingChanged>()) {
        // The rows in sight are decoded again as they are painted.
        m_list->viewport()->update();
    } else if (notice.is<DirCleared>()) {
        m_model->clear();
        m_currentItem = -1;
        m_complete = false;
    }
}

void CGopherDirView::documentClosing(CDocument *)
{
    m_model->detach();
    m_doc = nullptr;
    m_currentItem = -1;
}

void CGopherDirView::addNewRows()
{
    const bool wasEmpty = m_model->rowCount() == 0;
    if (m_model->appendNewItems() == 0)
        return;
    if (wasEmpty && selectedRow() < 0)
        selectRow(0);
}

// --- Selection ---------------------------------------------------------------

int CGopherDirView::rowCount() const { return m_model->rowCount(); }

int CGopherDirView::selectedRow() const
{
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void CGopherDirView::selectRow(int row)
{
    const QModelIndex index = m_model->index(row);
    if (!index.isValid())
        return;
    QItemSelectionModel *selection = m_list->selectionModel();
    if (selection->currentIndex() == index && selection->isSelected(index)) {
        selectionStep();
        return;
    }
    // The selection signal runs the selection step.
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

// The list's current row and its selected row are kept one and the same:
// a mouse press makes a row current before it selects it, and code may
// select without moving the current row, so each follows the other.
void CGopherDirView::onCurrentRowChanged(const QModelIndex &current)
{
    QItemSelectionModel *selection = m_list->selectionModel();
    if (current.isValid() && !selection->isSelected(current))
        selection->select(current, QItemSelectionModel::ClearAndSelect);
}

void CGopherDirView::onSelectionChanged(const QItemSelection &deselected)
{
    QItemSelectionModel *selection = m_list->selectionModel();
    if (!selection->hasSelection()) {
        // A cleared list has no row to follow.
        if (rowCount() == 0)
            return;
        // One line is always current while there are lines (a Ctrl+click or
        // code may deselect the last one): the current row, else the one
        // just left, is selected again.
        QModelIndex keep = selection->currentIndex();
        if (!keep.isValid() && !deselected.indexes().isEmpty())
            keep = deselected.indexes().first();
        selection->select(keep.isValid() ? keep : m_model->index(0), QItemSelectionModel::ClearAndSelect);
        return;
    }
    const QModelIndex selected = m_model->index(selectedRow());
    if (selection->currentIndex() != selected)
        selection->setCurrentIndex(selected, QItemSelectionModel::NoUpdate);
    selectionStep();
}

void CGopherDirView::selectionStep()
{
    const int row = selectedRow();
    if (row < 0) {
        status(tr("Directory has invalid selection"));
        return;
    }
    const qsizetype index = m_model->itemIndex(row);
    if (index < 0) {
        status(tr("Couldn't retrieve bookmark associated with dir item"));
        return;
    }
    m_currentItem = index;
    if (!m_selectingForDocument)
        m_doc->setCurrentIndex(index);
    // The document's current line is this row's item now, whoever moved it.
    m_services.showItemInformation(m_doc->GetItem(), false);
}

CBookmark CGopherDirView::currentItem() const
{
    DirItem item = m_doc->itemAt(m_currentItem);
    return item ? *std::move(item) : m_doc->GetItem();
}

// --- Opening -----------------------------------------------------------------

void CGopherDirView::onDoubleClick()
{
    if (!m_doc)
        return;
    const int row = selectedRow();
    if (row < 0) {
        status(tr("Double click has invalid selection"));
        return;
    }
    DirItem item = m_model->item(row);
    if (!item) {
        status(tr("Couldn't retrieve bookmark"));
        return;
    }
    m_currentItem = m_model->itemIndex(row);
    m_doc->setCurrentIndex(m_currentItem);
    open(*std::move(item));
}

void CGopherDirView::openCurrentLine()
{
    if (m_doc)
        open(currentItem());
}

void CGopherDirView::open(CBookmark request)
{
    // Open-item adds the Gopher+ request suffix to the item it is given; it
    // gets a copy, so the listed item keeps its plain selector and a second
    // opening sends the same request as the first.
    request.setParentUrl(m_doc->url());
    // Without the Gopher+ suffix an earlier opening added, so every opening
    // starts from the same request.
    request.setSelector(request.bareSelector());
    m_services.openItem(request, OpenKind::Plain);
}

// --- Keys --------------------------------------------------------------------

bool CGopherDirView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // A press under the last row would leave no line selected: it
        // selects the last row instead, and goes no further.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (rowCount() > 0 && !m_list->indexAt(mouse->position().toPoint()).isValid()) {
            selectRow(rowCount() - 1);
            return true;
        }
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (handleKey(key->key()))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool CGopherDirView::handleKey(int key)
{
    const int rows = rowCount();
    const int selected = selectedRow();
    if (rows == 0 || selected < 0)
        return false;
    int target = selected;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openCurrentLine();
        return true;
    case Qt::Key_PageUp: target = qMax(0, selected - rowsPerPage()); break;
    case Qt::Key_PageDown: target = qMin(rows - 1, selected + rowsPerPage()); break;
    case Qt::Key_End: target = rows - 1; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_Up: target = selected > 0 ? selected - 1 : selected; break;
    case Qt::Key_Down: target = selected < rows - 1 ? selected + 1 : selected; break;
    default: return false;
    }
    selectRow(target);
    m_list->scrollTo(m_model->index(target), QAbstractItemView::EnsureVisible);
    return true;
}

int CGopherDirView::rowHeight() const { return m_delegate->rowHeight(); }

int CGopherDirView::rowsPerPage() const { return height() / rowHeight(); }

// --- Font --------------------------------------------------------------------

bool CGopherDirView::event(QEvent *event)
{
    if (event->type() == FontChanged::EventType) {
        applyFont();
        const int row = selectedRow();
        if (rowCount() > 0)
            selectRow(row >= 0 ? row : 0);
        return true;
    }
    return QWidget::event(event);
}

void CGopherDirView::applyFont()
{
    const QFont font = m_fonts.font(FontKind::Directory);
    m_delegate->setFont(font);
    m_list->setFont(font);
    // Uniform rows are measured once per layout: lay out again now, so the
    // new height holds before anything else asks.
    m_list->doItemsLayout();
    m_list->viewport()->update();
}

// --- Printing ----------------------------------------------------------------

QString CGopherDirView::GetPrintTitle() const { return m_doc ? m_doc->shownText(m_doc->item().title()) : QString(); }

int CGopherDirView::GetPrintLineCount() const { return m_doc ? int(m_doc->itemCount()) : 0; }

QString CGopherDirView::GetPrintLine(int line) const
{
    if (!m_doc || line < 0 || line >= m_doc->itemCount())
        return {};
    return m_doc->shownText(m_doc->titleAt(line));
}

QFont CGopherDirView::GetPrintFont() const { return m_fonts.font(FontKind::Directory); }

bool CGopherDirView::IsPrintContentComplete() const { return !m_doc || m_doc->isMenuComplete(); }

// --- Commands ----------------------------------------------------------------

bool CGopherDirView::onCommand(int id)
{
    if (id == Cmd::FetchItem) {
        if (selectedRow() >= 0)
            openCurrentLine();
        return true;
    }
    return CPrintManager::onCommand(id);
}

bool CGopherDirView::onUpdateCommand(int id, CommandState &state)
{
    switch (id) {
    case Cmd::FetchItem:
        state.enabled = rowCount() > 0 && selectedRow() >= 0;
        return true;
    case Cmd::FilePrint:
        // Whether there is anything to print is the document's to say.
        if (m_doc && m_doc->onUpdateCommand(id, state))
            return true;
        break;
    default:
        break;
    }
    return CPrintManager::onUpdateCommand(id, state);
}

void CGopherDirView::status(const QString &text) { m_services.statusText(m_doc, text); }
