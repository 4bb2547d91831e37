#pragma once
// Whether an item opens in a picture window: the picture letters do, and
// so does any item whose Gopher+ request asks for an image view, while the
// user lets the program show pictures; otherwise they download as files.
class CBookmark;
class PrivateProfile;

// The template id the item opens, the picture option applied to the
// item-type table's choice.
int pictureAwareTemplateId(const CBookmark &item, bool showPictures);

// "Show pictures in Tarnwick" as the settings file has it.
bool showPicturesSetting(PrivateProfile &settings);
