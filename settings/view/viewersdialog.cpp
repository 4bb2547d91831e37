#include "settings/view/viewersdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/commandrunner.h"
#include "core/services.h"
#include "core/settingsaccess.h"
#include "core/text.h"
#include "core/viewinfo.h"
#include "settings/model/viewertable.h"
#include "toolkit/fieldchecks.h"
#include "toolkit/pathbrowser.h"

namespace {

// Sorted alphabetically without regard to letter case, as the list was.
class EntryItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int c = text(0).compare(other.text(0), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : text(1).compare(other.text(1), Qt::CaseInsensitive) < 0;
    }
};

// Letters upper-cased as they are typed.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

CViewersDialog::CViewersDialog(Services &services, CViewerTable &table, const QString &presetExtension,
                               QWidget *parent)
    : CConfigDialog(services, 157, tr("Viewers"), parent), m_table(table),
      m_extension(new QLineEdit(this)), m_program(new QLineEdit(this)), m_list(new QTreeWidget(this)),
      m_add(new QPushButton(tr("&Add"), this)), m_delete(new QPushButton(tr("&Delete"), this)),
      m_browse(new QPushButton(QStringLiteral("..."), this))
{
    m_extension->setObjectName(QStringLiteral("extension"));
    m_extension->setMaxLength(3);
    m_extension->setValidator(new UpperCaseValidator(m_extension));
    m_program->setObjectName(QStringLiteral("program"));
    m_list->setObjectName(QStringLiteral("viewers"));
    m_add->setObjectName(QStringLiteral("addButton"));
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_browse->setObjectName(QStringLiteral("browseButton"));
    m_browse->setAutoDefault(false);
    m_delete->setAutoDefault(false);
    // Enter adds, wherever the focus is.
    m_add->setDefault(true);
    for (QAbstractButton *b : buttonBox()->buttons()) {
        if (auto *push = qobject_cast<QPushButton *>(b))
            push->setAutoDefault(false);
    }

    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setSortingEnabled(true);
    m_list->sortByColumn(0, Qt::AscendingOrder);
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_list->setAllColumnsShowFocus(true);

    auto *extensionLabel = new QLabel(tr("File &Extension:"), this);
    extensionLabel->setBuddy(m_extension);
    auto *programLabel = new QLabel(tr("&Viewer Program:"), this);
    programLabel->setBuddy(m_program);
    auto *extensionRow = new QHBoxLayout;
    extensionRow->addWidget(m_extension);
    extensionRow->addStretch(1);
    auto *programRow = new QHBoxLayout;
    programRow->addWidget(m_program, 1);
    programRow->addWidget(m_browse);
    auto *form = new QFormLayout;
    form->addRow(extensionLabel, extensionRow);
    form->addRow(programLabel, programRow);
    auto *side = new QVBoxLayout;
    side->addWidget(m_add);
    side->addWidget(m_delete);
    side->addStretch(1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(middle, 1);
    layout->addWidget(buttonBox());

    for (const CViewerTable::Row &row : m_table.rows())
        addEntry(row.extension, row.program);
    m_extension->setText(presetExtension.toUpper());
    m_extensionEdited = false;
    m_programEdited = false;

    connect(m_extension, &QLineEdit::textEdited, this, [this] { m_extensionEdited = true; });
    connect(m_program, &QLineEdit::textEdited, this, [this] { m_programEdited = true; });
    connect(m_extension, &QLineEdit::editingFinished, this, &CViewersDialog::extensionLeft);
    connect(m_add, &QPushButton::clicked, this, &CViewersDialog::add);
    connect(m_delete, &QPushButton::clicked, this, &CViewersDialog::remove);
    connect(m_browse, &QPushButton::clicked, this, &CViewersDialog::browse);
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { entrySelected(item); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { entrySelected(item); });
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { entrySelected(item); });
    resize(520, 360);
}

