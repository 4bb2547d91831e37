#include "toolkit/messageboxes.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "resources/stringtable.h"
#include "toolkit/helpviewer.h"

namespace {

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Stop: return QMessageBox::Critical;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonAnswer {
    QMessageBox::StandardButton button;
    int answer;
};

QList<ButtonAnswer> buttonSet(MsgButtons buttons)
{
    using B = QMessageBox;
    switch (buttons) {
    case MsgButtons::Ok: return {{B::Ok, MsgAnswer::Ok}};
    case MsgButtons::OkCancel: return {{B::Ok, MsgAnswer::Ok}, {B::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::YesNo: return {{B::Yes, MsgAnswer::Yes}, {B::No, MsgAnswer::No}};
    case MsgButtons::YesNoCancel:
        return {{B::Yes, MsgAnswer::Yes}, {B::No, MsgAnswer::No}, {B::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::RetryCancel: return {{B::Retry, MsgAnswer::Retry}, {B::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{B::Abort, MsgAnswer::Abort}, {B::Retry, MsgAnswer::Retry}, {B::Ignore, MsgAnswer::Ignore}};
    }
    return {{B::Ok, MsgAnswer::Ok}};
}

// Escape answers as the box's Cancel would; a box without one answers with
// its only button, and Yes/No or Abort/Retry/Ignore boxes ignore Escape.
int escapeAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel: return MsgAnswer::Cancel;
    default: return 0;
    }
}

// Room left for the title bar and frame the window manager adds.
constexpr int kFrameHeight = 48;
constexpr int kFrameWidth = 16;
// A scrolled text never gets shorter than this, however small the screen.
constexpr int kMinTextHeight = 120;

// A message box whose text, when it would make the box taller or wider
// than the screen, scrolls inside a box that fits it (a server's error text
// can be 32 KiB). The box's own label keeps the text, hidden, so text() still
// gives it.
class ScreenFittingMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // Before the box shows: a text plainly too long for the screen scrolls
    // from the start. Measuring it in the box's label first, only to find
    // that it does not fit, costs a tenth of a second for 32 KiB, a freeze
    // the user sees.
    void scrollIfPlainlyTooLong()
    {
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (!label || !screen())
            return;
        const QRect room = screen()->availableGeometry();
        const QFontMetrics metrics(label->font());
        const QString shown = text();
        // Wrapped at about the width a box takes, each line is at least one.
        constexpr int kColumns = 80;
        qsizetype rows = 0;
        for (qsizetype from = 0; from <= shown.size() && rows * metrics.lineSpacing() <= room.height();) {
            qsizetype to = shown.indexOf(QLatin1Char('\n'), from);
            if (to < 0)
                to = shown.size();
            rows += 1 + (to - from) / kColumns;
            from = to + 1;
        }
        if (rows * metrics.lineSpacing() <= room.height())
            return;   // it may fit: the box measures it
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const int width = qMin(room.width() - kFrameWidth - 2 * metrics.height() - ItemRoom,
                               metrics.averageCharWidth() * kColumns + bar);
        // Room for the buttons and margins below it; fitToScreen trims more if needed.
        const int height = qMax(kMinTextHeight, room.height() - kFrameHeight - 6 * metrics.height());
        scrollText(label, width, height);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);   // sizes the box to its whole text
        fitToScreen();
    }
    bool event(QEvent *event) override
    {
        // Once the text scrolls the size set below stands: the box's own
        // sizing would narrow it back by the scroll bar and rewrap the text.
        if (m_area && event->type() == QEvent::LayoutRequest)
            return QDialog::event(event);
        return QMessageBox::event(event);
    }

private:
    // Room the icon and the margins beside the text take.
    static constexpr int ItemRoom = 96;

    void scrollText(QLabel *label, int width, int height)
    {
        // A plain-text view wraps even a line without spaces, and scrolls.
        m_area = new QPlainTextEdit(this);
        m_area->setReadOnly(true);
        m_area->setFrameShape(QFrame::NoFrame);
        m_area->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Only a text too long for the box gets here; and every line wraps.
        m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QPalette palette = m_area->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        m_area->setPalette(palette);
        m_area->setPlainText(text());
        m_area->setFixedSize(width, height);
        delete layout()->replaceWidget(label, m_area);   // the label's old layout item is ours
        label->hide();
    }

    void fitToScreen()
    {
        const QRect room = screen()->availableGeometry();
        const int maxHeight = room.height() - kFrameHeight;
        const int maxWidth = room.width() - kFrameWidth;
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (height() <= maxHeight && width() <= maxWidth)
            return;
        if (!m_area && label) {
            const int textHeight = qMax(kMinTextHeight, label->height() - qMax(0, height() - maxHeight));
            // Wider by the scroll bar, so the lines wrap as they did, as far as
            // the screen allows (a long line makes the box a little too wide).
            const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
            const int extra = qMin(maxWidth, width() + bar) - width();
            scrollText(label, label->width() + extra, textHeight);
            // Made while the box is already showing: nothing shows it for us.
            m_area->show();
            layout()->activate();
            setFixedSize(width() + extra, qMin(maxHeight, layout()->totalMinimumSize().height()));
        } else if (m_area && height() > maxHeight) {
            // Scrolled from the start, and still a little too tall.
            m_area->setFixedHeight(qMax(kMinTextHeight, m_area->height() - (height() - maxHeight)));
            layout()->activate();
            setFixedSize(width(), qMin(maxHeight, layout()->totalMinimumSize().height()));
        } else {
            return;
        }
        // Centred with its frame, which is known once the box is shown.
        const QSize frame = frameGeometry().size();
        move(room.x() + qMax(0, (room.width() - frame.width()) / 2),
             room.y() + qMax(0, (room.height() - frame.height()) / 2));
    }

    QPlainTextEdit *m_area = nullptr;
};

} // namespace

void bindHelpButton(QAbstractButton *button, HelpViewer *help, int helpContext)
{
    if (!button || !help)
        return;
    // Cut the button off from its dialog or button box, which would close.
    QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(button, &QAbstractButton::clicked, help, [button, help, helpContext] {
        help->showTopic(helpContext ? helpContext : HelpViewer::helpContextOf(button));
    });
}

int showMessage(QWidget *parent, const QString &text, MsgIcon icon, MsgButtons buttons,
                int helpContext, HelpViewer *help)
{
    ScreenFittingMessageBox box(parent);
    box.setWindowTitle(stringText(3));
    box.setText(text);
    box.setTextFormat(Qt::PlainText);   // server text must never become markup
    box.setIcon(qtIcon(icon));
    const QList<ButtonAnswer> set = buttonSet(buttons);
    int escape = escapeAnswer(buttons);
    for (const ButtonAnswer &b : set) {
        QPushButton *button = box.addButton(b.button);
        if (&b == &set.first())
            box.setDefaultButton(button);
        if (b.answer == escape)
            box.setEscapeButton(button);
    }
    if (helpContext != 0 && help) {
        QPushButton *helpButton = box.addButton(QMessageBox::Help);
        box.setProperty("helpContext", helpContext);
        bindHelpButton(helpButton, help, helpContext);
    }
    box.scrollIfPlainlyTooLong();
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonAnswer &b : set) {
        if (b.button == clicked)
            return b.answer;
    }
    // Closed from the title bar: the Escape answer, else the first button's.
    return escape ? escape : set.first().answer;
}
