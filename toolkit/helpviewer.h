#pragma once
// Shows help topics by context number in a small non-modal window, answers
// F1 anywhere and runs the context-help mode (Shift+F1: click on a command
// or a window to get its topic).
//
// Windows name their topic with the dynamic property "helpContext" (an int);
// F1 walks up from the focus widget to the first one that has it.
#include <QObject>
#include <QPointer>
#include <memory>

#include "toolkit/helpfile.h"

class QTextBrowser;
class QWidget;

class HelpViewer : public QObject {
    Q_OBJECT
public:
    explicit HelpViewer(const QString &helpFilePath, QObject *parent = nullptr);
    ~HelpViewer() override;

    // The file is read when first needed: a start shows no help.
    bool isLoaded() const { return file(), m_loaded; }
    const HelpFile &helpFile() const { return file(); }

    // Shows the topic, or the index for 0 and numbers without a topic.
    void showTopic(int helpContext);
    // The topic of the widget's help context (see above); 0 shows the index.
    void showHelpFor(const QWidget *widget);
    static int helpContextOf(const QWidget *widget);

    // Context of the topic on display, 0 for the index.
    int shownContext() const { return m_shownContext; }
    // The window that showed the last topic, or null.
    QTextBrowser *window() const;

    // F1 and Shift+F1 in every window of the application that has no
    // shortcut of its own for them (dialogs, above all).
    void installKeyHandler();

    // Closes every help window; the program is about to end.
    void closeWindows();

    void beginContextHelp();
    void endContextHelp();
    bool inContextHelp() const { return m_contextHelp; }

signals:
    void contextHelpChanged(bool active);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTextBrowser *windowForNow();
    QString topicHtml(int helpContext, int *shown) const;
    bool contextHelpClick(QObject *watched, QEvent *event);

    const HelpFile &file() const;

    QString m_path;
    mutable HelpFile m_file;
    mutable bool m_read = false;
    mutable bool m_loaded = false;
    int m_shownContext = 0;
    bool m_contextHelp = false;
    bool m_keysInstalled = false;
    std::unique_ptr<QTextBrowser> m_window;
    // While a modal dialog runs, other windows take no input, so its help is
    // shown in a window that belongs to the dialog and closes with it.
    QPointer<QTextBrowser> m_modalWindow;
    QPointer<QTextBrowser> m_lastWindow;
    // Qt gives a clicked widget the focus before any filter sees the click.
    QPointer<QWidget> m_focusBeforeClick;
};
