#pragma once
// One font per kind of window, and one for the printer: what the settings
// file holds, the font the views draw with (made when first asked for and
// again after each change), the views to tell when it changes, and the
// commands of the Fonts menu.
#include <QEvent>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>

#include "settings/view/fontdescription.h"

class QWidget;
class Services;

enum class FontKind { Directory, Text, Phone, Ask, Printer };

// Posted (never sent) to every registered view of a kind when its font
// changes, so views re-lay themselves out after the command has finished.
// The view asks FontSlots::font() again on receipt.
namespace FontChanged {
inline constexpr QEvent::Type EventType = QEvent::Type(QEvent::User + 20);
}

class FontSlots : public QObject {
    Q_OBJECT
public:
    // Asks for a font starting from initial; no value when cancelled.
    using DialogRunner = std::function<std::optional<QFont>(const QFont &initial, FontKind kind, QWidget *parent)>;

    explicit FontSlots(Services &services, QObject *parent = nullptr);
    ~FontSlots() override;

    static QByteArray section(FontKind kind);
    // The slot a font command (131, 134, 356, 1011, 357) chooses for.
    static std::optional<FontKind> kindForCommand(int command);

    // The kind's font. The first call after start or after a change reads
    // the section, storing the kind's defaults when it holds no font. The
    // printer kind gives the printer font when one is stored, else the text
    // font.
    QFont font(FontKind kind);
    // What the kind's slot currently describes (after font() or a change).
    FontDescription description(FontKind kind) const;
    // The defaults a screen kind stores on first use; all zeros for the printer.
    static FontDescription defaults(FontKind kind);

    // Writes the fields that differ from what the section holds, drops the
    // kind's font so that the next font() makes it again, and posts the
    // notice to the kind's views.
    void setFont(FontKind kind, const FontDescription &description);

    // Directory, text and phone-book views register; views of other kinds
    // are ignored. A destroyed view drops out by itself.
    void registerView(FontKind kind, QObject *view);
    void unregisterView(FontKind kind, QObject *view);

    // The Fonts commands: the dialog starts from the section as stored (the
    // printer from the text font while it has none); OK stores the choice.
    bool chooseFont(FontKind kind, QWidget *parent);
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    // The printer font when one is stored.
    std::optional<QFont> printerFont();
    // The check mark of Use Printer Font: a printer font is stored and the
    // flag is on. Printing uses the printer font exactly when this holds.
    bool usePrinterFont();
    // Flips the stored flag; does nothing while no printer font is known.
    void toggleUsePrinterFont();

private:
    struct Slot {
        FontDescription current;
        FontDescription stored;
        QFont font;
        bool needsCreation = true;
        QList<QPointer<QObject>> views;
    };
    static constexpr int KindCount = 5;
    static bool notifies(FontKind kind);

    Slot &slot(FontKind kind) { return m_slots[size_t(kind)]; }
    const Slot &slot(FontKind kind) const { return m_slots[size_t(kind)]; }
    void reloadPrinterSlot();

    Services &m_services;
    std::array<Slot, KindCount> m_slots;
    bool m_printerRead = false;
    DialogRunner m_runDialog;
};
