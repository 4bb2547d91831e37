#pragma once
// The history window: every item opened, newest first. Typing filters by
// title and URL; Enter or a double click opens the marked entries, Delete
// removes them, Clear All empties the history after asking. Like the other
// list windows it draws in the directory font, prints, and copies the
// marked entries (as URLs).
#include <QByteArray>
#include <QWidget>
#include <functional>

#include "printing/view/printmanager.h"

class CHistoryListModel;
class CHistoryStore;
class FontSlots;
class QLineEdit;
class QLabel;
class QPrinter;
class QTreeView;
class Services;
class SharedPrinter;

class CHistoryWindow : public QWidget, public CPrintManager {
    Q_OBJECT
public:
    // Opens an entry: its URL and title.
    using Opener = std::function<void(const QByteArray &url, const QByteArray &title)>;

    CHistoryWindow(Services &services, CHistoryStore &store, FontSlots &fonts, SharedPrinter *printer,
                   Opener open, QWidget *parent);
    ~CHistoryWindow() override;

    // The one history window of mainWindow: brought forward, or made.
    static CHistoryWindow *show(Services &services, CHistoryStore &store, FontSlots &fonts,
                                SharedPrinter *printer, Opener open, QWidget *mainWindow);

    QTreeView *list() const { return m_list; }
    QLineEdit *filterField() const { return m_filter; }
    CHistoryListModel *model() const { return m_model; }

    void openMarked();
    void deleteMarked();
    void clearAll();
    void copyMarked();

    QString GetPrintTitle() const override;
    int GetPrintLineCount() const override;
    QString GetPrintLine(int line) const override;
    QFont GetPrintFont() const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<int> markedRows() const;
    void applyFont();
    void updateCount();

    CHistoryStore &m_store;
    FontSlots &m_fonts;
    Opener m_open;
    CHistoryListModel *m_model;
    QLineEdit *m_filter;
    QTreeView *m_list;
    QLabel *m_count;
};
