#include "settings/configdialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/services.h"
#include "core/text.h"
#include "resources/stringtable.h"

namespace {
const char kLoadedBytes[] = "loadedBytes";
}

CConfigDialog::CConfigDialog(Services &services, int dialogId, const QString &caption, QWidget *parent)
    : QDialog(parent), m_services(services),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this))
{
    setWindowTitle(caption);
    setModal(true);
    const int helpContext = helpContextForDialog(dialogId);
    setProperty("helpContext", helpContext);

    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    m_buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("helpButton"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Help leaves the dialog open and the fields as they are.
    connect(m_buttons, &QDialogButtonBox::helpRequested, this,
            [this, helpContext] { m_services.showHelp(helpContext); });
}

void CConfigDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        centreOverParent();
    }
}

void CConfigDialog::centreOverParent()
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect over = owner ? owner->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (over.isEmpty())
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(over.center());
    // A main window half off the screen must not push the dialog off it too.
    if (const QScreen *where = owner ? owner->screen() : screen()) {
        const QRect room = where->availableGeometry();
        frame.moveLeft(qBound(room.left(), frame.left(), qMax(room.left(), room.right() - frame.width() + 1)));
        frame.moveTop(qBound(room.top(), frame.top(), qMax(room.top(), room.bottom() - frame.height() + 1)));
    }
    move(frame.topLeft());
}

void CConfigDialog::setFieldBytes(QLineEdit *field, const QByteArray &bytes)
{
    field->setText(displayText(bytes));
    field->setProperty(kLoadedBytes, bytes);
}

QByteArray CConfigDialog::fieldBytes(const QLineEdit *field)
{
    const QByteArray loaded = field->property(kLoadedBytes).toByteArray();
    if (field->text() == displayText(loaded))
        return loaded;
    return protocolBytes(field->text());
}
