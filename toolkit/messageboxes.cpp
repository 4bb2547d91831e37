#include "toolkit/messageboxes.h"

#include <QEvent>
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
        if (m_scrolled && event->type() == QEvent::LayoutRequest)
            return QDialog::event(event);
        return QMessageBox::event(event);
    }

private:
    void fitToScreen()
    {
        const QRect room = screen()->availableGeometry();
        const int maxHeight = room.height() - kFrameHeight;
        const int maxWidth = room.width() - kFrameWidth;
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if ((height() <= maxHeight && width() <= maxWidth) || !label || m_scrolled)
            return;
        m_scrolled = true;
        const int textHeight = qMax(kMinTextHeight, label->height() - qMax(0, height() - maxHeight));
        // Wider by the scroll bar, so the lines wrap as they did, as far as
        // the screen allows (a long line makes the box a little too wide).
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const int extra = qMin(maxWidth, width() + bar) - width();
        // A plain-text view wraps even a line without spaces, and scrolls.
        auto *area = new QPlainTextEdit(this);
        area->setReadOnly(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Only a text too long for the box gets here; and every line wraps.
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QPalette palette = area->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        area->setPalette(palette);
        area->setPlainText(text());
        area->setFixedSize(label->width() + extra, textHeight);
        delete layout()->replaceWidget(label, area);   // the label's old layout item is ours
        label->hide();
        // Made while the box is already showing: nothing shows it for us.
        area->show();
        layout()->activate();
        setFixedSize(width() + extra, qMin(maxHeight, layout()->totalMinimumSize().height()));
        // Centred with its frame, which is known once the box is shown.
        const QSize frame = frameGeometry().size();
        move(room.x() + qMax(0, (room.width() - frame.width()) / 2),
             room.y() + qMax(0, (room.height() - frame.height()) / 2));
    }

    bool m_scrolled = false;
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
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonAnswer &b : set) {
        if (b.button == clicked)
            return b.answer;
    }
    // Closed from the title bar: the Escape answer, else the first button's.
    return escape ? escape : set.first().answer;
}
