// One-off: writes the pictures drawn in code to XPM files, keeping the
// palette letters so the files read as the drawings did, and prints each
// picture's pixel digest for the test that proves the files look the same.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>
#include <cstdio>
#include <map>

#include "core/commandids.h"
#include "toolkit/itemicons.h"
#include "toolkit/toolbarpictures.h"

namespace {
QByteArray digest(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const quint32 big = qToBigEndian(quint32(image.pixel(x, y)));
            hash.addData(QByteArrayView(reinterpret_cast<const char *>(&big), 4));
        }
    return hash.result().toHex().left(16);
}

std::map<QRgb, char> letters()
{
    std::map<QRgb, char> map;
    for (char c : IconArt::Palette) {
        const std::string_view row(&c, 1);
        map[IconArt::render(std::span(&row, 1)).toImage().convertToFormat(QImage::Format_ARGB32).pixel(0, 0)] = c;
    }
    return map;
}

bool writeXpm(const QString &path, const QString &name, const QImage &picture)
{
    static const std::map<QRgb, char> keys = letters();
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QByteArray rows;
    std::map<char, QRgb> used;
    for (int y = 0; y < image.height(); ++y) {
        rows += '"';
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const auto key = keys.find(p);
            if (key == keys.end()) {
                std::fprintf(stderr, "%s: a colour outside the palette\n", qPrintable(path));
                return false;
            }
            used[key->second] = p;
            rows += key->second;
        }
        rows += y + 1 < image.height() ? "\",\n" : "\"\n";
    }
    QByteArray text = "/* XPM */\nstatic const char *const " + name.toLatin1().replace('-', '_') + "_xpm[] = {\n";
    text += '"' + QByteArray::number(image.width()) + ' ' + QByteArray::number(image.height()) + ' '
            + QByteArray::number(qsizetype(used.size())) + " 1\",\n";
    for (const auto &[key, rgb] : used) {
        text += '"' + QByteArray(1, key) + " c ";
        text += qAlpha(rgb) == 0 ? QByteArray("None")
                                 : "#" + QByteArray::number(rgb & 0xffffff, 16).rightJustified(6, '0').toUpper();
        text += "\",\n";
    }
    text += rows + "};\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/icons");
    QDir().mkpath(root + "/items");
    QDir().mkpath(root + "/toolbar");

    const std::pair<int, const char *> list[] = {
        {155, "unknown"},      {146, "text"},    {143, "directory"}, {188, "phone-book"}, {182, "server-error"},
        {151, "binhex"},       {185, "archive"}, {153, "uuencoded"}, {171, "index-search"}, {161, "telnet"},
        {149, "binary"},       {173, "movie"},   {377, "ask"},       {158, "image"},      {363, "mime"},
        {401, "pdf"},          {371, "tn3270"},  {362, "html"},      {361, "inline"},     {175, "sound"},
    };
    const std::pair<DocumentKind, const char *> windows[] = {
        {DocumentKind::Directory, "directory"},          {DocumentKind::Text, "text"},
        {DocumentKind::Transfer, "transfer"},            {DocumentKind::IndexSearch, "index-search"},
        {DocumentKind::PhoneBook, "phone-book"},         {DocumentKind::Telnet, "telnet"},
        {DocumentKind::AttributeInfo, "attribute-info"}, {DocumentKind::AskForm, "ask-form"},
    };
    const std::pair<int, const char *> toolbar[] = {
        {Cmd::FetchBookmark, "fetch-bookmark"}, {Cmd::AddBookmark, "add-bookmark"},
        {Cmd::AddDirectoryBookmark, "add-directory-bookmark"}, {Cmd::EditBookmarks, "edit-bookmarks"},
        {Cmd::HomeGopher, "home"},             {Cmd::GetBookmarkRoot, "bookmark-root"},
        {Cmd::BackTrack, "back-track"},        {Cmd::InfoOnItem, "info"},
        {Cmd::FetchItem, "fetch-item"},        {Cmd::Cancel, "cancel"},
        {Cmd::CancelAll, "cancel-all"},        {Cmd::Find, "find"},
        {Cmd::FindAgain, "find-again"},        {Cmd::FileSave, "save"},
        {Cmd::EditCopy, "copy"},               {Cmd::FilePrint, "print"},
        {Cmd::AppAbout, "about"},              {Cmd::ContextHelp, "context-help"},
    };

    ItemIcons icons;
    std::map<QString, QImage> written;
    bool ok = true;
    const auto put = [&](const QString &file, const char *name, const QImage &image) {
        if (auto seen = written.find(file); seen != written.end()) {
            if (seen->second != image) {
                std::fprintf(stderr, "%s: two pictures for one name\n", qPrintable(file));
                ok = false;
            }
            return;
        }
        written[file] = image;
        ok = writeXpm(file, QString::fromLatin1(name), image) && ok;
    };
    if (std::size(list) != ItemIcons::listIconIds().size() || std::size(toolbar) != ToolbarPictures::commands().size())
        return 1;
    for (const auto &[id, name] : list) {
        const QImage image = icons.listIcon(id).toImage();
        put(root + "/items/" + name + ".xpm", name, image);
        std::printf("list %d %s %s\n", id, name, digest(image).constData());
    }
    for (const auto &[kind, name] : windows) {
        const QIcon icon = icons.documentIcon(kind);
        const QImage small = icon.pixmap(16, 16).toImage();
        put(root + "/items/" + name + ".xpm", name, small);
        std::printf("window %s %s %s\n", name, digest(small).constData(),
                    digest(icon.pixmap(32, 32).toImage()).constData());
    }
    for (const auto &[id, name] : toolbar) {
        const QImage image = ToolbarPictures::picture(id).toImage();
        put(root + "/toolbar/" + name + ".xpm", name, image);
        std::printf("toolbar %d %s %s\n", id, name, digest(image).constData());
    }
    return ok ? 0 : 1;
}
