#include "gopherplus/model/asktext.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/attributes.h"
#include "core/itemurl.h"
#include "core/text.h"
#include "gopherplus/model/askitems.h"

namespace {
// The most of a file Browse looks at to tell text from binary.
constexpr qint64 SniffBytes = 512;

// Letters, digits, punctuation, the blank and the white-space controls.
bool isPlainTextByte(unsigned char c) { return (c >= 0x20 && c <= 0x7e) || (c >= '\t' && c <= '\r'); }

bool looksLikeText(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (!isPlainTextByte(static_cast<unsigned char>(c)))
            return false;
    return true;
}
}

CAskText::CAskText(Services &services) : CTarnwickDoc(services) {}

QByteArray CAskText::askRequest(const CBookmark &item)
{
    return item.unbrokenSelector().toByteArray()
           + (item.viewLines().isEmpty() ? QByteArray("\t!\r\n") : QByteArray("\t!+ASK\r\n"));
}

CBookmark CAskText::submission(const CBookmark &item, const QByteArray &block)
{
    CBookmark reply = item;
    reply.setAsk(false);
    QByteArray suffix = item.unbrokenSuffix().toByteArray();
    if (suffix.isEmpty())
        suffix = item.type() == '1' ? "\t$" : "\t+";
    reply.setSelector(item.unbrokenSelector().toByteArray());
    reply.setRequestSuffix(suffix + "\t1");
    reply.setRequestData(block);
    return reply;
}

QByteArray CAskText::formText(const AskForm &form)
{
    QByteArray text;
    for (const auto &item : form.items) {
        if (item->kind() == AskKind::Note || item->kind() == AskKind::ChooseF)
            continue;
        text += item->GetValue();
        text += "\r\n";
    }
    return text;
}

const CAIChooseF *CAskText::uploadItem(const AskForm &form)
{
    const CAIChooseF *file = nullptr;
    for (const auto &item : form.items)
        if (item->kind() == AskKind::ChooseF)
            file = static_cast<const CAIChooseF *>(item.get());
    return file;
}

QByteArray CAskText::dataBlock(const QByteArray &text, bool withFile, bool textMode, quint64 fileSize)
{
    if (!withFile)
        return "+-1\r\n" + text + ".\r\n";
    if (textMode)
        return "+-1\r\n" + text;
    return "+" + QByteArray::number(quint64(text.size()) + fileSize) + "\r\n" + text;
}

bool CAskText::OpenItem(const CBookmark &item)
{
    item.copyInto(m_item);
    setTitle(displayText(m_item.title()));
    m_attributeReply.clear();
    m_completionHandled = false;
    setUrl(itemUrl(m_item));
    // The view builds the form from the lines the item already carries.
    if (!m_item.askLines().isEmpty())
        return true;
    m_savedSelector = m_item.request();
    m_item.setSelector(askRequest(m_item));
    restart();
    statusText(tr("Getting ask info ..."));
    return true;
}

void CAskText::ProcessData()
{
    // A chunk that would overflow is dropped whole; the reply still ends
    // the way its header says.
    if (m_attributeReply.size() + m_reply.size() <= MaxReply)
        m_attributeReply += m_reply;
    m_reply.clear();
}

void CAskText::TransferComplete()
{
    if (m_completionHandled)
        return;
    m_completionHandled = true;
    if (!m_attributeReply.isEmpty())
        parseAttributeBlocks(m_item, m_attributeReply);
    if (!m_item.askLines().isEmpty()) {
        // Put back before the form exists, so that no Send can go out
        // with the attribute request.
        m_item.setSelector(m_savedSelector);
        updateAllViews(nullptr, AskListArrived{m_item.askLines()});
        return;
    }
    const auto alive = lifeToken();
    m_services.messageBox(tr("Failed to retrieve ask data"));
    if (!alive.expired())
        closeDocument();
}

bool CAskText::send(const AskForm &form)
{
    const QByteArray text = formText(form);
    const CAIChooseF *file = uploadItem(form);
    if (!file) {
        submit(text, -1, 0, false);
        return true;
    }
    if (!file->hasFile()) {
        m_services.messageBox(noFileChosen());
        return false;
    }
    const QString name = file->fileName();
    // Not blocking: a pipe put where the file was must not hang the form.
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    // Only a regular file has a size to announce; the byte count of an
    // upload is 32 bits wide.
    const bool usable = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
                        && quint64(info.st_size) + quint64(text.size()) <= 0xffffffffu;
    if (!usable) {
        if (fd >= 0)
            ::close(fd);
        m_services.messageBox(tr("%1\nTarnwick could not open this file!").arg(name));
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    submit(text, fd, quint64(info.st_size), file->isText());
    return true;
}

void CAskText::submit(const QByteArray &text, int file, quint64 size, bool textMode)
{
    QByteArray block = dataBlock(text, file >= 0, textMode, size);
    if (file >= 0 && size == 0) {
        // Nothing to send after the answers, so nothing would end a text
        // block: end it here.
        ::close(file);
        file = -1;
        if (textMode)
            block += ".\r\n";
    }
    CBookmark reply = submission(m_item, block);
    const UploadRecord upload{file, quint32(size), textMode};
    const auto alive = lifeToken();
    m_services.openItem(reply, file >= 0 ? OpenKind::Upload : OpenKind::Plain, 0, upload);
    if (!alive.expired())
        closeDocument();
}

bool CAskText::browse(CAIChooseF &item)
{
    FileDialogRequest request;
    request.title = tr("Select a file for upload");
    request.filter = tr("All files (*)");
    request.confirmOverwrite = false;
    const auto alive = lifeToken();
    const QString name = m_services.openFileName(request);
    if (alive.expired() || name.isEmpty())
        return false;
    const auto tryAgain = [this, &name](const QString &why) {
        m_services.messageBox(why.arg(name), MsgIcon::Exclamation, MsgButtons::OkCancel);
    };
    const QString unreadable = tr("The file %1 was not readable.  Please try again. ");
    // Only a regular file: reading a pipe or a device could wait forever.
    const QFileInfo info(name);
    if (!info.isReadable() || !info.isFile()) {
        tryAgain(unreadable);
        return false;
    }

    item.setFileName(name);
    QFile file(name);
    QByteArray head;
    if (file.open(QIODevice::ReadOnly))
        head = file.read(SniffBytes);
    if (head.isEmpty()) {
        const bool opened = file.isOpen();
        item.setFileName(QString());
        // Last: the message lets other events run, which may close the form.
        tryAgain(opened ? tr("The file %1 is empty!  Please try again. ") : unreadable);
        return true;
    }
    const bool text = looksLikeText(head);
    item.setText(text);
    item.setBinary(!text);
    return true;
}
