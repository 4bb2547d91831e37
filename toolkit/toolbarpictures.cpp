#include "toolkit/toolbarpictures.h"

#include <array>

#include "core/commandids.h"
#include "toolkit/iconfiles.h"

namespace {

struct ToolbarPicture {
    int commandId;
    const char *file;
};

constexpr ToolbarPicture kPictures[] = {
    {Cmd::FetchBookmark, "fetch-bookmark"},
    {Cmd::AddBookmark, "add-bookmark"},
    {Cmd::AddDirectoryBookmark, "add-directory-bookmark"},
    {Cmd::EditBookmarks, "edit-bookmarks"},
    {Cmd::HomeGopher, "home"},
    {Cmd::GetBookmarkRoot, "bookmark-root"},
    {Cmd::Back, "back"},
    {Cmd::Forward, "forward"},
    {Cmd::BackTrack, "back-track"},
    {Cmd::InfoOnItem, "info"},
    {Cmd::FetchItem, "fetch-item"},
    {Cmd::Cancel, "cancel"},
    {Cmd::CancelAll, "cancel-all"},
    {Cmd::Find, "find"},
    {Cmd::FindAgain, "find-again"},
    {Cmd::FileSave, "save"},
    {Cmd::EditCopy, "copy"},
    {Cmd::FilePrint, "print"},
    {Cmd::AppAbout, "about"},
    {Cmd::ContextHelp, "context-help"},
};

constexpr std::array<int, std::size(kPictures)> commandIds()
{
    std::array<int, std::size(kPictures)> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i)
        ids[i] = kPictures[i].commandId;
    return ids;
}
constexpr auto kCommandIds = commandIds();

} // namespace

namespace ToolbarPictures {

std::span<const int> commands()
{
    return kCommandIds;
}

QString pictureName(int commandId)
{
    for (const ToolbarPicture &p : kPictures) {
        if (p.commandId == commandId)
            return QStringLiteral("toolbar/") + QLatin1String(p.file);
    }
    return {};
}

QStringList pictureFiles()
{
    QStringList files;
    for (const ToolbarPicture &p : kPictures)
        files.append(IconFiles::pictureFile(QStringLiteral("toolbar/") + QLatin1String(p.file)));
    return files;
}

QPixmap picture(int commandId, qreal devicePixelRatio)
{
    const QString name = pictureName(commandId);
    return name.isEmpty() ? QPixmap() : IconFiles::loadFor(name, devicePixelRatio);
}

QIcon toolbarIcon(int commandId)
{
    const QString name = pictureName(commandId);
    return name.isEmpty() ? QIcon() : IconFiles::icon(name);
}

} // namespace ToolbarPictures
