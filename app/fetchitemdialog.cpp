#include "app/fetchitemdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/itemurl.h"
#include "core/services.h"
#include "core/text.h"
#include "platform/clipboard.h"
#include "resources/stringtable.h"
#include "toolkit/fieldchecks.h"
#include "toolkit/itemtypecombo.h"

namespace {
constexpr int DialogId = 305;
constexpr int HostLimit = 64;

// The value after the first '=' following key, up to the line end.
QByteArray blockValue(const QByteArray &text, const char *key)
{
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype eq = text.indexOf('=', at);
    if (eq < 0)
        return {};
    qsizetype end = eq + 1;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    return text.mid(eq + 1, end - eq - 1);
}

qsizetype gopherUrlStart(const QByteArray &text)
{
    const QByteArray lower = text.toLower();
    const qsizetype plain = lower.indexOf("gopher://");
    const qsizetype secure = lower.indexOf("gophers://");
    return (plain < 0 || (secure >= 0 && secure < plain)) ? secure : plain;
}
}

FetchItemFields FetchItemFields::fromItem(const CBookmark &item)
{
    FetchItemFields f;
    f.title = item.title();
    f.host = item.host();
    f.port = item.port();
    f.selector = item.unbrokenSelector().toByteArray();
    f.type = item.type();
    f.gopherPlus = item.isGopherPlus();
    f.ask = item.isAsk();
    f.tls = item.isTls();
    return f;
}

bool FetchItemFields::looksPasteable(const QByteArray &text)
{
    for (const char *key : {"Name=", "Host=", "Port=", "Type=", "Path="})
        if (text.contains(key))
            return true;
    return gopherUrlStart(text) >= 0;
}

std::optional<FetchItemFields> FetchItemFields::fromUrlIn(const QByteArray &text)
{
    const qsizetype start = gopherUrlStart(text);
    if (start < 0)
        return std::nullopt;
    qsizetype end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != ' ' && text[end] != '>')
        ++end;
    const QByteArray url = text.mid(start, end - start);
    CBookmark item;
    FetchItemFields f;
    // A refused URL stays in its field for the user to mend; OK says why.
    if (!parseUrl(url, item)) {
        f.url = url;
        f.host.clear();
        f.selector.clear();
        return f;
    }
    f.selector = item.bareSelector() + item.requestSuffix();
    f.host = item.host();
    f.port = item.port();
    f.title = item.title();
    f.type = item.type();
    f.gopherPlus = item.isGopherPlus();
    f.ask = item.isAsk();
    f.tls = item.isTls();
    f.url = url;
    return f;
}

FetchItemFields FetchItemFields::fromClipboardText(const QByteArray &text)
{
    // A copied item carries its URL line too; its block keeps what the URL
    // cannot (the title, the Gopher+ and ask marks), so the block wins.
    const bool isBlock = text.contains("Host=") && text.contains("Path=");
    if (!isBlock) {
        if (std::optional<FetchItemFields> fromUrl = fromUrlIn(text))
            return *fromUrl;
    }
    FetchItemFields f;
    f.selector = blockValue(text, "Path=");
    f.host = blockValue(text, "Host=");
    f.port = CBookmark::portFromDigits(blockValue(text, "Port="));
    f.title = blockValue(text, "Name=");
    const QByteArray type = blockValue(text, "Type=");
    f.type = type.isEmpty() ? '1' : type.at(0);
    f.gopherPlus = type.contains('+');
    f.ask = type.contains('?');
    // The block has no word for TLS; its URL line has.
    if (const std::optional<FetchItemFields> fromUrl = fromUrlIn(text))
        f.tls = fromUrl->tls;
    return f;
}

std::optional<CBookmark> FetchItemFields::itemToOpen(QString *problem) const
{
    if (!url.isEmpty() && host.isEmpty()) {
        CBookmark item;
        if (parseUrl(url, item, problem))
            return item;
        return std::nullopt;
    }
    if (port != 0 && !host.isEmpty()) {
        // A line end pasted into the field would split the request.
        if (const QString why = selectorProblem(selector); !why.isEmpty()) {
            if (problem)
                *problem = why;
            return std::nullopt;
        }
        CBookmark item(type, title, selector, host, port);
        item.setGopherPlus(gopherPlus);
        item.setAsk(ask);
        item.setTls(tls);
        return item;
    }
    return std::nullopt;
}

