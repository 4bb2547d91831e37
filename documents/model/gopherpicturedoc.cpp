/*
 * Collects a picture's bytes in one buffer, tells the views after each addition, and writes the
 * buffer to disk unchanged on Save. Both reply hooks feed keep(), which also ends a reply that
 * outgrows the bound. TransferComplete() then marks the buffer as finished and words a first
 * problem text, which a final result passed to setDecode() may clear or replace. Save is refused
 * until the transfer is done, and takes its file extension from the decoded format when there is
 * one.
 */
#include "documents/model/gopherpicturedoc.h"

#include "core/commandids.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/text.h"
#include "documents/model/downloadnaming.h"
#include "platform/fileerrors.h"
#include "platform/filewriter.h"
#include "resources/stringtable.h"

namespace {

QString formatName(const QByteArray &format)
{
    return format.isEmpty() ? QStringLiteral("picture") : QString::fromLatin1(format.toUpper());
}

} // namespace

CGopherPictureDoc::CGopherPictureDoc(Services &services) : CTarnwickDoc(services) {}

void CGopherPictureDoc::deleteContents()
{
    // The capped flag has to go with the bytes: left set, it would make keep() drop the whole next
    // reply. The views are told last, so they find the document already empty.
    m_bytes.clear();
    m_done = false;
    m_capped = false;
    m_decode = {};
    m_problem.clear();
    updateAllViews(nullptr, EverythingChanged{});
}

void CGopherPictureDoc::ProcessData()
{
    // Bytes that came while the reply header was still being read.
    keep(m_reply);
    // keep() has copied the bytes by now; left here, they would be stored twice if this ran again.
    m_reply.clear();
}

void CGopherPictureDoc::ProcessChunk(QByteArrayView chunk) { keep(chunk); }

void CGopherPictureDoc::keep(QByteArrayView chunk)
{
    if (chunk.isEmpty() || m_capped)
        return;
    // Never negative, since the buffer cannot pass MaxBytes. With 67,108,000 of the 67,108,864
    // bytes held, a chunk of 1,000 finds room for 864 and loses 136. A chunk that fits exactly
    // does not cap the picture; the next one with any bytes in it does.
    const qsizetype room = MaxBytes - m_bytes.size();
    if (chunk.size() > room) {
        m_bytes.append(chunk.first(room));
        m_capped = true;
        // Ends the reply here: the base runs the completion hook and the
        // transaction closes the connection.
        m_completed = true;
    } else {
        m_bytes.append(chunk);
    }
    updateAllViews(nullptr, PictureBytesArrived{});
}

void CGopherPictureDoc::TransferComplete()
{
    if (m_completionHandled)
        return;
    // A second call would repeat the status text and the views' message.
    m_completionHandled = true;
    m_done = true;
    if (m_capped) {
        m_problem = tr("The picture is larger than %1 MB, more than a picture window keeps: this is the part "
                       "of it that came. Turn off \"Show pictures in Tarnwick\" in the options to fetch "
                       "it as a file.")
                        .arg(MaxBytes / (1024 * 1024));
        statusText(m_problem);
    } else if (m_bytes.isEmpty()) {
        m_problem = tr("The server sent no picture.");
        statusText(m_problem);
    } else {
        statusText(tr("Received %1 bytes, decoding the picture").arg(m_bytes.size()));
    }
    updateAllViews(nullptr, PictureTransferDone{});
}

// Each result is stored and announced, but only a final one for a non-empty buffer touches the
// problem text. So a decode made midway raises no alarm over missing bytes, and the message about
// an empty reply survives.
void CGopherPictureDoc::setDecode(const PictureDecode &decode)
{
    m_decode = decode;
    if (decode.final && !m_bytes.isEmpty()) {
        const bool cutOff = transferCutOff() || m_capped;
        switch (decode.outcome) {
        case PictureDecode::Outcome::Whole:
            // A capped picture keeps the size message from TransferComplete(), even when the
            // decoder found all the pixels it looked for.
            if (!cutOff)
                m_problem.clear();
            break;
        case PictureDecode::Outcome::Partial:
            if (!m_capped)
                m_problem = cutOff ? tr("The transfer was cut off: this is the part of the picture that came.")
                                   : tr("The picture is damaged or incomplete: this is the part of it "
                                        "that could be decoded.");
            break;
        case PictureDecode::Outcome::Unreadable:
            //: %1 is the decoder's own reason, in English
            m_problem = decode.error.isEmpty()
                            ? tr("Tarnwick cannot read this picture. \"Open with\" hands it to another program.")
                            : tr("Tarnwick cannot read this picture (%1). \"Open with\" hands it to another program.")
                                  .arg(decode.error);
            break;
        case PictureDecode::Outcome::TooLarge:
            m_problem = tr("The picture is %1 × %2 pixels, more than the %3 megapixels Tarnwick shows. "
                           "\"Open with\" hands it to another program.")
                            .arg(decode.size.width())
                            .arg(decode.size.height())
                            .arg(MaxPixels / 1'000'000);
            break;
        }
        statusText(m_problem.isEmpty() ? describe() : m_problem);
    }
    updateAllViews(nullptr, PictureDecoded{});
}

