#pragma once
// The base of every child window: a sub-window of the main window's MDI
// area that shows one document through one view.
//
// Ownership: each document is shown by exactly one frame, and that frame
// owns it (a unique_ptr). The frame is deleted when it closes; on the way
// it unregisters the view and itself as observers, deletes the view and
// then the document, so no observer is ever left pointing at a dead object.
#include <QList>
#include <QMdiSubWindow>
#include <functional>
#include <memory>

#include "core/commandtarget.h"
#include "core/document.h"

// The pieces of a view: the widget shown in the frame, and the interfaces
// it implements (the target may be null for a view without commands).
struct ViewParts {
    QWidget *widget = nullptr;
    DocumentObserver *observer = nullptr;
    CommandTarget *target = nullptr;
};

class ChildFrameBase : public QMdiSubWindow, public CommandTarget, private DocumentObserver {
    Q_OBJECT
public:
    explicit ChildFrameBase(QWidget *parent = nullptr);
    ~ChildFrameBase() override;

    // Takes the document and the view; the view becomes the frame's widget
    // and an observer of the document.
    void attach(std::unique_ptr<CDocument> document, const ViewParts &view);

    CDocument *document() const { return m_document.get(); }
    QWidget *view() const { return m_view.widget; }
    DocumentObserver *viewObserver() const { return m_view.observer; }

    // The routing order inside a frame: its view, its document, the frame.
    QList<CommandTarget *> commandTargets();

    // The frame of a document shown in the area, or null.
    static ChildFrameBase *frameOf(const CDocument *document, const QList<QMdiSubWindow *> &frames);

    // The document's status line. Frames with a status bar of their own
    // override this; the default hands the text to the forwarder (the main
    // window's status bar, as the application wires it).
    virtual void statusText(const QString &text);
    void setStatusForwarder(std::function<void(const QString &)> forward) { m_forward = std::move(forward); }

    // Close (57602) is the frame's own command.
    bool onCommand(int id) override;
    bool onUpdateCommand(int id, CommandState &state) override;

signals:
    // Emitted as the frame starts to go away, while document and view still
    // exist: the last moment to drop references to them (window tables).
    void closingDocument(CDocument *document);

protected:
    // The widget the frame shows around its view: a frame kind with a
    // status bar of its own puts the view into a container here.
    virtual QWidget *wrapView(QWidget *view) { return view; }

private:
    void documentChanged(CDocument *, const DocumentNotice &) override {}
    void titleChanged(CDocument *document) override;

    std::unique_ptr<CDocument> m_document;
    ViewParts m_view;
    std::function<void(const QString &)> m_forward;
};
