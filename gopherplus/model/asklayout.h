#pragma once
// Where each control of an ask form goes: a column of prompts and fields
// measured in the form's font, the choices of a question in rows of equal
// columns, and "  Send  " last. Plain arithmetic on the font's metrics and
// a text-width function, so the geometry is checked without a window.
#include <QCoreApplication>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

struct AskForm;

struct AskFontMetrics {
    int height = 0;            // ascent + descent
    int externalLeading = 0;
    int averageWidth = 0;
    int maxWidth = 0;
};

struct AskControl {
    enum Type {
        Label,           // prompt or note line, '&' shown as it is
        LineEdit,
        PasswordEdit,
        MultiLineEdit,
        CheckBox,
        GroupBox,
        RadioButton,
        BrowseButton,
        FileLabel,       // the chosen file's name
        SendButton,
    };
    static constexpr int NoId = -1;
    static constexpr int SendId = 100;
    static constexpr int BrowseId = 101;
    static constexpr int FirstInputId = 102;

    Type type = Label;
    // In the form; for a control inside a group box, relative to the box.
    QRect rect;
    QString text;
    // The form item the control belongs to; -1 for "  Send  ".
    int item = -1;
    // The enclosing group box, as an index into the control list; -1 for
    // the form itself.
    int parent = -1;
    // Which choice a radio button stands for: a choice of the question, or
    // for a file item 0 = "Text" and 1 = "Binary".
    int choice = -1;
    int id = NoId;
};

struct AskLayout {
    std::vector<AskControl> controls;   // in creation order, "  Send  " last
    QSize total;                        // the scrolled extent
    int lineStep = 0;                   // one click of the scroll arrows
};

using AskTextWidth = std::function<int(const QString &)>;

AskLayout layoutAskForm(const AskForm &form, const AskFontMetrics &metrics, int viewWidth,
                        const AskTextWidth &textWidth);

// The form's own captions in the user's language, asked for when a form is
// laid out: translations are installed after static initialisation.
namespace AskCaptions {
inline QString send() { return QCoreApplication::translate("AskCaptions", "  Send  "); }
inline const QString Browse = QStringLiteral(" ... ");
inline QString noChoices() { return QCoreApplication::translate("AskCaptions", "<No useful choices provided>"); }
//: the file of an upload is sent as text
inline QString text() { return QCoreApplication::translate("AskCaptions", "Text"); }
//: the file of an upload is sent as binary
inline QString binary() { return QCoreApplication::translate("AskCaptions", "Binary"); }
//: no file has been chosen for upload
inline QString noFile() { return QCoreApplication::translate("AskCaptions", "<none>"); }
}
