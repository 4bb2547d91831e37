#pragma once
#include <QString>

// What an update handler decides for one command.
struct CommandState {
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    QString text;          // empty: keep the menu text
};

// Documents, views, frames, the main window and the application take part in
// command routing through this interface. A target that knows a command
// answers true; the router stops at the first one that does.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual bool onCommand(int id) { (void)id; return false; }
    virtual bool onUpdateCommand(int id, CommandState &state) { (void)id; (void)state; return false; }
};
