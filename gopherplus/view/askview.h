#pragma once
// The window of an ask form: a scrolling column of the form's controls,
// placed by the form's layout in the ask-form font, with "  Send  " last.
// The controls keep the form's answers in step as the user works; Send and
// Browse hand the form to the document.
#include <QFont>
#include <QScrollArea>
#include <functional>
#include <memory>
#include <vector>

#include "core/commandtarget.h"
#include "core/document.h"
#include "gopherplus/model/asklayout.h"

struct AskForm;
class CAskText;
class QPushButton;
class Services;

struct AskViewContext {
    Services *services = nullptr;
    // The ask-form font; read once, when the window first shows: an open
    // form keeps the font it was laid out in.
    std::function<QFont()> font;
};

class CAskView : public QScrollArea, public DocumentObserver, public CommandTarget {
    Q_OBJECT
public:
    CAskView(CAskText *doc, const AskViewContext &context, QWidget *parent = nullptr);
    ~CAskView() override;

    void documentChanged(CDocument *doc, const DocumentNotice &notice) override;
    void documentClosing(CDocument *doc) override;

    // Fetch Item sends the form, should it ever be enabled here.
    bool onCommand(int id) override;

    void send();
    // Browse for the file item of the form's item at index.
    void browse(int index);

    // What the window shows, for tests: null until the form is built.
    const AskForm *form() const { return m_form.get(); }
    const AskLayout &layout() const { return m_layout; }
    // The widget made for layout().controls[index].
    QWidget *control(int index) const;
    QPushButton *sendButton() const { return m_send; }
    const QFont &formFont() const { return m_font; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void chooseFont();
    void buildForm(const QList<QByteArray> &lines);
    QWidget *createControl(const AskControl &placed, QWidget *parent);
    void focusFirstField();
    void reportForm();
    // A multi-line answer is what its edit shows now, wraps included.
    void captureMultiLineAnswers();
    void showFileItem(int index);
    void fitContent();

    CAskText *m_doc;
    Services &m_services;
    std::function<QFont()> m_fontSource;
    QFont m_font;
    std::unique_ptr<AskForm> m_form;
    AskLayout m_layout;
    std::vector<QWidget *> m_controls;
    QPushButton *m_send = nullptr;
    bool m_fontChosen = false;
    bool m_initialUpdateDone = false;
    bool m_built = false;
    bool m_sent = false;
};
