#pragma once
// Command numbers as the menu, the toolbar and the string table know them.
namespace Cmd {
enum : int {
    NewGopherItem = 116,
    HomeGopher = 118,
    AddBookmark = 121,
    EditBookmarks = 122,
    WinSockInfo = 127,
    HomeGopherServer = 128,
    FontDirectory = 131,
    FontText = 134,
    LocalDirectories = 193,
    Viewers = 196,
    FontPhone = 356,
    FontPrinter = 357,
    UsePrinterFont = 358,
    TelnetPath = 359,
    DeleteFiles = 360,
    TrustedCertificates = 361,
    Cancel = 382,
    CancelAll = 383,
    FetchItem = 1000,
    InfoOnItem = 1001,
    EditViews = 1002,
    PreferredView = 1003,
    Languages = 1004,
    UserOptions = 1005,
    Find = 1006,
    FindAgain = 1007,
    GetBookmarkRoot = 1008,
    FetchItemAs = 1009,
    Categories = 1010,
    FontAsk = 1011,
    FetchBookmark = 1012,
    Reload = 1013,
    BackTrack = 1015,
    AddDirectoryBookmark = 1016,
    History = 1040,
    Back = 1041,
    Forward = 1042,
    EditCopyBytes = 1043,
    // View > Encoding: one command per choice of TextEncoding::choices(),
    // in its order.
    EncodingFirst = 1100,
    EncodingLast = 1139,
    FileClose = 57602,
    FileSave = 57603,
    FilePageSetup = 57605,
    FilePrintSetup = 57606,
    FilePrint = 57607,
    FilePrintPreview = 57608,
    EditCopy = 57634,
    WindowArrange = 57649,
    WindowCascade = 57650,
    WindowTile = 57651,
    AppAbout = 57664,
    AppExit = 57665,
    HelpIndex = 57666,
    HelpUsing = 57667,
    ContextHelp = 57668,
    Help = 57669,
    NextPane = 57680,
    PrevPane = 57681,
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
};
}

// String-table ids that are not command prompts.
namespace Str {
enum : int {
    AppName = 3,
    Ready = 57345,          // "Tarnwick is ready ... press F1 for help"
    ContextHelpMode = 57346,
};
}

// Help context numbers of the failure messages.
namespace HelpCtx {
enum : int {
    SocketCreate = 364,
    HostLookup = 365,
    LookupReply = 366,
    Connect = 367,
    ConnectEvent = 368,
    Send = 369,
    ServerError = 370,
    Clipboard = 371,
    SocketsStartup = 372,
    SaveText = 375,
    SaveDownload = 376,
};
}
