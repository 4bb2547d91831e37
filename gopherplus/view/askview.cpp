#include "gopherplus/view/askview.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include "core/commandids.h"
#include "core/services.h"
#include "core/text.h"
#include "gopherplus/model/askitems.h"
#include "gopherplus/model/asktext.h"

namespace {
// What the status bar says about a form; a count below two takes the
// singular, as it always has.
QString foundText(int items, int unknown)
{
    const bool many = items >= 2, manyUnknown = unknown >= 2;
    if (unknown <= 0)
        return many ? CAskView::tr("Found %1 ask items").arg(items) : CAskView::tr("Found %1 ask item").arg(items);
    QString text;
    if (many)
        text = manyUnknown ? CAskView::tr("Found %1 ask items and %2 unknown items")
                           : CAskView::tr("Found %1 ask items and %2 unknown item");
    else
        text = manyUnknown ? CAskView::tr("Found %1 ask item and %2 unknown items")
                           : CAskView::tr("Found %1 ask item and %2 unknown item");
    return text.arg(items).arg(unknown);
}

// The lines of a multi-line edit as its own layout has broken them.
QList<AskEditLine> laidOutLines(QPlainTextEdit *edit)
{
    QList<AskEditLine> lines;
    QTextDocument *doc = edit->document();
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(doc->documentLayout());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (layout)
            layout->ensureBlockLayout(block);
        const QString text = block.text();
        QTextLayout *blockLayout = block.layout();
        const int count = blockLayout ? blockLayout->lineCount() : 0;
        if (count == 0) {
            lines.append({protocolBytes(text), false});
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const QTextLine line = blockLayout->lineAt(i);
            QString piece = text.mid(line.textStart(), line.textLength());
            bool wrapped = i + 1 < count;
            // A line break typed inside a paragraph (Shift+Enter) is the
            // user's own line end, not a wrap.
            if (piece.endsWith(QChar::LineSeparator)) {
                piece.chop(1);
                wrapped = false;
            }
            lines.append({protocolBytes(piece), wrapped});
        }
    }
    return lines;
}
}

CAskView::CAskView(CAskText *doc, const AskViewContext &context, QWidget *parent)
    : QScrollArea(parent), m_doc(doc), m_services(*context.services), m_fontSource(context.font)
{
    setWidgetResizable(false);
    setFocusPolicy(Qt::StrongFocus);
}

CAskView::~CAskView()
{
    // The controls' handlers point into the form: they go first.
    delete takeWidget();
}

QWidget *CAskView::control(int index) const
{
    return index >= 0 && size_t(index) < m_controls.size() ? m_controls[size_t(index)] : nullptr;
}

void CAskView::documentChanged(CDocument *, const DocumentNotice &notice)
{
    if (const auto *arrived = notice.as<AskListArrived>()) {
        buildForm(arrived->lines);
        return;
    }
    if (!notice.isEverything() || m_initialUpdateDone)
        return;
    m_initialUpdateDone = true;
    chooseFont();
    verticalScrollBar()->setSingleStep(QFontMetrics(m_font).height());
    // Built once the window has been shown and has its size: the layout
    // is measured against it.
    if (m_doc && !m_doc->item().askLines().isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this] {
                if (m_doc)
                    m_doc->updateAllViews(nullptr, AskListArrived{m_doc->item().askLines()});
            },
            Qt::QueuedConnection);
    }
}

void CAskView::chooseFont()
{
    // Once per form: a font changed later is for the forms opened later.
    if (m_fontChosen)
        return;
    m_fontChosen = true;
    m_font = m_fontSource ? m_fontSource() : font();
}

void CAskView::documentClosing(CDocument *doc)
{
    if (doc == m_doc)
        m_doc = nullptr;
}

bool CAskView::onCommand(int id)
{
    if (id != Cmd::FetchItem)
        return false;
    send();
    return true;
}

