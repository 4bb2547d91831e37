#include "settings/view/fontslots.h"

#include <QCoreApplication>
#include <QFontDialog>
#include <algorithm>

#include "core/commandids.h"
#include "core/services.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"

namespace {

FontDescription screenDefault(qint16 height, quint8 quality, quint8 pitchAndFamily, const char *face = "")
{
    FontDescription d;
    d.height = height;
    d.weight = 400;
    d.quality = quality;
    d.pitchAndFamily = pitchAndFamily;
    d.faceName = face;
    return d;
}

std::optional<QFont> runQtFontDialog(const QFont &initial, FontKind kind, QWidget *parent)
{
    bool ok = false;
    const QString title = kind == FontKind::Printer ? QObject::tr("Printer Font") : QObject::tr("Font");
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent, title);
    if (!ok)
        return std::nullopt;
    return chosen;
}

} // namespace

FontSlots::FontSlots(Services &services, QObject *parent)
    : QObject(parent), m_services(services), m_runDialog(runQtFontDialog)
{
}

FontSlots::~FontSlots() = default;

QByteArray FontSlots::section(FontKind kind)
{
    switch (kind) {
    case FontKind::Directory: return Sect::DirFont;
    case FontKind::Text: return Sect::TextFont;
    case FontKind::Phone: return Sect::PhoneFont;
    case FontKind::Ask: return Sect::AskFont;
    case FontKind::Printer: return Sect::PrinterFont;
    }
    return {};
}

std::optional<FontKind> FontSlots::kindForCommand(int command)
{
    switch (command) {
    case Cmd::FontDirectory: return FontKind::Directory;
    case Cmd::FontText: return FontKind::Text;
    case Cmd::FontPhone: return FontKind::Phone;
    case Cmd::FontAsk: return FontKind::Ask;
    case Cmd::FontPrinter: return FontKind::Printer;
    default: return std::nullopt;
    }
}

FontDescription FontSlots::defaults(FontKind kind)
{
    using namespace FontPitch;
    using namespace FontFamily;
    switch (kind) {
    case FontKind::Directory: return screenDefault(-11, 2, quint8(Variable | Swiss));
    case FontKind::Text: return screenDefault(-12, 2, Fixed);
    case FontKind::Phone: return screenDefault(-13, 1, quint8(Fixed | Modern), "Courier New");
    case FontKind::Ask: return screenDefault(-11, 1, quint8(Fixed | Modern), "Courier New");
    case FontKind::Printer: break;
    }
    return {};
}

bool FontSlots::notifies(FontKind kind)
{
    return kind == FontKind::Directory || kind == FontKind::Text || kind == FontKind::Phone;
}

QFont FontSlots::font(FontKind kind)
{
    if (kind == FontKind::Printer)
        return printerFont().value_or(font(FontKind::Text));
    Slot &s = slot(kind);
    if (s.needsCreation) {
        s.needsCreation = false;
        SettingsAccess settings(m_services.settings());
        s.current = FontDescriptions::read(settings, section(kind));
        // Written against all zeros so that a first run leaves the defaults
        // in the file, where the user can see and edit them.
        s.stored = FontDescription{};
        if (!s.current.isStored())
            FontDescriptions::write(settings, section(kind), defaults(kind), s.stored);
        else
            s.stored = s.current;
        s.current = s.stored;
        s.font = FontDescriptions::toQFont(s.current);
    }
    return s.font;
}

FontDescription FontSlots::description(FontKind kind) const { return slot(kind).current; }

void FontSlots::setFont(FontKind kind, const FontDescription &description)
{
    Slot &s = slot(kind);
    SettingsAccess settings(m_services.settings());
    // Another copy of the program may have written the section since we
    // read it; only what differs from the file now is written.
    s.stored = FontDescriptions::read(settings, section(kind));
    FontDescriptions::write(settings, section(kind), description, s.stored);
    s.current = description;
    if (kind == FontKind::Printer) {
        m_printerRead = true;
        return;
    }
    s.font = QFont();
    s.needsCreation = true;
    for (const QPointer<QObject> &view : std::as_const(s.views)) {
        if (view)
            QCoreApplication::postEvent(view, new QEvent(FontChanged::EventType));
    }
}

void FontSlots::registerView(FontKind kind, QObject *view)
{
    if (!view || !notifies(kind))
        return;
    QList<QPointer<QObject>> &views = slot(kind).views;
    views.removeIf([](const QPointer<QObject> &v) { return v.isNull(); });
    if (!views.contains(view))
        views.append(view);
}

void FontSlots::unregisterView(FontKind kind, QObject *view)
{
    slot(kind).views.removeIf([view](const QPointer<QObject> &v) { return v.isNull() || v == view; });
}

bool FontSlots::chooseFont(FontKind kind, QWidget *parent)
{
    FontDescription opened = FontDescriptions::read(SettingsAccess(m_services.settings()), section(kind));
    if (kind == FontKind::Printer) {
        slot(kind).current = opened;
        m_printerRead = true;
        if (!opened.isStored()) {
            font(FontKind::Text);
            opened = slot(FontKind::Text).current;
        }
    }
    const QFont initial = FontDescriptions::toQFont(opened);
    const std::optional<QFont> chosen = m_runDialog(initial, kind, parent);
    if (!chosen)
        return false;
    // The dialog offers no effects: whatever its effect boxes say is dropped.
    QFont plain = *chosen;
    plain.setUnderline(initial.underline());
    plain.setStrikeOut(false);
    setFont(kind, FontDescriptions::fromQFont(plain, opened));
    return true;
}

void FontSlots::reloadPrinterSlot()
{
    Slot &s = slot(FontKind::Printer);
    s.current = FontDescriptions::read(SettingsAccess(m_services.settings()), section(FontKind::Printer));
    s.stored = s.current;
    m_printerRead = true;
}

std::optional<QFont> FontSlots::printerFont()
{
    reloadPrinterSlot();
    const FontDescription &d = slot(FontKind::Printer).current;
    if (!d.isStored())
        return std::nullopt;
    return FontDescriptions::toQFont(d);
}

bool FontSlots::usePrinterFont()
{
    // While the section holds no font the menu does not read it each time it
    // is shown; the printer font command reads it again.
    if (!m_printerRead || slot(FontKind::Printer).current.isStored())
        reloadPrinterSlot();
    if (!slot(FontKind::Printer).current.isStored())
        return false;
    return SettingsAccess(m_services.settings()).readFlag(Sect::PrinterSettings, Key::UsePrinterFont, false);
}

void FontSlots::toggleUsePrinterFont()
{
    if (!m_printerRead)
        reloadPrinterSlot();
    if (!slot(FontKind::Printer).current.isStored())
        return;
    SettingsAccess settings(m_services.settings());
    const bool on = settings.readFlag(Sect::PrinterSettings, Key::UsePrinterFont, false);
    settings.writeFlag(Sect::PrinterSettings, Key::UsePrinterFont, !on);
}
