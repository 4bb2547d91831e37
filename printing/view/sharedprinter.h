#pragma once
// The program's one printer, whose settings Print Setup changes for every
// window. It is made the first time something prints or sets up a page:
// making a QPrinter loads the print system's plugin and asks the print
// server for its printers, a third of the time a start took before its
// first window was drawn.
#include <memory>

class QPrinter;

class SharedPrinter {
public:
    SharedPrinter();
    ~SharedPrinter();
    SharedPrinter(const SharedPrinter &) = delete;
    SharedPrinter &operator=(const SharedPrinter &) = delete;

    QPrinter &printer();
    // Whether printer() has been asked for yet.
    bool exists() const { return m_printer != nullptr; }

private:
    std::unique_ptr<QPrinter> m_printer;
};