void CAskView::buildForm(const QList<QByteArray> &lines)
{
    if (m_built || lines.isEmpty())
        return;
    m_built = true;
    chooseFont();
    {
        BusyGuard busy(m_services);
        m_form = std::make_unique<AskForm>(buildAskForm(lines));
        const QFontMetrics fm(m_font);
        const AskFontMetrics metrics{fm.ascent() + fm.descent(), fm.leading(), fm.averageCharWidth(), fm.maxWidth()};
        m_layout = layoutAskForm(*m_form, metrics, viewport()->width(),
                                 [&fm](const QString &text) { return fm.horizontalAdvance(text); });

        auto *content = new QWidget;
        content->setFont(m_font);
        m_controls.clear();
        m_controls.reserve(m_layout.controls.size());
        for (const AskControl &placed : m_layout.controls) {
            QWidget *parent = placed.parent >= 0 ? m_controls[size_t(placed.parent)] : content;
            m_controls.push_back(createControl(placed, parent));
        }
        content->resize(m_layout.total);
        setWidget(content);
        verticalScrollBar()->setSingleStep(m_layout.lineStep);
        fitContent();
        content->show();
        focusFirstField();
    }
    reportForm();
}

QWidget *CAskView::createControl(const AskControl &placed, QWidget *parent)
{
    CAskItem *item = placed.item >= 0 ? m_form->items[size_t(placed.item)].get() : nullptr;
    QWidget *widget = nullptr;
    switch (placed.type) {
    case AskControl::Label:
    case AskControl::FileLabel: {
        auto *label = new QLabel(placed.text, parent);
        // Server text is shown as it is: no markup, no mnemonics.
        label->setTextFormat(Qt::PlainText);
        widget = label;
        break;
    }
    case AskControl::LineEdit: {
        auto *edit = new QLineEdit(parent);
        auto *ask = static_cast<CAIAsk *>(item);
        edit->setText(displayText(ask->defaultText()));
        // Only what the user types changes the answer, so an untouched
        // default goes back byte for byte.
        connect(edit, &QLineEdit::textEdited, edit,
                [ask](const QString &text) { ask->setText(protocolBytes(text)); });
        widget = edit;
        break;
    }
    case AskControl::PasswordEdit: {
        auto *edit = new QLineEdit(parent);
        // A mark per character, so the user sees each key was taken.
        edit->setEchoMode(QLineEdit::Password);
        auto *ask = static_cast<CAIAskP *>(item);
        connect(edit, &QLineEdit::textEdited, edit,
                [ask](const QString &text) { ask->setText(protocolBytes(text)); });
        widget = edit;
        break;
    }
    case AskControl::MultiLineEdit: {
        auto *edit = new QPlainTextEdit(parent);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Enter starts a new line; Tab goes on to the next field.
        edit->setTabChangesFocus(true);
        widget = edit;
        break;
    }
    case AskControl::CheckBox: {
        auto *box = new QCheckBox(placed.text, parent);
        auto *select = static_cast<CAISelect *>(item);
        box->setChecked(select->isChecked());
        connect(box, &QCheckBox::toggled, box, [select](bool on) { select->setChecked(on); });
        widget = box;
        break;
    }
    case AskControl::GroupBox:
        widget = new QGroupBox(placed.text, parent);
        break;
    case AskControl::RadioButton: {
        auto *radio = new QRadioButton(placed.text, parent);
        const int choice = placed.choice;
        if (item->kind() == AskKind::Choose) {
            auto *choose = static_cast<CAIChoose *>(item);
            radio->setChecked(choose->chosen() == choice);
            connect(radio, &QRadioButton::toggled, radio, [choose, choice](bool on) {
                if (on)
                    choose->setChosen(choice);
            });
        } else {
            auto *file = static_cast<CAIChooseF *>(item);
            connect(radio, &QRadioButton::toggled, radio, [file, choice](bool on) {
                if (choice == 0)
                    file->setText(on);
                else
                    file->setBinary(on);
            });
        }
        widget = radio;
        break;
    }
    case AskControl::BrowseButton: {
        auto *button = new QPushButton(placed.text, parent);
        // Each button fills in its own file item: a form with two of them
        // could otherwise never give the one that is sent a file.
        connect(button, &QPushButton::clicked, this, [this, index = placed.item] { browse(index); });
        widget = button;
        break;
    }
    case AskControl::SendButton:
        m_send = new QPushButton(placed.text, parent);
        m_send->setObjectName(QStringLiteral("sendButton"));
        connect(m_send, &QPushButton::clicked, this, &CAskView::send);
        widget = m_send;
        break;
    }
    widget->setGeometry(placed.rect);
    // A field's prompt stands beside it as a separate label; the field is
    // named by it, so a screen reader says what it asks.
    const bool field = placed.type == AskControl::LineEdit || placed.type == AskControl::PasswordEdit
                       || placed.type == AskControl::MultiLineEdit;
    if (field && item)
        widget->setAccessibleName(displayText(item->prompt()).trimmed());
    if (placed.id != AskControl::NoId)
        widget->setProperty("controlId", placed.id);
    return widget;
}

