#pragma once
// Modal message boxes with an icon, a button set and an optional help
// context. The Help button shows the topic and leaves the box open.
#include <QString>

#include "core/services.h"

class HelpViewer;
class QAbstractButton;
class QWidget;

// Returns one of MsgAnswer. helpContext 0: no Help button. help may be null
// (the button is then left out too).
int showMessage(QWidget *parent, const QString &text, MsgIcon icon, MsgButtons buttons,
                int helpContext, HelpViewer *help);

// Makes an existing button of a dialog show a help topic instead of doing
// what its role would do (a message box's buttons all close it otherwise).
// The context is read from the dialog's "helpContext" property when
// helpContext is 0.
void bindHelpButton(QAbstractButton *button, HelpViewer *help, int helpContext = 0);