QString CGopherPictureDoc::describe() const
{
    //: %3 is the picture format (PNG, JPEG, ...)
    return tr("%1 × %2 pixels, %3, %4 bytes")
        .arg(m_decode.size.width())
        .arg(m_decode.size.height())
        .arg(formatName(m_decode.format))
        .arg(m_bytes.size());
}

QString CGopherPictureDoc::extension() const
{
    // Lower case first, so that "JPEG" and "jpeg" both give "jpg".
    const QByteArray format = m_decode.format.toLower();
    if (format == "jpeg")
        return QStringLiteral("jpg");
    if (format == "tiff")
        return QStringLiteral("tif");
    // Letters and digits only: the name goes onto a file.
    if (!format.isEmpty())
        return safeExtension(QString::fromLatin1(format));
    return typeExtension(m_item.type());
}

// --- Commands --------------------------------------------------------------------

bool CGopherPictureDoc::onCommand(int id)
{
    if (id == Cmd::FileSave) {
        OnFileSave();
        return true;
    }
    return CTarnwickDoc::onCommand(id);
}

bool CGopherPictureDoc::onUpdateCommand(int id, CommandState &state)
{
    return CTarnwickDoc::onUpdateCommand(id, state);
}

void CGopherPictureDoc::OnUpdateSave(CommandState &state) { state.enabled = m_done && !m_bytes.isEmpty(); }

void CGopherPictureDoc::OnUpdateReload(CommandState &state) { state.enabled = !isBusy(); }

void CGopherPictureDoc::OnFileSave()
{
    // The same condition as in OnUpdateSave(), checked again because the command can arrive
    // without the menu state having been asked for.
    if (!m_done || m_bytes.isEmpty())
        return;
    DownloadName name = downloadName(m_item, [](const QByteArray &) { return QString(); });
    const QString ext = extension();
    // An extension guessed from the item type gives way to the decoded one: "cat.gif" holding a
    // PNG is cut to "cat." and becomes "cat.png". An extension from any other source stays.
    if (name.typeOnly && name.fileName.endsWith(QLatin1Char('.') + name.extension))
        name.fileName = name.fileName.left(name.fileName.size() - name.extension.size()) + ext;
    const DownloadFileTypes types = downloadFileTypes(ext, m_item.type());
    FileDialogRequest request;
    request.title = tr("Save Picture As");
    request.filter = types.filter;
    request.defaultSuffix = ext;
    request.initialName = name.fileName;
    request.initialDirectory =
        displayText(SettingsAccess(m_services.settings()).readText(Sect::Directories, Key::DownloadDirectory));
    request.helpContext = HelpCtx::SaveDownload;
    request.confirmOverwrite = true;
    const QString path = m_services.saveFileName(request);
    if (path.isEmpty())
        return;
    if (saveTo(path))
        statusText(tr("Saved '%1' in %2 ... done").arg(displayText(m_item.title()), path));
}

bool CGopherPictureDoc::saveTo(const QString &path)
{
    FileWriter file;
    if (!file.open(path)) {
        m_services.messageBox(tr("Failed to create the file\n%1\n%2").arg(path, stringText(200 + fileErrorCause(file.error()))),
                              MsgIcon::Exclamation, MsgButtons::Ok, 0);
        return false;
    }
    // Closed before judging: some disks fail only when the last bytes go out.
    const bool written = file.write(m_bytes);
    // close() stands first in the condition so that it runs even after a failed write; the other
    // way round, it would be skipped.
    if (!file.close() || !written) {
        m_services.messageBox(tr("Error writing the file\n%1\n%2").arg(path, stringText(200 + fileErrorCause(file.error()))),
                              MsgIcon::Exclamation, MsgButtons::Ok, 0);
        statusText(tr("Write to file failed"));
        return false;
    }
    return true;
}
