#include "toolkit/messageboxes.h"

#include <QMessageBox>
#include <QPushButton>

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
    QMessageBox box(parent);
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
