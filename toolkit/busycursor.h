#pragma once
// The wait cursor for as long as the guard lives. Harmless without a GUI
// application (tests and the dump mode).
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool m_shown = false;
};
