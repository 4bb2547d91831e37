#include "tests/support/testservices.h"

#include "core/bookmark.h"
#include "core/itemurl.h"
#include "core/settingsaccess.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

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

QString TestServices::settingsPath() const
{
    return m_settingsPath.isEmpty() ? m_dir.filePath(QStringLiteral("tarnwick.ini")) : m_settingsPath;
}

void TestServices::useSettingsFile(const QString &path)
{
    m_settingsPath = path;
    m_settings = std::make_unique<PrivateProfile>(path);
    reportSettingsWriteFailures(*this);
}

int TestServices::messageBox(const QString &text, MsgIcon icon, MsgButtons buttons, int helpContext)
{
    const RecordedPrompt prompt{text, icon, buttons, helpContext};
    prompts.append(prompt);
    // The answer is taken when the box opens, so that prompts nested in the
    // loop below take the answers queued after it.
    const int answer = answers.isEmpty() ? firstButtonAnswer(buttons) : answers.dequeue();
    ++promptDepth;
    maxPromptDepth = qMax(maxPromptDepth, promptDepth);
    // Copies: the hook may replace itself, and the services may be asked
    // again from inside it.
    if (const auto hook = whilePrompt)
        hook(prompt);
    if (promptLoopMs > 0 || promptLoopUntil)
        runNestedLoop(promptLoopMs > 0 ? promptLoopMs : 5000, promptLoopUntil);
    --promptDepth;
    return answer;
}

void TestServices::runNestedLoop(int ms, const std::function<bool()> &until)
{
    const auto done = until;   // a copy: the test may reset the member meanwhile
    if (done && done())
        return;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done && done())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void TestServices::closeDocument(CDocument *doc)
{
    closedDocuments.append(doc);
    if (const auto close = onCloseDocument)
        close(doc);
}

void TestServices::statusText(CDocument *doc, const QString &text) { statusTexts.append({doc, text}); }

QString TestServices::saveFileName(const FileDialogRequest &request) { return fileDialog(request, true); }

QString TestServices::openFileName(const FileDialogRequest &request) { return fileDialog(request, false); }

// What the desktop's file dialog answers for each name the user gives it,
// its own questions included, so that a script reads as the user's actions.
QString TestServices::fileDialog(const FileDialogRequest &request, bool save)
{
    fileRequests.append(request);
    QDir dir(request.initialDirectory.isEmpty() ? QDir::currentPath() : request.initialDirectory);
    while (!fileNames.isEmpty()) {
        const QString name = fileNames.dequeue();
        if (name.isEmpty())
            return {};
        QString path = QDir::cleanPath(dir.absoluteFilePath(name));
        if (QFileInfo(path).isDir()) {
            dir.setPath(path);   // the dialog opens the directory and stays
            continue;
        }
        if (!request.defaultSuffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QLatin1Char('.') + request.defaultSuffix;
        const QFileInfo file(path);
        if (!save) {
            if (file.exists())
                return path;
            messageBox(QStringLiteral("%1\nFile not found.\nPlease verify the correct file name was given.")
                           .arg(file.fileName()),
                       MsgIcon::Exclamation, MsgButtons::Ok, 0);
            continue;
        }
        if (!file.exists() || !request.confirmOverwrite)
            return path;
        if (messageBox(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(file.fileName()),
                       MsgIcon::Exclamation, MsgButtons::YesNo, 0)
            == MsgAnswer::Yes)
            return path;
    }
    return {};
}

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
    openCalls.append({itemUrl(item), item.request(), kind, homeIndex});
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
