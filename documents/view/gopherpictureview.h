#pragma once
// A picture window: the picture as it arrives, scaled to fit or zoomed, a
// line that says what is wrong with it when something is, and the buttons
// that zoom it and hand it to the external viewer. Copy puts the picture on
// the clipboard; Print prints it on one page; Save (the document's) writes
// its bytes as they came.
#include <QImage>
#include <QWidget>

#include "core/commandtarget.h"
#include "core/document.h"
#include "documents/view/picturedecoder.h"

class CGopherPictureDoc;
class PictureCanvas;
class QAction;
class QLabel;
class QPrinter;
class QToolBar;
class Services;
class SharedPrinter;

struct PictureViewContext {
    Services *services = nullptr;
    SharedPrinter *printer = nullptr;   // the program's; null: the view keeps its own
};

class CGopherPictureView : public QWidget, public DocumentObserver, public CommandTarget {
    Q_OBJECT
public:
    CGopherPictureView(CGopherPictureDoc *doc, const PictureViewContext &context, QWidget *parent = nullptr);
    ~CGopherPictureView() override;

    void documentChanged(CDocument *doc, const DocumentNotice &notice) override;
    void documentClosing(CDocument *doc) override;

    bool onCommand(int id) override;
    bool onUpdateCommand(int id, CommandState &state) override;

    PictureCanvas *canvas() const { return m_canvas; }
    QToolBar *toolBar() const { return m_toolBar; }
    QLabel *problemLabel() const { return m_problem; }
    QString zoomText() const;
    PictureDecoder *decoder() const { return m_decoder; }

    // Paints the picture on one page, fitted to the printable area; false
    // when there is nothing to print or the printer fails.
    bool printPicture(QPrinter &printer) const;
    // Writes the bytes to a file of their own among the downloaded files and
    // starts the viewer for it (asking for one when none is known).
    void openWithViewer();

private:
    void decodeMore(bool final);
    void showDecoded(const DecodedPicture &picture);
    void showProblem();
    void copyPicture();
    void print();
    QString writeViewerFile();

    CGopherPictureDoc *m_doc;
    Services &m_services;
    SharedPrinter *m_printer;
    PictureCanvas *m_canvas;
    QToolBar *m_toolBar;
    QLabel *m_problem;
    QLabel *m_zoomLevel;
    QAction *m_openWith;
    PictureDecoder *m_decoder;
    // Bytes handed to the decoder last, and when to hand it more: each
    // decode reads from the start, so the steps grow with the picture and
    // the decoding stays linear in its size.
    qsizetype m_decodedBytes = 0;
    qsizetype m_nextDecodeAt = 0;
    bool m_finalRequested = false;
    bool m_offered = false;
    QString m_viewerFile;
};
