#include "tests/support/testservices.h"

#include "core/bookmark.h"
#include "core/itemurl.h"
#include "core/settingsaccess.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {
SocketAddress loopback4()
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return SocketAddress::fromSockaddr(reinterpret_cast<sockaddr *>(&a), sizeof a);
}

SocketAddress loopback6()
{
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_addr = in6addr_loopback;
    return SocketAddress::fromSockaddr(reinterpret_cast<sockaddr *>(&a), sizeof a);
}

int firstButtonAnswer(MsgButtons b)
{
    switch (b) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    }
    return MsgAnswer::Ok;
}
}

TestServices::TestServices(SocketEventSink *sink)
{
    m_settings = std::make_unique<PrivateProfile>(settingsPath());
    reportSettingsWriteFailures(*this);
    auto resolver = std::make_unique<TableResolver>();
    resolver->addHost("localhost", {loopback4(), loopback6()});
    m_resolver = resolver.get();
    m_sockets = std::make_unique<AsyncSockets>(nullptr, std::move(resolver));
    m_sockets->startup(0x0101);
    m_engine = std::make_unique<CTransactionEngine>(*this);
    m_sockets->setSink(sink ? sink : m_engine.get());
}

TestServices::~TestServices()
{
    m_engine.reset();
    m_sockets.reset();
    m_settings.reset();
}

QString TestServices::settingsPath() const { return m_dir.filePath(QStringLiteral("tarnwick.ini")); }

int TestServices::messageBox(const QString &text, MsgIcon icon, MsgButtons buttons, int helpContext)
{
    prompts.append({text, icon, buttons, helpContext});
    return answers.isEmpty() ? firstButtonAnswer(buttons) : answers.dequeue();
}

void TestServices::statusText(CDocument *doc, const QString &text) { statusTexts.append({doc, text}); }

QString TestServices::saveFileName(const FileDialogRequest &request)
{
    fileRequests.append(request);
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString TestServices::openFileName(const FileDialogRequest &request) { return saveFileName(request); }

QStringList TestServices::statusFor(CDocument *doc) const
{
    QStringList out;
    for (const auto &p : statusTexts)
        if (p.first == doc)
            out.append(p.second);
    return out;
}

void TestServices::setSink(SocketEventSink *sink) { m_sockets->setSink(sink); }

CTarnwickDoc *TestServices::openItem(CBookmark &item, int kind, int homeIndex, const UploadRecord &upload)
{
    openCalls.append({itemUrl(item), item.selector(), kind, homeIndex});
    return opener ? opener(item, kind, homeIndex, upload) : nullptr;
}

void TestServices::removeWindow(const QByteArray &url, CTarnwickDoc *doc)
{
    if (windows.value(url) == doc)
        windows.remove(url);
}

bool TestServices::activateWindow(const QByteArray &url)
{
    if (!windows.contains(url))
        return false;
    activated.append(url);
    return true;
}

void TestServices::runFetchDialog(const CBookmark *prefill) { fetchDialogs.append(prefill ? itemUrl(*prefill) : QByteArray()); }

void TestServices::showItemInformation(const CBookmark &item, bool force)
{
    if (force)
        informationShown.append(itemUrl(item));
}

void TestServices::addBookmark(const CBookmark &item) { bookmarksAdded.append(itemUrl(item)); }