CFetchItemDialog::CFetchItemDialog(Services &services, const CBookmark *prefill, QWidget *parent)
    : QDialog(parent), m_services(services)
{
    setWindowTitle(tr("Fetch this Gopher Item"));
    setProperty("helpContext", helpContextForDialog(DialogId));
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    m_title = edit("titleEdit");
    m_host = edit("hostEdit");
    m_port = edit("portEdit");
    m_selector = edit("selectorEdit");
    m_url = edit("urlEdit");
    auto *combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("typeCombo"));
    // Its label names a row of three controls, so it is no buddy of this one.
    combo->setAccessibleName(tr("Item type"));
    m_type = new CItemTypeCombo(combo);
    m_plus = new QCheckBox(tr("&Gopher+"), this);
    m_plus->setObjectName(QStringLiteral("gopherPlusCheck"));
    m_ask = new QCheckBox(tr("Ask form"), this);
    m_ask->setObjectName(QStringLiteral("askCheck"));
    m_tls = new QCheckBox(QStringLiteral("TLS"), this);
    m_tls->setObjectName(QStringLiteral("tlsCheck"));

    auto *form = new QFormLayout;
    form->addRow(tr("Title:"), m_title);
    form->addRow(tr("Server name:"), m_host);
    form->addRow(tr("Server port:"), m_port);
    form->addRow(tr("Selector:"), m_selector);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(combo, 1);
    typeRow->addWidget(m_plus);
    typeRow->addWidget(m_ask);
    typeRow->addWidget(m_tls);
    form->addRow(tr("Item type:"), typeRow);
    form->addRow(tr("URL:"), m_url);

    auto *buttons = new QDialogButtonBox(this);
    m_paste = buttons->addButton(tr("&Paste"), QDialogButtonBox::ActionRole);
    m_paste->setObjectName(QStringLiteral("pasteButton"));
    QPushButton *ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancelButton"));
    QPushButton *help = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFetchItemDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_paste, &QPushButton::clicked, this, &CFetchItemDialog::paste);
    connect(help, &QPushButton::clicked, this, [this] { m_services.showHelp(helpContextForDialog(DialogId)); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(460);

    if (prefill) {
        setFields(FetchItemFields::fromItem(*prefill));
        m_paste->setEnabled(false);
    } else {
        setFields(FetchItemFields());
        m_paste->setEnabled(probeClipboard());
    }
}

void CFetchItemDialog::run(Services &services, const CBookmark *prefill, QWidget *parent)
{
    CFetchItemDialog dialog(services, prefill, parent);
    dialog.exec();
}

FetchItemFields CFetchItemDialog::fields() const
{
    FetchItemFields f;
    f.title = protocolBytes(m_title->text());
    f.host = protocolBytes(m_host->text());
    f.port = m_port->text().trimmed().isEmpty() ? 0 : quint16(m_port->text().trimmed().toUInt());
    f.selector = protocolBytes(m_selector->text());
    f.type = m_type->letter();
    f.gopherPlus = m_plus->isChecked();
    f.ask = m_ask->isChecked();
    f.tls = m_tls->isChecked();
    f.url = protocolBytes(m_url->text());
    return f;
}

void CFetchItemDialog::setFields(const FetchItemFields &f)
{
    m_title->setText(displayText(f.title));
    m_host->setText(displayText(f.host));
    m_port->setText(QString::number(f.port));
    m_selector->setText(displayText(f.selector));
    m_type->selectLetter(f.type);
    m_plus->setChecked(f.gopherPlus);
    m_ask->setChecked(f.ask);
    m_tls->setChecked(f.tls);
    m_url->setText(displayText(f.url));
}

bool CFetchItemDialog::probeClipboard()
{
    ClipboardText &clipboard = m_services.clipboard();
    if (!clipboard.open())
        return false;
    const QByteArray text = clipboard.text();
    clipboard.close();
    if (text.isEmpty() || !FetchItemFields::looksPasteable(text))
        return false;
    m_clipboardText = text;
    return true;
}

void CFetchItemDialog::paste()
{
    if (!probeClipboard())
        return;
    setFields(FetchItemFields::fromClipboardText(m_clipboardText));
}

void CFetchItemDialog::accept()
{
    // The title is the first field and the one a URL is most often typed or
    // pasted into; with no server named, that URL can only be meant to open.
    if (m_url->text().trimmed().isEmpty() && m_host->text().trimmed().isEmpty()) {
        if (std::optional<FetchItemFields> fromTitle = FetchItemFields::fromUrlIn(protocolBytes(m_title->text())))
            setFields(*fromTitle);
    }
    if (!FieldChecks::checkLength(m_host, HostLimit, m_services))
        return;
    // An empty port, or 0, is refused too: no server listens there, and
    // the dialog would only stay open with no word said.
    int port = 0;
    if (!FieldChecks::checkInteger(m_port, 1, 65535, &port, m_services))
        return;
    QString problem;
    std::optional<CBookmark> item = fields().itemToOpen(&problem);
    if (!item) {
        if (!problem.isEmpty()) {
            const bool fromUrl = m_host->text().trimmed().isEmpty();
            m_services.messageBox(fromUrl ? tr("\"%1\" is not a Gopher address.\n").arg(m_url->text().trimmed()) + problem
                                          : problem,
                                  MsgIcon::Exclamation, MsgButtons::Ok, 0);
            (fromUrl ? m_url : m_selector)->setFocus();
        }
        return;
    }
    m_services.openItem(*item, OpenKind::Plain);
    QDialog::accept();
}
