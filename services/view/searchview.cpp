#include "services/view/searchview.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "services/model/searchtext.h"
#include "toolkit/formwindow.h"

CSearchView::CSearchView(CSearchText *doc, QWidget *parent)
    : QWidget(parent), m_doc(doc), m_edit(new QLineEdit(this)), m_button(new QPushButton(tr("&Search"), this))
{
    m_edit->setObjectName(QStringLiteral("words"));
    m_button->setObjectName(QStringLiteral("search"));
    m_edit->setAccessibleName(tr("Search words"));
    m_button->setDefault(true);
    m_button->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Search for documents containing one or more of the following:"), this));
    auto *row = new QHBoxLayout;
    row->addWidget(m_edit, 1);
    row->addWidget(m_button);
    layout->addLayout(row);
    m_edit->setMinimumWidth(m_edit->fontMetrics().averageCharWidth() * 40);

    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_button->setEnabled(!text.isEmpty()); });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { search(); });
    connect(m_button, &QPushButton::clicked, this, [this] { search(); });
    doc->addObserver(this);
}

CSearchView::~CSearchView()
{
    if (m_doc)
        m_doc->removeObserver(this);
}

void CSearchView::documentChanged(CDocument *, const DocumentNotice &)
{
    if (!m_doc)
        return;
    m_edit->setText(m_doc->searchText());
    // The last words are offered: Enter searches for them again. A button
    // without words cannot take the focus, so the words' edit does.
    setFocusProxy(m_button->isEnabled() ? static_cast<QWidget *>(m_button) : m_edit);
    setFocus(Qt::OtherFocusReason);
    if (!m_sized) {
        m_sized = true;
        FormWindow::fitToForm(this);
    }
}

void CSearchView::documentClosing(CDocument *) { m_doc = nullptr; }

void CSearchView::search()
{
    const QString words = m_edit->text();
    if (!m_doc || words.isEmpty())
        return;
    m_doc->setSearchText(words);
    m_doc->Submit();
}
