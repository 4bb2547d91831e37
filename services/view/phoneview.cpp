#include "services/view/phoneview.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <algorithm>

#include "core/commandids.h"
#include "core/services.h"
#include "core/text.h"
#include "services/model/phonetext.h"
#include "services/view/phonelist.h"
#include "settings/view/fontslots.h"

namespace {
Services &servicesOf(const PhoneViewContext &context)
{
    Q_ASSERT(context.services && context.fonts);
    return *context.services;
}

// Translated where they are used: the translators are installed after
// static initialisation.
const char kSearchFor[] = QT_TRANSLATE_NOOP("CPhoneView", "Search for:");
const char kFields[] = QT_TRANSLATE_NOOP("CPhoneView", "Fields:");
const char kSearch[] = QT_TRANSLATE_NOOP("CPhoneView", "  Search  ");
} // namespace

CPhoneView::CPhoneView(CPhoneText *doc, const PhoneViewContext &context, QWidget *parent)
    : QWidget(parent), CPrintManager(servicesOf(context)), m_doc(doc), m_fonts(*context.fonts),
      m_searchLabel(new QLabel(tr(kSearchFor), this)), m_edit(new QLineEdit(this)), m_fieldsLabel(new QLabel(tr(kFields), this)),
      m_fields(new QComboBox(this)), m_button(new QPushButton(tr(kSearch), this)), m_list(new QListView(this))
{
    if (context.printer)
        setPrinter(context.printer);
    setPrinterFontSource([fonts = &m_fonts] { return fonts->printerFont(); });

    m_edit->setObjectName(QStringLiteral("query"));
    m_fields->setObjectName(QStringLiteral("fields"));
    m_button->setObjectName(QStringLiteral("search"));
    m_list->setObjectName(QStringLiteral("responses"));
    m_searchLabel->setBuddy(m_edit);
    m_fieldsLabel->setBuddy(m_fields);
    m_list->setAccessibleName(tr("Responses"));
    m_fieldsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_fields->setEditable(false);
    m_fields->setMaxVisibleItems(10);
    m_button->setEnabled(false);

    m_model = new CPhoneListModel(doc, this);
    m_delegate = new CPhoneListDelegate(*m_model, palette(), this);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setItemDelegate(m_delegate);
    m_list->setModel(m_model);

    for (QWidget *w : {static_cast<QWidget *>(m_edit), static_cast<QWidget *>(m_fields),
                       static_cast<QWidget *>(m_button), static_cast<QWidget *>(m_list)})
        w->installEventFilter(this);
    m_fields->view()->installEventFilter(this);
    setFocusProxy(m_edit);

    connect(m_button, &QPushButton::clicked, this, [this] { search(); });
    connect(m_fields, &QComboBox::activated, this, [this](int index) { fieldChosen(index); });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionChanged(); });
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        selectionChanged();
        if (index.isValid())
            selectEntry(index.row());
    });

    applyFont();
    m_fonts.registerView(FontKind::Phone, this);
    doc->addObserver(this);
}

CPhoneView::~CPhoneView()
{
    m_fonts.unregisterView(FontKind::Phone, this);
    if (m_doc)
        m_doc->removeObserver(this);
}

// --- Layout ------------------------------------------------------------------

PhoneMetrics CPhoneView::metrics() const
{
    const QFontMetrics font(this->font());
    PhoneMetrics m;
    m.maxCharWidth = font.maxWidth();
    m.averageCharWidth = font.averageCharWidth();
    m.height = font.height();
    m.labelHeight = font.boundingRect(tr(kSearchFor)).height();
    m.searchForWidth = font.horizontalAdvance(tr(kSearchFor));
    m.fieldsWidth = font.horizontalAdvance(tr(kFields));
    m.buttonTextWidth = font.horizontalAdvance(tr(kSearch));
    return m;
}