void CAskView::focusFirstField()
{
    // The user starts typing at once; without this the keys go nowhere.
    // Labels and group boxes take no focus; Send is last, so a form of
    // notes alone lands there. Whenever the window takes focus, it goes
    // on to that field; a form that arrives while another window is in
    // use does not take the focus from it.
    for (QWidget *control : m_controls) {
        if (control->focusPolicy() == Qt::NoFocus)
            continue;
        const bool focused = hasFocus();
        setFocusProxy(control);
        if (focused)
            control->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void CAskView::reportForm()
{
    const int items = int(m_form->items.size());
    const int unknown = m_form->unknownCount;
    CAskText *doc = m_doc;
    if (unknown > 0) {
        const QPointer<CAskView> alive(this);
        m_services.messageBox(tr("Encountered the following unknown items:\r\n\r\n%1").arg(displayText(m_form->unknownText)));
        // The message lets other events run: the window may have closed.
        if (!alive)
            return;
        doc = m_doc;
    }
    m_services.statusText(doc, foundText(items, unknown));
}

void CAskView::captureMultiLineAnswers()
{
    for (size_t i = 0; i < m_layout.controls.size(); ++i) {
        const AskControl &placed = m_layout.controls[i];
        if (placed.type != AskControl::MultiLineEdit)
            continue;
        auto *item = static_cast<CAIAskL *>(m_form->items[size_t(placed.item)].get());
        item->setLines(laidOutLines(static_cast<QPlainTextEdit *>(m_controls[i])));
    }
}

void CAskView::send()
{
    if (!m_form || !m_doc || m_sent)
        return;
    captureMultiLineAnswers();
    const QPointer<CAskView> alive(this);
    const bool sent = m_doc->send(*m_form);
    // Sending closes the window, perhaps at once.
    if (alive && sent)
        m_sent = true;
}

void CAskView::browse(int index)
{
    if (!m_form || !m_doc || index < 0 || size_t(index) >= m_form->items.size()
        || m_form->items[size_t(index)]->kind() != AskKind::ChooseF)
        return;
    const QPointer<CAskView> alive(this);
    const bool changed = m_doc->browse(static_cast<CAIChooseF &>(*m_form->items[size_t(index)]));
    if (alive && changed)
        showFileItem(index);
}

void CAskView::showFileItem(int index)
{
    const auto *file = static_cast<const CAIChooseF *>(m_form->items[size_t(index)].get());
    for (size_t i = 0; i < m_layout.controls.size(); ++i) {
        const AskControl &placed = m_layout.controls[i];
        if (placed.item != index)
            continue;
        if (placed.type == AskControl::FileLabel)
            static_cast<QLabel *>(m_controls[i])->setText(file->fileName().isEmpty() ? AskCaptions::noFile()
                                                                                     : file->fileName());
        else if (placed.type == AskControl::RadioButton && (placed.choice == 0 ? file->isText() : file->isBinary()))
            static_cast<QRadioButton *>(m_controls[i])->setChecked(true);
    }
}

void CAskView::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *bar = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_Home: bar->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case Qt::Key_End: bar->triggerAction(QAbstractSlider::SliderToMaximum); break;
    default: QScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void CAskView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitContent();
}

void CAskView::fitContent()
{
    // The scrolled extent stays as laid out; across, the form reaches to
    // the window's edge so that no control is cut short of it.
    if (QWidget *content = widget())
        content->resize(qMax(m_layout.total.width(), viewport()->width()), m_layout.total.height());
}
