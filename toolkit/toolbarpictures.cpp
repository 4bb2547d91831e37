#include "toolkit/toolbarpictures.h"

#include <array>

#include "core/commandids.h"
#include "toolkit/itemicons.h"

namespace {

using Art = std::string_view;

constexpr Art kFetchBookmark[] = {
    "................",
    "..rrrrr.........",
    "..rrrrr.........",
    "..rrrrr.........",
    "..rrrrr....e....",
    "..rrrrr....ee...",
    "..rrrrr.eeeeee..",
    "..rrrrr.eeeeeee.",
    "..rrrrr.eeeeee..",
    "..rrrrr....ee...",
    "..rrrrr....e....",
    "..rr.rr.........",
    "..r...r.........",
    "................",
    "................",
};

constexpr Art kAddBookmark[] = {
    "................",
    "..rrrrr.........",
    "..rrrrr.........",
    "..rrrrr.........",
    "..rrrrr....ee...",
    "..rrrrr....ee...",
    "..rrrrr..eeeeee.",
    "..rrrrr..eeeeee.",
    "..rrrrr....ee...",
    "..rrrrr....ee...",
    "..rrrrr.........",
    "..rr.rr.........",
    "..r...r.........",
    "................",
    "................",
};

constexpr Art kAddDirectoryBookmark[] = {
    "................",
    "..........rrrrr.",
    "..........rrrrr.",
    ".oooo.....rrrrr.",
    "oyyyyooooorrrrr.",
    "oyyyyyyyyyrrrrr.",
    "oyyyyyyyyyrrrrr.",
    "oyyyyyyyyyrrrrr.",
    "oyyyyyyyyyrrrrr.",
    "oyyyyyyyyyrrorr.",
    "oyyyyyyyyyryo.r.",
    "oyyyyyyyyyyyo...",
    "ooooooooooooo...",
    "................",
    "................",
};

constexpr Art kEditBookmarks[] = {
    "................",
    "..rrrrr.........",
    "..rrrrr.........",
    "..rrrrr.........",
    "..rrrrr.........",
    "..rrrrr.........",
    "..rrrrr.......d.",
    "..rrrrr......dd.",
    "..rrrrr.....oyo.",
    "..rrrrr....oyo..",
    "..rrrrr...oyo...",
    "..rr.rr..oyo....",
    "..r...r.tto.....",
    "........k.......",
    "................",
};

constexpr Art kHome[] = {
    "................",
    ".......kk.......",
    "......krrk......",
    ".....krrrrk.....",
    "....krrrrrrk....",
    "...krrrrrrrrk...",
    "..krrrrrrrrrrk..",
    ".krrrrrrrrrrrrk.",
    "...kwwwwwwwwk...",
    "...kwllwwwwwk...",
    "...kwllwnnnwk...",
    "...kwwwwnnnwk...",
    "...kwwwwnnnwk...",
    "...kkkkkkkkkk...",
    "................",
};

constexpr Art kBookmarkRoot[] = {
    "................",
    "................",
    ".oooo...........",
    "oyyyyoooooooooo.",
    "oyyyyyyyyyyyyyo.",
    "oyyyyyyeyyyyyyo.",
    "oyyyyyeeeyyyyyo.",
    "oyyyyeeeeeyyyyo.",
    "oyyyeeeeeeeyyyo.",
    "oyyyyyeeeyyyyyo.",
    "oyyyyyeeeyyyyyo.",
    "oyyyyyeeeyyyyyo.",
    "oyyyyyyyyyyyyyo.",
    "ooooooooooooooo.",
    "................",
};

constexpr Art kBackTrack[] = {
    "................",
    "................",
    "......e.........",
    ".....ee.........",
    "....eee.........",
    "...eeeeeeeeeeee.",
    "..eeeeeeeeeeeee.",
    ".eeeeeeeeeeeeee.",
    "..eeeeeeeeeeeee.",
    "...eeeeeeeeeeee.",
    "....eee.........",
    ".....ee.........",
    "......e.........",
    "................",
    "................",
};

constexpr Art kInfo[] = {
    ".....bbbbbb.....",
    "...bbbbbbbbbb...",
    "..bbbbbwwbbbbb..",
    "..bbbbbwwbbbbb..",
    ".bbbbbbbbbbbbbb.",
    ".bbbbbwwwbbbbbb.",
    ".bbbbbbwwbbbbbb.",
    ".bbbbbbwwbbbbbb.",
    ".bbbbbbwwbbbbbb.",
    ".bbbbbbwwbbbbbb.",
    "..bbbbwwwwbbbb..",
    "..bbbbbbbbbbbb..",
    "...bbbbbbbbbb...",
    ".....bbbbbb.....",
    "................",
};

constexpr Art kFetchItem[] = {
    ".....kkkkkk.....",
    ".....kwwwwkk....",
    ".....kwwwwkwk...",
    ".....kwwwwkkkk..",
    ".....kwewwwwwk..",
    ".....kweewwwwk..",
    ".eeeeeeeeewwwk..",
    ".eeeeeeeeeewwk..",
    ".eeeeeeeeewwwk..",
    ".....kweewwwwk..",
    ".....kwewwwwwk..",
    ".....kwwwwwwwk..",
    ".....kwdddddwk..",
    ".....kwwwwwwwk..",
    ".....kkkkkkkkk..",
};

constexpr Art kCancel[] = {
    ".....rrrrrr.....",
    "....rrrrrrrr....",
    "...rrrrrrrrrr...",
    "..rrwwrrrrwwrr..",
    ".rrrrwwrrwwrrrr.",
    ".rrrrrwwwwrrrrr.",
    ".rrrrrrwwrrrrrr.",
    ".rrrrrwwwwrrrrr.",
    ".rrrrwwrrwwrrrr.",
    "..rrwwrrrrwwrr..",
    "...rrrrrrrrrr...",
    "....rrrrrrrr....",
    ".....rrrrrr.....",
    "................",
    "................",
};

constexpr Art kCancelAll[] = {
    "...RRRR.........",
    "..RRRRRR........",
    ".RRRRRRRR.......",
    "RRRRRRRRRR......",
    "RRRRRRRRrrrr....",
    "RRRRRRRrrrrrr...",
    "RRRRRRrwwrrwwr..",
    ".RRRRrrrwwwwrrr.",
    "..RRRrrrrwwrrrr.",
    "...RRrrrwwwwrrr.",
    ".....rrwwrrwwrr.",
    "......rrrrrrrr..",
    ".......rrrrrr...",
    "........rrrr....",
    "................",
};

constexpr Art kFind[] = {
    "................",
    "....kkkkk.......",
    "...kwwlllk......",
    "..kwllllllk.....",
    "..kwllllllk.....",
    "..klllllllk.....",
    "..klllllllk.....",
    "..klllllllk.....",
    "...klllllkn.....",
    "....kkkkknn.....",
    "..........nnn...",
    "...........nnn..",
    "............nnn.",
    ".............nn.",
    "................",
};

constexpr Art kFindAgain[] = {
    "................",
    "....kkkkk.......",
    "...kwwlllk......",
    "..kwllllllk.....",
    "..kwllllllk.....",
    "..klllllllk.....",
    "..klllllllk.....",
    "..klllllllk.....",
    "...klllllkn.....",
    "....kkkkknn.....",
    "....e.....nnn...",
    "eeeeee.....nnn..",
    "eeeeeee.....nnn.",
    "eeeeee.......nn.",
    "....e...........",
};

constexpr Art kSave[] = {
    ".bbbgggggggbbb..",
    ".bbbggggkkgbbbb.",
    ".bbbggggkkgbbbb.",
    ".bbbggggkkgbbbb.",
    ".bbbgggggggbbbb.",
    ".bbbbbbbbbbbbbb.",
    ".bbbbbbbbbbbbbb.",
    ".bbwwwwwwwwwwbb.",
    ".bbwddddddddwbb.",
    ".bbwwwwwwwwwwbb.",
    ".bbwddddddddwbb.",
    ".bbwwwwwwwwwwbb.",
    ".bbwwwwwwwwwwbb.",
    ".bbbbbbbbbbbbbb.",
    "................",
};

constexpr Art kCopy[] = {
    ".kkkkkkkkk......",
    ".kwwwwwwwk......",
    ".kwdddddwk......",
    ".kwwwwwwwk......",
    ".kwdddkkkkkkkkk.",
    ".kwwwwkwwwwwwwk.",
    ".kwdddkwwwwwwwk.",
    ".kwwwwkwdddddwk.",
    ".kwdddkwwwwwwwk.",
    ".kwwwwkwdddddwk.",
    ".kkkkkkwwwwwwwk.",
    "......kwdddddwk.",
    "......kwwwwwwwk.",
    "......kwdddwwwk.",
    "......kkkkkkkkk.",
};

constexpr Art kPrint[] = {
    "....kkkkkkkk....",
    "....kwwwwwwk....",
    "....kwwwwwwk....",
    "....kwwwwwwk....",
    "..kkkkkkkkkkkk..",
    ".kggggggggggggk.",
    ".kggggggggggegk.",
    ".kggggggggggggk.",
    ".kgkkkkkkkkkkgk.",
    ".kkkkwwwwwwkkkk.",
    "....kwddddwk....",
    "....kwwwwwwk....",
    "....kwddddwk....",
    "....kwwwwwwk....",
    "....kkkkkkkk....",
};

constexpr Art kAbout[] = {
    "..oooooooooooo..",
    ".oyyyyyyyyyyyyo.",
    ".oyyyykkkkyyyyo.",
    ".oyyykkyykkyyyo.",
    ".oyyyyyyykkyyyo.",
    ".oyyyyyykkyyyyo.",
    ".oyyyyykkyyyyyo.",
    ".oyyyyyyyyyyyyo.",
    ".oyyyyykkyyyyyo.",
    ".oyyyyyyyyyyyyo.",
    "..oyyoooooooooo.",
    "..oyo...........",
    "..oo............",
    "..o.............",
    "................",
};

constexpr Art kContextHelp[] = {
    "k...............",
    "kk..............",
    "kwk.......bbbb..",
    "kwwk.....bb..bb.",
    "kwwwk........bb.",
    "kwwwwk......bb..",
    "kwwwwwk....bb...",
    "kwwwwwwk........",
    "kwwwwkkkk..bb...",
    "kwkwwk..........",
    "kk.kwwk.........",
    "k...kwwk........",
    ".....kk.........",
    "................",
    "................",
};

struct ToolbarPicture {
    int commandId;
    std::span<const Art> art;
};

constexpr ToolbarPicture kPictures[] = {
    {Cmd::FetchBookmark, kFetchBookmark},
    {Cmd::AddBookmark, kAddBookmark},
    {Cmd::AddDirectoryBookmark, kAddDirectoryBookmark},
    {Cmd::EditBookmarks, kEditBookmarks},
    {Cmd::HomeGopher, kHome},
    {Cmd::GetBookmarkRoot, kBookmarkRoot},
    {Cmd::BackTrack, kBackTrack},
    {Cmd::InfoOnItem, kInfo},
    {Cmd::FetchItem, kFetchItem},
    {Cmd::Cancel, kCancel},
    {Cmd::CancelAll, kCancelAll},
    {Cmd::Find, kFind},
    {Cmd::FindAgain, kFindAgain},
    {Cmd::FileSave, kSave},
    {Cmd::EditCopy, kCopy},
    {Cmd::FilePrint, kPrint},
    {Cmd::AppAbout, kAbout},
    {Cmd::ContextHelp, kContextHelp},
};

constexpr bool allWellFormed()
{
    for (const ToolbarPicture &p : kPictures) {
        if (!IconArt::isPicture(p.art, ToolbarPictures::Width, ToolbarPictures::Height))
            return false;
    }
    return true;
}
static_assert(allWellFormed(), "every toolbar picture is 16 x 15 in palette letters");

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

QPixmap picture(int commandId)
{
    for (const ToolbarPicture &p : kPictures) {
        if (p.commandId == commandId)
            return IconArt::render(p.art);
    }
    return {};
}

QIcon toolbarIcon(int commandId)
{
    const QPixmap pixmap = picture(commandId);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

} // namespace ToolbarPictures
