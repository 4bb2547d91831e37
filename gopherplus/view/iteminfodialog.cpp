#include "gopherplus/view/iteminfodialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QStyle>
#include <QVBoxLayout>

#include "core/attributes.h"
#include "core/bookmark.h"
#include "core/itemurl.h"
#include "core/services.h"
#include "core/text.h"
#include "platform/clipboard.h"
#include "resources/stringtable.h"
#include "toolkit/iconfiles.h"

namespace {
constexpr int kDialogId = 105;
// Between the buttons, as the form spaces them.
constexpr int kButtonGap = 6;

bool putOnClipboard(ClipboardText &clipboard, const QByteArray &text)
{
    if (!clipboard.open())
        return false;
    const bool done = clipboard.empty() && clipboard.setText(text);
    return clipboard.close() && done;
}
} // namespace

CItemInfoDialog::CItemInfoDialog(Services &services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint),
      m_services(services), m_view(new QPlainTextEdit(this)), m_copy(new QPushButton(tr("&Copy"), this)),
      m_close(new QPushButton(tr("C&lose"), this)), m_help(new QPushButton(tr("&Help"), this))
{
    setWindowTitle(tr("Info on Gopher Item"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(true);
    const QPixmap icon = IconFiles::load(QStringLiteral("toolbar/info"));
    if (icon.isNull())
        m_services.messageBox(tr("Failed to load bookmark info icon"), MsgIcon::None, MsgButtons::Ok, 0);
    else
        setWindowIcon(IconFiles::icon(QStringLiteral("toolbar/info")));

    m_view->setObjectName(QStringLiteral("information"));
    m_view->setAccessibleName(tr("Item information"));
    m_view->setReadOnly(true);
    m_view->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Selectable and copyable with the keyboard too, as a read-only edit is.
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_copy->setObjectName(QStringLiteral("copyButton"));
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_help->setObjectName(QStringLiteral("helpButton"));
    for (QPushButton *b : {m_copy, m_close, m_help}) {
        b->setAutoDefault(false);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // The text fills the window a border's width in from every edge; the
    // buttons keep their size and sit centred along the bottom.
    const int border = m_border = qMax(1, style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(kButtonGap);
    buttons->addStretch(1);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_close);
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(border, border, border, border);
    layout->setSpacing(border);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);

    const int helpContext = helpContextForDialog(kDialogId);
    setProperty("helpContext", helpContext);
    connect(m_copy, &QPushButton::clicked, this, &CItemInfoDialog::copy);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_help, &QPushButton::clicked, this, [this, helpContext] { m_services.showHelp(helpContext); });
}

QByteArray CItemInfoDialog::informationText(const CBookmark &item)
{
    const QByteArray connection =
        item.connection().isEmpty() ? QByteArray() : "Connection=" + item.connection() + "\r\n";
    return itemTextBlock(item) + connection + item.gopherPlusText();
}

void CItemInfoDialog::showItem(const CBookmark &item)
{
    m_text = informationText(item);
    QStringList lines = displayText(m_text).split(QStringLiteral("\r\n"));
    for (QString &line : lines)
        line = shownAttributeLine(line);
    m_view->setPlainText(lines.join(QLatin1Char('\n')));
    // Fitted to the first item only: later ones do not move the window
    // under the user, who may have sized it since.
    if (!m_fitted) {
        m_fitted = true;
        resize(sizeForText());
    }
}

QSize CItemInfoDialog::sizeForText() const
{
    // Never smaller than a short text block needs, so that a longer one that
    // follows still reads without scrolling sideways.
    constexpr int kMinColumns = 48;
    constexpr int kMinLines = 8;
    const QFontMetrics metrics(m_view->font());
    int widest = metrics.averageCharWidth() * kMinColumns;
    const QStringList lines = m_view->toPlainText().split(QLatin1Char('\n'));
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // One line spare: the edit lays lines out a little taller than the
    // font's spacing.
    const int rows = qMax(int(lines.size()), kMinLines) + 1;
    // The edit's frame and margins, and a scroll bar it may still need.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
    const int inset = 2 * m_view->frameWidth() + 2 * int(m_view->document()->documentMargin());
    const QSize text(widest + inset + scrollBar + metrics.averageCharWidth(),
                     rows * metrics.lineSpacing() + inset + scrollBar);

    int buttonsWidth = 2 * kButtonGap;
    int buttonsHeight = 0;
    for (const QPushButton *b : {m_copy, m_close, m_help}) {
        buttonsWidth += b->sizeHint().width();
        buttonsHeight = qMax(buttonsHeight, b->sizeHint().height());
    }
    QSize size(qMax(text.width(), buttonsWidth) + 2 * m_border, text.height() + m_border + buttonsHeight + 2 * m_border);
    if (const QScreen *shownOn = screen())
        size = size.boundedTo(shownOn->availableGeometry().size() * 2 / 3);
    return size.expandedTo(minimumSizeHint());
}

void CItemInfoDialog::copy()
{
    QTextCursor cursor = m_view->textCursor();
    QByteArray text;
    if (!cursor.hasSelection()) {
        if (cursor.position() != 0)
            return;
        text = m_text;
    } else {
        QString selected = cursor.selectedText();
        selected.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
        text = protocolBytes(selected);
    }
    putOnClipboard(m_services.clipboard(), text);
}
