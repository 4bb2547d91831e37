#include "bookmarks/view/quickfetchdialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>

#include "bookmarks/model/bookmarkstore.h"
#include "bookmarks/view/categorylists.h"
#include "core/services.h"
#include "resources/stringtable.h"

using namespace CategoryLists;

CQuickFetchDialog::CQuickFetchDialog(Services &services, CBookmarkStore &store, QWidget *parent)
    : QDialog(parent), m_services(services), m_store(store), m_categories(new QListWidget(this)),
      m_bookmarks(new QListWidget(this)), m_categoriesLabel(new QLabel(tr("Categories:"), this)),
      m_bookmarksLabel(new QLabel(tr("Bookmarks:"), this)),
      m_ok(new QPushButton(tr("OK"), this)), m_cancel(new QPushButton(tr("Cancel"), this)),
      m_help(new QPushButton(tr("Help"), this))
{
    setWindowTitle(tr("Fetch a Stored Bookmark"));
    setProperty("helpContext", helpContextForDialog(DialogId));
    m_categories->setObjectName(QStringLiteral("categoryList"));
    m_bookmarks->setObjectName(QStringLiteral("bookmarkList"));
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_help->setObjectName(QStringLiteral("helpButton"));
    m_categoriesLabel->setBuddy(m_categories);
    m_bookmarksLabel->setBuddy(m_bookmarks);
    m_ok->setDefault(true);
    m_cancel->setAutoDefault(false);
    m_help->setAutoDefault(false);

    // The controls are placed by hand, as the resize rules move them.
    const QFontMetrics fm = fontMetrics();
    const int m = fm.height() / 2 + 4;
    const int labelHeight = fm.height() + 2;
    const int listTop = m + labelHeight + 2;
    const int categoriesWidth = fm.averageCharWidth() * 22;
    const int listHeight = fm.height() * 12;
    const int bw = qMax(fm.horizontalAdvance(tr("Cancel")) + 24, fm.averageCharWidth() * 12);
    const int bh = fm.height() + 12;
    m_categoriesLabel->setGeometry(m, m, categoriesWidth, labelHeight);
    m_bookmarksLabel->setGeometry(2 * m + categoriesWidth, m, fm.averageCharWidth() * 20, labelHeight);
    m_layout.margin = m_bookmarksLabel->y();
    m_layout.categories = QRect(m, listTop, categoriesWidth, listHeight);
    m_layout.bookmarks = QRect(2 * m + categoriesWidth, listTop, fm.averageCharWidth() * 36, listHeight);
    m_layout.ok = m_layout.cancel = m_layout.help = QRect(0, 0, bw, bh);
    const QSize initial(m_layout.bookmarks.right() + 1 + m, listTop + listHeight + 2 * m + bh);
    m_layout = m_layout.arranged(initial);
    setMinimumSize(m_layout.minimumClient());
    resize(initial);
    place();

    connect(m_categories, &QListWidget::itemSelectionChanged, this, &CQuickFetchDialog::listCategory);
    connect(m_categories, &QListWidget::itemDoubleClicked, this, &CQuickFetchDialog::listCategory);
    connect(m_bookmarks, &QListWidget::itemDoubleClicked, this, &CQuickFetchDialog::accept);
    connect(m_ok, &QPushButton::clicked, this, &CQuickFetchDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { m_services.showHelp(helpContextForDialog(DialogId)); });

    fill(m_categories, m_store.categoryNames());
    const QByteArray preferred = m_store.defaultCategory();
    if (!preferred.isEmpty()) {
        if (QListWidgetItem *item = findName(m_categories, preferred))
            m_categories->setCurrentItem(item);
    }
}

void CQuickFetchDialog::run(Services &services, CBookmarkStore &store, QWidget *parent)
{
    CQuickFetchDialog dialog(services, store, parent);
    dialog.exec();
}

void CQuickFetchDialog::listCategory()
{
    const QList<QListWidgetItem *> selected = m_categories->selectedItems();
    if (selected.isEmpty())
        return;
    m_category = nameOf(selected.first());
    fill(m_bookmarks, m_store.loadTitles(m_category));
    if (m_bookmarks->count() > 0)
        m_bookmarks->setCurrentRow(0);
}

void CQuickFetchDialog::accept()
{
    const QList<QListWidgetItem *> selected = m_bookmarks->selectedItems();
    if (!selected.isEmpty()) {
        if (std::optional<CBookmark> item = m_store.loadOne(m_category, linkedIndex(selected.first())))
            m_services.openItem(*item, OpenKind::Plain);
    }
    QDialog::accept();
}

void CQuickFetchDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    m_layout = m_layout.arranged(event->size());
    place();
}

void CQuickFetchDialog::place()
{
    m_categories->setGeometry(m_layout.categories);
    m_bookmarks->setGeometry(m_layout.bookmarks);
    m_ok->setGeometry(m_layout.ok);
    m_cancel->setGeometry(m_layout.cancel);
    m_help->setGeometry(m_layout.help);
}
