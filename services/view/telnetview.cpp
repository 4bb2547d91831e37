#include "services/view/telnetview.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text.h"
#include "services/model/telnettext.h"
#include "toolkit/formwindow.h"

CTelnetView::CTelnetView(CTelnetText *doc, QWidget *parent)
    : QWidget(parent), m_doc(doc), m_host(new QLabel(QStringLiteral("Static"), this)),
      m_hint(new QLabel(QStringLiteral("Static"), this)), m_start(new QPushButton(tr("&Start"), this))
{
    m_host->setObjectName(QStringLiteral("host"));
    m_hint->setObjectName(QStringLiteral("hint"));
    m_start->setObjectName(QStringLiteral("start"));
    m_host->setAlignment(Qt::AlignCenter);
    m_hint->setAlignment(Qt::AlignCenter);
    m_start->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_host);
    layout->addWidget(m_hint);
    layout->addWidget(m_start, 0, Qt::AlignHCenter);
    setFocusProxy(m_start);

    connect(m_start, &QPushButton::clicked, this, [this] { start(); });
    doc->addObserver(this);
}

CTelnetView::~CTelnetView()
{
    if (m_doc)
        m_doc->removeObserver(this);
}

void CTelnetView::documentChanged(CDocument *, const DocumentNotice &)
{
    if (!m_doc)
        return;
    const CBookmark &item = m_doc->item();
    m_hint->setText(loginHint(item));
    m_host->setText(tr("Using host %1 port %2").arg(displayText(item.host())).arg(item.port()));
    if (!m_sized) {
        m_sized = true;
        FormWindow::fitToForm(this);
    }
}

void CTelnetView::documentClosing(CDocument *) { m_doc = nullptr; }

void CTelnetView::start()
{
    if (m_doc)
        m_doc->Start();
}

void CTelnetView::keyPressEvent(QKeyEvent *event)
{
    // Start is the form's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        start();
        return;
    }
    QWidget::keyPressEvent(event);
}
