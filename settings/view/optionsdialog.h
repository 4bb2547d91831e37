#pragma once
// User Options: the Gopher+ view choice, host-name clean-up, download
// behaviour, whether pictures open in a window of their own, what the
// Bookmark Editor does after a fetch and whether document windows are
// always maximized.
#include <functional>

#include "settings/view/configdialog.h"

class QCheckBox;
class QRadioButton;

class COptionsDialog : public CConfigDialog {
    Q_OBJECT
public:
    enum { DialogId = 309 };
    // The application keeps the flag in memory and applies it to the active
    // document window at once.
    using AlwaysMaximizedChanged = std::function<void(bool alwaysMaximized)>;

    // Turning the history off asks whether to clear what is kept; this clears it.
    using ClearHistory = std::function<void()>;

    COptionsDialog(Services &services, AlwaysMaximizedChanged onAlwaysMaximized, QWidget *parent,
                   ClearHistory clearHistory = {});

    static bool run(Services &services, QWidget *parent, AlwaysMaximizedChanged onAlwaysMaximized,
                    ClearHistory clearHistory = {});

    void accept() override;

private:
    QCheckBox *addCheck(const QString &text, const QString &name);
    QRadioButton *addRadio(const QString &text, const QString &name);
    void load();
    int fetchAction() const;

    AlwaysMaximizedChanged m_onAlwaysMaximized;
    QCheckBox *m_autoSelectView = nullptr;
    QCheckBox *m_autoStripDots = nullptr;
    QCheckBox *m_autoFileName = nullptr;
    QCheckBox *m_autoViewFile = nullptr;
    QCheckBox *m_showPictures = nullptr;
    QRadioButton *m_keepEditor = nullptr;
    QRadioButton *m_closeEditor = nullptr;
    QRadioButton *m_minimizeEditor = nullptr;
    QCheckBox *m_alwaysMaximized = nullptr;
    ClearHistory m_clearHistory;
    QCheckBox *m_keepHistory = nullptr;
};
