#pragma once
// Puts the dialogs in front of the view registry, the language table and
// the view choice, which only know them as functions to call.
#include <functional>

class CLanguageTable;
class CViewChooser;
class CViewRegistry;
class ItemIcons;
class QWidget;
class Services;

// parent: the window the dialogs open over, asked for at each opening.
void attachViewDialogs(Services &services, CViewRegistry &views, CLanguageTable &languages, CViewChooser &chooser,
                       std::function<QWidget *()> parent, ItemIcons *icons = nullptr);
