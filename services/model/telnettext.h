#pragma once
// A telnet or 3270 window's document. Nothing is fetched: the item names a
// host and port, and Start hands them to an external terminal program, as
// often as the user asks.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/tarnwickdoc.h"

class TerminalViews;

class CTelnetText : public CTarnwickDoc {
public:
    // views may be null: then only the settings name terminal programs.
    explicit CTelnetText(Services &services, TerminalViews *views = nullptr);

    // Takes the item and enters the window; sends nothing.
    bool OpenItem(const CBookmark &item) override;

    // Starts the terminal program for the item; false when none started.
    bool Start();
    // The command Start runs (empty for an item that is no terminal session).
    QString programFor() const;

    bool onCommand(int id) override;

protected:
    void TransferComplete() override {}

private:
    TerminalViews *m_views;
};

// A terminal command with host and port in place: the first "%host%" and
// the first "%port%" of the program are filled in, or, with neither,
// host and port follow the program. The arguments are split without a
// shell, and host and port are never more than the one argument they
// stand in, whatever they hold; shown is the command as the user reads it.
struct TerminalCommand {
    QStringList arguments;
    QString shown;
};
TerminalCommand terminalCommand(const QString &program, const QString &host, quint16 port);

// The view a Gopher+ terminal request names after its TAB "+", which only
// counts after a selector of two characters or more ("" for none).
QString terminalViewName(const CBookmark &item);

// "Hint: use " and the login name the selector gives, or "No special instructions".
QString loginHint(const CBookmark &item);
