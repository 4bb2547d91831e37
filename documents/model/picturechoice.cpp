#include "documents/model/picturechoice.h"

#include "core/bookmark.h"
#include "core/itemtypes.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "documents/model/downloadnaming.h"

int pictureAwareTemplateId(const CBookmark &item, bool showPictures)
{
    const int byType = templateIdFor(item);
    if (!showPictures)
        return byType == TemplateId::Picture ? int(TemplateId::Transfer) : byType;
    // A view names the content better than the letter: a text or a file
    // item offered as "image/png" is a picture. Kinds whose window is a
    // dialogue of its own (search, phone book, forms) keep it.
    const bool fetchesContent = byType == TemplateId::Transfer || byType == TemplateId::Text
                                || byType == TemplateId::Directory || byType == TemplateId::Picture;
    if (fetchesContent && !item.isAsk()
        && CBookmark::asciiLower(requestedView(item)).startsWith("image/"))
        return TemplateId::Picture;
    return byType;
}

bool showPicturesSetting(PrivateProfile &settings)
{
    return SettingsAccess(settings).readFlag(Sect::Options, Key::ShowPictures, Default::ShowPictures);
}
