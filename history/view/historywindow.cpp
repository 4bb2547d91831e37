#include "history/view/historywindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/commandids.h"
#include "core/services.h"
#include "history/model/historystore.h"
#include "history/view/historylistmodel.h"
#include "platform/clipboard.h"
#include "settings/view/fontslots.h"

CHistoryWindow::CHistoryWindow(Services &services, CHistoryStore &store, FontSlots &fonts, SharedPrinter *printer,
                               Opener open, QWidget *parent)
    : QWidget(parent, Qt::Window), CPrintManager(services), m_store(store), m_fonts(fonts), m_open(std::move(open)),
      m_model(new CHistoryListModel(store, this)), m_filter(new QLineEdit(this)), m_list(new QTreeView(this)),
      m_count(new QLabel(this))
{
    setObjectName(QStringLiteral("historyWindow"));
    setWindowTitle(tr("History"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (printer)
        setPrinter(printer);
    setPrinterFontSource([fonts = &m_fonts] { return fonts->printerFont(); });

    m_filter->setObjectName(QStringLiteral("filter"));
    m_filter->setPlaceholderText(tr("Type to filter by title or URL"));
    m_filter->setClearButtonEnabled(true);
    m_list->setObjectName(QStringLiteral("entries"));
    m_list->setAccessibleName(tr("History entries"));
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(CHistoryListModel::Title, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(CHistoryListModel::Url, QHeaderView::Stretch);
    m_count->setObjectName(QStringLiteral("count"));

    auto button = [this](const QString &text, const char *name, void (CHistoryWindow::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button(tr("&Open"), "open", &CHistoryWindow::openMarked));
    buttons->addWidget(button(tr("&Delete"), "delete", &CHistoryWindow::deleteMarked));
    buttons->addWidget(button(tr("C&lear All..."), "clearAll", &CHistoryWindow::clearAll));
    buttons->addWidget(button(tr("&Copy"), "copy", &CHistoryWindow::copyMarked));
    buttons->addWidget(button(tr("&Print..."), "print", &CHistoryWindow::OnFilePrint));
    buttons->addStretch();
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("close"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(tr("&Filter:"), this);
    label->setBuddy(m_filter);
    top->addWidget(label);
    top->addWidget(m_filter, 1);
    top->addWidget(m_count);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    // The window's own keys, whichever of its controls has the focus.
    const auto key = [this](const QKeySequence &keys, void (CHistoryWindow::*slot)()) {
        auto *action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    key(QKeySequence::Copy, &CHistoryWindow::copyMarked);
    key(QKeySequence::Print, &CHistoryWindow::OnFilePrint);
    auto *escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);

    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_model->setFilter(text);
        if (m_model->rowCount() > 0)
            m_list->setCurrentIndex(m_model->index(0, 0));
    });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &CHistoryWindow::updateCount);
    connect(m_list, &QTreeView::activated, this, [this] { openMarked(); });
    m_list->installEventFilter(this);
    m_filter->installEventFilter(this);

    applyFont();
    m_fonts.registerView(FontKind::Directory, this);
    updateCount();
    if (m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(0, 0));
    resize(720, 420);
}

CHistoryWindow::~CHistoryWindow()
{
    m_fonts.unregisterView(FontKind::Directory, this);
}

CHistoryWindow *CHistoryWindow::show(Services &services, CHistoryStore &store, FontSlots &fonts, SharedPrinter *printer,
                                     Opener open, QWidget *mainWindow)
{
    CHistoryWindow *window = mainWindow ? mainWindow->findChild<CHistoryWindow *>() : nullptr;
    if (!window) {
        window = new CHistoryWindow(services, store, fonts, printer, std::move(open), mainWindow);
        window->QWidget::show();
    }
    window->raise();
    window->activateWindow();
    window->m_filter->setFocus();
    return window;
}

void CHistoryWindow::applyFont()
{
    m_list->setFont(m_fonts.font(FontKind::Directory));
}

bool CHistoryWindow::event(QEvent *event)
{
    if (event->type() == FontChanged::EventType) {
        applyFont();
        return true;
    }
    return QWidget::event(event);
}

void CHistoryWindow::updateCount()
{
    const int shown = m_model->rowCount();
    const int all = m_store.size();
    m_count->setText(shown == all ? tr("%1 entries").arg(all)
                                  : tr("%1 of %2 entries").arg(shown).arg(all));
}

bool CHistoryWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        openMarked();
        return true;
    }
    if (watched == m_list && key->matches(QKeySequence::Copy)) {
        // The list would copy the text of one cell; the entries go as URLs.
        copyMarked();
        return true;
    }
    if (watched == m_list && key->key() == Qt::Key_Delete) {
        deleteMarked();
        return true;
    }
    if (watched == m_filter && plain && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up
                                         || key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp)) {
        // The arrows move in the list while the filter keeps the focus.
        m_list->setFocus();
        QCoreApplication::sendEvent(m_list, event);
        return true;
    }
    if (watched == m_list && plain && !key->text().isEmpty() && key->text().at(0).isPrint()) {
        // Typing in the list types into the filter.
        m_filter->setFocus();
        m_filter->insert(key->text());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QList<int> CHistoryWindow::markedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
        rows.append(index.row());
    if (rows.isEmpty() && m_list->currentIndex().isValid())
        rows.append(m_list->currentIndex().row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CHistoryWindow::openMarked()
{
    QList<QPair<QByteArray, QByteArray>> chosen;
    for (int row : markedRows())
        if (const HistoryEntry *entry = m_model->entryAt(row))
            chosen.append({entry->url, entry->title});
    // Opening records the entry again, which reorders the rows: the URLs
    // are taken first.
    for (const auto &[url, title] : chosen)
        if (m_open)
            m_open(url, title);
}

void CHistoryWindow::deleteMarked()
{
    QList<QByteArray> urls;
    const QList<int> rows = markedRows();
    for (int row : rows)
        if (const HistoryEntry *entry = m_model->entryAt(row))
            urls.append(entry->url);
    if (urls.isEmpty())
        return;
    m_store.remove(urls);
    // The mark stays where the first removed entry was.
    const int next = std::min(rows.first(), m_model->rowCount() - 1);
    if (next >= 0)
        m_list->setCurrentIndex(m_model->index(next, 0));
}

void CHistoryWindow::clearAll()
{
    if (m_store.size() == 0)
        return;
    if (m_services.messageBox(tr("Clear the whole history (%1 entries)?").arg(m_store.size()),
                              MsgIcon::Question, MsgButtons::YesNo, 0)
        != MsgAnswer::Yes)
        return;
    m_store.clear();
}

void CHistoryWindow::copyMarked()
{
    QByteArray text;
    int lines = 0;
    for (int row : markedRows()) {
        if (const HistoryEntry *entry = m_model->entryAt(row)) {
            text += entry->url + "\r\n";
            ++lines;
        }
    }
    if (lines == 0)
        return;
    ClipboardText &clipboard = m_services.clipboard();
    if (!clipboard.open()) {
        m_services.messageBox(tr("Couldn't open the clipboard ...\nanother application must have it"),
                              MsgIcon::Exclamation, MsgButtons::Ok, HelpCtx::Clipboard);
        return;
    }
    const bool stored = clipboard.empty() && clipboard.setText(text);
    clipboard.close();
    if (!stored)
        m_services.messageBox(tr("Couldn't store text in the clipboard ..."), MsgIcon::Exclamation,
                              MsgButtons::Ok, HelpCtx::Clipboard);
}

QString CHistoryWindow::GetPrintTitle() const { return tr("History"); }

int CHistoryWindow::GetPrintLineCount() const { return m_model->rowCount(); }

QString CHistoryWindow::GetPrintLine(int line) const
{
    const HistoryEntry *entry = m_model->entryAt(line);
    if (!entry)
        return {};
    return CHistoryListModel::shownTime(entry->time) + QLatin1Char('\t') + m_model->data(m_model->index(line, 0)).toString()
        + QLatin1Char('\t') + CHistoryListModel::shownUrl(entry->url);
}

QFont CHistoryWindow::GetPrintFont() const { return m_list->font(); }