QTreeWidgetItem *CViewersDialog::entryFor(const QString &extension) const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        if (item->text(0).compare(extension, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

void CViewersDialog::addEntry(const QString &extension, const QString &program)
{
    m_list->addTopLevelItem(new EntryItem(QStringList{extension, program}));
}

void CViewersDialog::extensionLeft()
{
    const QString extension = m_extension->text();
    if (extension.isEmpty())
        return;
    if (QTreeWidgetItem *item = entryFor(extension)) {
        const QSignalBlocker block(m_list);
        m_list->setCurrentItem(item);
        m_program->setText(m_table.lookUp(extension).value_or(QString()));
    }
}

bool CViewersDialog::programFits()
{
    // The field takes any length, so a browsed path is never cut as it is
    // put in; what the table could not keep whole is refused here.
    return FieldChecks::checkLength(m_program, CommandChars, m_services);
}

void CViewersDialog::add()
{
    const QString extension = m_extension->text(), program = m_program->text();
    if (extension.isEmpty() || program.isEmpty() || !programFits())
        return;
    if (m_table.lookUp(extension)) {
        changeRow();
        return;
    }
    addEntry(extension, program);
    m_table.set(extension, program);
}

void CViewersDialog::changeRow()
{
    const QString extension = m_extension->text(), program = m_program->text();
    if (extension.isEmpty() || program.isEmpty() || !programFits())
        return;
    QTreeWidgetItem *item = entryFor(extension);
    if (!item)
        return;
    m_table.remove(item->text(0));
    const QSignalBlocker block(m_list);
    item->setText(0, extension);
    item->setText(1, program);
    m_table.set(extension, program);
}

void CViewersDialog::remove()
{
    QTreeWidgetItem *item = entryFor(m_extension->text());
    if (!item)
        return;
    m_table.remove(item->text(0));
    const QSignalBlocker block(m_list);
    delete item;
}

void CViewersDialog::entrySelected(QTreeWidgetItem *item)
{
    if (!item)
        return;
    if (m_extensionEdited || m_programEdited) {
        // The edit belongs to the row that was shown; store it first.
        const QSignalBlocker block(m_list);
        changeRow();
        m_extensionEdited = m_programEdited = false;
    }
    m_extension->setText(item->text(0));
    m_program->setText(item->text(1));
}

void CViewersDialog::browse()
{
    const QString extension = m_extension->text();
    if (extension.isEmpty()) {
        m_services.messageBox(tr("You should specify an extension first"), MsgIcon::Exclamation,
                              MsgButtons::Ok, 0);
        return;
    }
    if (CPathBrowser(m_services).browse(tr("%1 viewer").arg(extension), m_program))
        m_programEdited = true;
}

void CViewersDialog::accept()
{
    if (m_extensionEdited || m_programEdited) {
        if (!programFits())
            return;
        changeRow();
        m_extensionEdited = m_programEdited = false;
    }
    QDialog::accept();
}

bool runViewersDialogOn(Services &services, CViewerTable &table, const QString &presetExtension, QWidget *parent)
{
    CViewersDialog dialog(services, table, presetExtension, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool runViewersDialog(Services &services, QWidget *parent)
{
    CViewerTable table(services.settings());
    const bool ok = runViewersDialogOn(services, table, {}, parent);
    if (!ok)
        table.clearChanged();
    return ok;
}

FoundViewer chooseViewer(Services &services, const QByteArray &view, const QString &extension, const QString &path,
                         QWidget *parent)
{
    FoundViewer viewer;
    if (!view.isEmpty())
        if (const CViewInfo *configured = services.findView(view))
            viewer.program = displayText(configured->viewer);
    if (!viewer.program.isEmpty())
        return viewer;
    CViewerTable table(services.settings());
    return table.findViewer(extension, path, services.launcher(), [&services, parent](CViewerTable &t, const QString &ext) {
        return runViewersDialogOn(services, t, ext, parent);
    });
}

QString viewerCommandLine(const FoundViewer &viewer, const QString &path)
{
    return viewer.desktopCommand.isEmpty() ? viewer.program + QLatin1Char(' ') + path
                                           : viewer.desktopCommand.join(QLatin1Char(' '));
}

void runViewer(Services &services, const FoundViewer &viewer, const QString &path)
{
    const QString command = viewerCommandLine(viewer, path);
    if (viewer.desktopCommand.isEmpty())
        runCommand(services, viewer.program, {path}, command);
    else
        runArguments(services, viewer.desktopCommand, command);
}
