#include "app/finddialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CFindDialog::CFindDialog(const FindOptions &initial, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Find"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);

    m_text = new QLineEdit(initial.text, this);
    m_text->setObjectName(QStringLiteral("findText"));
    m_text->setMaxLength(255);
    m_wholeWord = new QCheckBox(tr("Match &whole word only"), this);
    m_wholeWord->setObjectName(QStringLiteral("wholeWordCheck"));
    m_wholeWord->setChecked(initial.wholeWord);
    m_wholeWord->hide();
    m_matchCase = new QCheckBox(tr("Match &case"), this);
    m_matchCase->setObjectName(QStringLiteral("matchCaseCheck"));
    m_matchCase->setChecked(initial.matchCase);

    auto *direction = new QGroupBox(tr("Direction"), this);
    m_up = new QRadioButton(tr("&Up"), direction);
    m_up->setObjectName(QStringLiteral("upRadio"));
    m_down = new QRadioButton(tr("&Down"), direction);
    m_down->setObjectName(QStringLiteral("downRadio"));
    (initial.down ? m_down : m_up)->setChecked(true);
    auto *dirLayout = new QHBoxLayout(direction);
    dirLayout->addWidget(m_up);
    dirLayout->addWidget(m_down);

    m_findNext = new QPushButton(tr("&Find Next"), this);
    m_findNext->setObjectName(QStringLiteral("findNextButton"));
    m_findNext->setDefault(true);
    m_findNext->setEnabled(!initial.text.isEmpty());
    auto *cancel = new QPushButton(tr("Cancel"), this);

    auto *grid = new QGridLayout(this);
    auto *label = new QLabel(tr("Fi&nd what:"), this);
    label->setBuddy(m_text);   // without a buddy the '&' shows and Alt+N does nothing
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_text, 0, 1, 1, 2);
    grid->addWidget(m_findNext, 0, 3);
    grid->addWidget(m_matchCase, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2);
    grid->addWidget(cancel, 1, 3);
    grid->addWidget(m_wholeWord, 2, 0, 1, 2);

    connect(m_text, &QLineEdit::textChanged, this, [this](const QString &t) { m_findNext->setEnabled(!t.isEmpty()); });
    connect(m_findNext, &QPushButton::clicked, this, [this] { emit findNext(options()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

FindOptions CFindDialog::options() const
{
    FindOptions o;
    o.text = m_text->text();
    o.down = m_down->isChecked();
    o.matchCase = m_matchCase->isChecked();
    o.wholeWord = m_wholeWord->isChecked();
    return o;
}
