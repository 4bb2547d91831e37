#include "printing/view/pagesetupdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services.h"
#include "core/settingsaccess.h"
#include "printing/model/pagelayout.h"
#include "resources/stringtable.h"
#include "toolkit/fieldchecks.h"

namespace {

// The largest margins an 11 by 8.5 inch sheet allows.
constexpr double kMaxVerticalMargin = 11.0;
constexpr double kMaxHorizontalMargin = 8.5;

QString marginText(float inches)
{
    // Six significant digits: what a float holds, and 1 rather than
    // 1.000000 for the usual margins.
    return QString::number(double(inches), 'g', 6);
}

} // namespace

CPageSetupDialog::CPageSetupDialog(Services &services, QWidget *parent) : QDialog(parent), m_services(services)
{
    setWindowTitle(tr("Printed Page Setup"));
    setModal(true);
    const int helpContext = helpContextForDialog(DialogId);
    setProperty("helpContext", helpContext);

    m_header = new QCheckBox(tr("Print the &Header"));
    m_header->setObjectName(QStringLiteral("headerCheck"));
    m_footer = new QCheckBox(tr("Print the &Footer"));
    m_footer->setObjectName(QStringLiteral("footerCheck"));

    auto *margins = new QGroupBox(tr("Margins:"));
    auto *form = new QFormLayout(margins);
    m_top = addMargin(QStringLiteral("topEdit"));
    m_bottom = addMargin(QStringLiteral("bottomEdit"));
    m_left = addMargin(QStringLiteral("leftEdit"));
    m_right = addMargin(QStringLiteral("rightEdit"));
    //: margins, in inches
    form->addRow(tr("&Top:"), m_top);
    form->addRow(tr("&Bottom:"), m_bottom);
    form->addRow(tr("&Left:"), m_left);
    form->addRow(tr("&Right:"), m_right);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("helpButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this, helpContext] { m_services.showHelp(helpContext); });

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_header);
    outer->addWidget(m_footer);
    outer->addWidget(margins);
    outer->addWidget(buttons);
    load();
}

QLineEdit *CPageSetupDialog::addMargin(const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

void CPageSetupDialog::load()
{
    const PageSetup setup = PageSetup::read(SettingsAccess(m_services.settings()));
    m_header->setChecked(setup.header);
    m_footer->setChecked(setup.footer);
    m_top->setText(marginText(setup.top));
    m_bottom->setText(marginText(setup.bottom));
    m_left->setText(marginText(setup.left));
    m_right->setText(marginText(setup.right));
}

void CPageSetupDialog::accept()
{
    double top = 0, bottom = 0, left = 0, right = 0;
    if (!FieldChecks::checkNumber(m_top, 0, kMaxVerticalMargin, &top, m_services) ||
        !FieldChecks::checkNumber(m_bottom, 0, kMaxVerticalMargin, &bottom, m_services) ||
        !FieldChecks::checkNumber(m_left, 0, kMaxHorizontalMargin, &left, m_services) ||
        !FieldChecks::checkNumber(m_right, 0, kMaxHorizontalMargin, &right, m_services))
        return;

    PageSetup setup;
    setup.top = float(top);
    setup.bottom = float(bottom);
    setup.left = float(left);
    setup.right = float(right);
    setup.header = m_header->isChecked();
    setup.footer = m_footer->isChecked();
    SettingsAccess settings(m_services.settings());
    setup.write(settings);
    QDialog::accept();
}

bool CPageSetupDialog::run(Services &services, QWidget *parent)
{
    CPageSetupDialog dialog(services, parent);
    return dialog.exec() == QDialog::Accepted;
}