void CPhoneView::applyFont()
{
    const QFont font = m_fonts.font(FontKind::Phone);
    setFont(font);
    for (QWidget *w : {static_cast<QWidget *>(m_searchLabel), static_cast<QWidget *>(m_edit),
                       static_cast<QWidget *>(m_fieldsLabel), static_cast<QWidget *>(m_fields),
                       static_cast<QWidget *>(m_button), static_cast<QWidget *>(m_list)})
        w->setFont(font);
    m_delegate->setFont(font);
    for (int i = 0; i < m_shown; ++i)
        m_delegate->widenFor(m_model->lineText(i));
    m_list->doItemsLayout();
    placeControls();
    update();
}

void CPhoneView::placeControls()
{
    m_layout = PhoneLayout::compute(metrics(), size());
    setMinimumSize(m_layout.minimum);
    m_searchLabel->setGeometry(m_layout.searchLabel);
    m_edit->setGeometry(m_layout.edit);
    m_fieldsLabel->setGeometry(m_layout.fieldsLabel);
    m_fields->setGeometry(m_layout.fields);
    m_button->setGeometry(m_layout.button);
    m_list->setGeometry(m_layout.list);
}

void CPhoneView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

bool CPhoneView::event(QEvent *event)
{
    if (event->type() == FontChanged::EventType) {
        applyFont();
        return true;
    }
    return QWidget::event(event);
}

// --- Document updates --------------------------------------------------------

void CPhoneView::documentChanged(CDocument *, const DocumentNotice &notice)
{
    if (!m_doc)
        return;
    if (notice.isEverything() && !m_initialised) {
        m_initialised = true;
        m_edit->setText(m_doc->queryText());
        m_shown = 0;
        m_button->setEnabled(false);
        placeControls();
    }
    if (const auto *found = notice.as<PhoneMatchFound>()) {
        const QModelIndex index = m_model->index(found->line);
        if (!index.isValid())
            return;
        m_changingList = true;
        m_list->selectionModel()->select(index, QItemSelectionModel::Select);
        m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        m_changingList = false;
        m_list->scrollTo(index);
        return;
    }
    if (notice.is<EncodingChanged>()) {
        m_list->viewport()->update();
        return;
    }
    if (notice.is<PhoneListFull>()) {
        m_services.messageBox(tr("The CSO responses list is out of space"), MsgIcon::None, MsgButtons::Ok,
                              0);
        return;
    }
    if (notice.is<PhoneCopyRequested>()) {
        m_doc->copyLines(selectedLines());
    } else if (notice.is<PhoneCleared>()) {
        m_changingList = true;
        m_model->clear();
        m_changingList = false;
        m_fields->clear();
        m_chosenField.clear();
        m_delegate->resetWidth();
        m_shown = 0;
    }
    showNewLines();
}

void CPhoneView::showNewLines()
{
    const int count = m_doc->responseCount();
    if (count == 0) {
        m_changingList = true;
        m_model->clear();
        m_changingList = false;
        m_delegate->resetWidth();
        m_shown = 0;
        return;
    }
    if (m_doc->isFieldsPhase()) {
        for (int i = m_shown; i < count; ++i)
            m_fields->addItem(displayText(m_doc->response(i)));
        // The box shows a field only once the user has picked one, since
        // only then does a bare query search it.
        if (m_chosenField.isEmpty())
            m_fields->setCurrentIndex(-1);
    } else {
        bool wider = false;
        for (int i = m_shown; i < count; ++i)
            wider = m_delegate->widenFor(m_doc->shownText(m_doc->response(i))) || wider;
        m_changingList = true;
        m_model->showRows(m_model->rowCount() + count - m_shown);
        m_changingList = false;
        if (wider)
            m_list->doItemsLayout();
    }
    m_shown = count;
    if (m_doc->isFieldsPhase() || m_doc->isComplete())
        m_button->setEnabled(true);
}

void CPhoneView::documentClosing(CDocument *)
{
    m_changingList = true;
    m_model->detach();
    m_changingList = false;
    m_doc = nullptr;
}

