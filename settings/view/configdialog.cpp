#include "settings/view/configdialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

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
    // With the main window as parent, QDialog centres itself over it (kept on
    // the screen) when it is shown; nothing more to place.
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