// --- User actions --------------------------------------------------------------

void CPhoneView::search()
{
    if (!m_doc)
        return;
    QString query = m_edit->text();
    if (query.isEmpty())
        return;
    // A bare value searches the field the user picked last.
    if (!m_chosenField.isEmpty() && !query.contains(u'='))
        query = m_chosenField + u'=' + query;
    m_doc->Query(query);
    m_button->setEnabled(false);
}

void CPhoneView::fieldChosen(int index)
{
    const QString field = m_fields->itemText(index);
    m_chosenField = field;
    const QString query = m_edit->text();
    m_edit->setText(query.isEmpty() ? field + u'=' : query + u' ' + field + u'=');
}

QList<int> CPhoneView::selectedLines() const
{
    QList<int> lines;
    for (const QModelIndex &index : m_list->selectionModel()->selectedIndexes())
        lines.append(index.row());
    std::sort(lines.begin(), lines.end());
    return lines;
}

void CPhoneView::selectionChanged()
{
    if (m_changingList || !m_doc)
        return;
    const QList<int> lines = selectedLines();
    if (lines.isEmpty()) {
        status(tr("Phone list has invalid selection"));
        return;
    }
    m_doc->setFindPosition(lines.first());
}

void CPhoneView::selectEntry(int line)
{
    if (!m_doc || line < 0 || line >= m_shown)
        return;
    int first = line;
    while (first > 0 && !CPhoneText::isSeparator(m_doc->response(first)))
        --first;
    int last = line + 1;
    while (last < m_shown - 1 && !CPhoneText::isSeparator(m_doc->response(last)))
        ++last;
    last = qMin(last, m_shown - 1);
    m_changingList = true;
    m_list->selectionModel()->select(QItemSelection(m_model->index(first), m_model->index(last)),
                                     QItemSelectionModel::Select);
    m_changingList = false;
}

bool CPhoneView::eventFilter(QObject *watched, QEvent *event)
{
    // Esc in the open drop-down shuts the drop-down; it must not reach the
    // main window as its Close, which would take the whole window with it.
    if (event->type() == QEvent::ShortcutOverride && (watched == m_fields || watched == m_fields->view())
        && m_fields->view()->isVisible() && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched != m_fields->view()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The Search button is the window's default: Enter anywhere in it searches.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(watched == m_fields && m_fields->view()->isVisible())) {
            search();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Printing ----------------------------------------------------------------

QString CPhoneView::GetPrintTitle() const { return m_doc ? m_doc->shownText(m_doc->item().title()) : QString(); }

int CPhoneView::GetPrintLineCount() const
{
    if (!m_doc)
        return 0;
    m_printLines = selectedLines();
    return m_printLines.isEmpty() ? m_doc->responseCount() : int(m_printLines.size());
}

QString CPhoneView::GetPrintLine(int line) const
{
    if (!m_doc)
        return {};
    return m_doc->shownText(m_doc->response(m_printLines.isEmpty() ? line : m_printLines.value(line, -1)));
}

QFont CPhoneView::GetPrintFont() const { return m_fonts.font(FontKind::Phone); }

bool CPhoneView::IsPrintContentComplete() const { return !m_doc || m_doc->isComplete(); }

// --- Commands ----------------------------------------------------------------

bool CPhoneView::onCommand(int id)
{
    if (id == Cmd::FetchItem) {
        search();
        return true;
    }
    return CPrintManager::onCommand(id);
}

bool CPhoneView::onUpdateCommand(int id, CommandState &state)
{
    switch (id) {
    case Cmd::FetchItem:
        state.enabled = m_doc && !m_doc->isBusy();
        return true;
    case Cmd::FilePrint:
        if (m_doc && m_doc->onUpdateCommand(id, state))
            return true;
        break;
    default:
        break;
    }
    return CPrintManager::onUpdateCommand(id, state);
}

void CPhoneView::status(const QString &text) { m_services.statusText(m_doc, text); }
