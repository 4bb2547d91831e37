#include "gopherplus/model/asklayout.h"

#include <algorithm>

#include "core/text.h"
#include "gopherplus/model/askitems.h"

namespace {
class Placer {
public:
    Placer(AskLayout &out, const AskFontMetrics &metrics, int viewWidth, const AskTextWidth &textWidth)
        : m_out(out), m_width(textWidth), h(metrics.height), e(qMax(0, metrics.externalLeading)),
          a(metrics.averageWidth), m(metrics.maxWidth), L(h + e), G((h + e) / 2), left(m), top(h),
          R(viewWidth - 2 * m), fieldHeight(3 * L / 2)
    {
    }

    void place(const CAskItem &item, int index)
    {
        m_item = index;
        switch (item.kind()) {
        case AskKind::Note: note(static_cast<const CAINote &>(item)); break;
        case AskKind::Ask:
        case AskKind::AskF: field(item, AskControl::LineEdit, fieldHeight); break;
        case AskKind::AskP: field(item, AskControl::PasswordEdit, fieldHeight); break;
        case AskKind::AskL: field(item, AskControl::MultiLineEdit, 3 * fieldHeight); break;
        case AskKind::Select: select(item); break;
        case AskKind::Choose: choose(static_cast<const CAIChoose &>(item)); break;
        case AskKind::ChooseF: file(item); break;
        }
    }

    void send()
    {
        m_item = -1;
        const QString send = AskCaptions::send();
        const int width = m_width(send);
        const int index = add(AskControl::SendButton, QRect(left, top, width, 8 * h / 5), send, -1,
                              AskControl::SendId);
        const QRect button = m_out.controls[size_t(index)].rect;
        m_out.total = QSize(left + button.width(), button.y() + button.height() + h);
        m_out.lineStep = h / 2 + e + h;
    }

private:
    // Widths shrink to nothing rather than below it when the view is
    // narrower than the margins.
    int add(AskControl::Type type, QRect rect, const QString &text, int parent = -1, int id = AskControl::NoId,
            int choice = -1)
    {
        rect.setWidth(qMax(0, rect.width()));
        AskControl control;
        control.type = type;
        control.rect = rect;
        control.text = text;
        control.item = m_item;
        control.parent = parent;
        control.choice = choice;
        control.id = id;
        m_out.controls.push_back(control);
        return int(m_out.controls.size() - 1);
    }
    int nextId() { return m_nextId++; }
    static int bottom(const QRect &r) { return r.y() + r.height(); }

    void note(const CAINote &item)
    {
        const int n = int(item.lines().size());
        for (int j = 0; j < n; ++j) {
            const QString text = displayText(item.lines()[j]);
            add(AskControl::Label, QRect(left, top + j * L, m_width(text), L), text);
        }
        top += (n + 1) * L + G;
    }

    void field(const CAskItem &item, AskControl::Type type, int height)
    {
        const QString prompt = displayText(item.prompt());
        add(AskControl::Label, QRect(left, top, m_width(prompt), L), prompt);
        const QRect edit(left, top + L + G, R - left, height);
        add(type, edit, QString(), -1, nextId());
        top = bottom(edit) + G;
    }

    void select(const CAskItem &item)
    {
        const QString prompt = displayText(item.prompt());
        add(AskControl::CheckBox, QRect(left, top, 4 * m + m_width(prompt), L), prompt, -1, nextId());
        top += L + G;
    }

    void choose(const CAIChoose &item)
    {
        const QString prompt = displayText(item.prompt());
        const int Q = e + G + h;
        const int inside = 4 * Q / 5;
        if (item.choices().isEmpty()) {
            const QRect box(left, top, R - left, 3 * G + Q);
            const int group = add(AskControl::GroupBox, box, prompt, -1, nextId());
            add(AskControl::Label, QRect(a, inside, (R - 2 * a - left) - a, Q), AskCaptions::noChoices(), group);
            top = bottom(box) + G;
            return;
        }
        QStringList captions;
        int widest = 0;
        for (const QByteArray &choice : item.choices()) {
            captions.append(displayText(choice));
            widest = std::max(widest, m_width(captions.last()));
        }
        const int C = 5 * m + widest;
        const int n = int(captions.size());
        const int perRow = std::max(1, (R - left) / std::max(1, C));
        const int rows = (n + perRow - 1) / perRow;

        const int group = add(AskControl::GroupBox, QRect(left, top, R - left, 0), prompt, -1, nextId());
        int x = a;
        int y = inside;
        int rowsUsed = 1;
        for (int i = 0; i < n; ++i) {
            add(AskControl::RadioButton, QRect(x, y, 4 * m + m_width(captions[i]), Q), captions[i], group, nextId(), i);
            x += C;
            if (C >= R - x && i + 1 < n) {
                x = a;
                y += Q;
                ++rowsUsed;
            }
        }
        // The row count the columns promise can be fewer than the rows
        // the buttons take: the box grows to hold them all.
        QRect &box = m_out.controls[size_t(group)].rect;
        box.setHeight(std::max(rows, rowsUsed) * Q + 3 * G);
        top = bottom(box) + G;
    }

    void file(const CAskItem &item)
    {
        const QString prompt = displayText(item.prompt());
        add(AskControl::Label, QRect(left, top, m_width(prompt), L), prompt);
        const int rowTop = top + L + G;
        const QRect button(left, rowTop, m_width(AskCaptions::Browse), fieldHeight);
        add(AskControl::BrowseButton, button, AskCaptions::Browse, -1, AskControl::BrowseId);
        const int nameLeft = left + button.width() + a;
        add(AskControl::FileLabel, QRect(nameLeft, rowTop, R - nameLeft, L), AskCaptions::noFile());

        const int group = add(AskControl::GroupBox, QRect(left, bottom(button) + G, 0, 3 * G + L), QString(), -1, nextId());
        const QString textCaption = AskCaptions::text(), binaryCaption = AskCaptions::binary();
        const QRect text(a, 2 * G, 4 * m + m_width(textCaption), h);
        add(AskControl::RadioButton, text, textCaption, group, nextId(), 0);
        const QRect binary(text.x() + text.width() + 2 * m, 2 * G, 4 * m + m_width(binaryCaption), h);
        add(AskControl::RadioButton, binary, binaryCaption, group, nextId(), 1);
        QRect &box = m_out.controls[size_t(group)].rect;
        box.setWidth(a + binary.x() + binary.width());
        top = bottom(box) + G;
    }

    AskLayout &m_out;
    const AskTextWidth &m_width;
    const int h, e, a, m, L, G;
    int left, top;
    const int R;
    const int fieldHeight;
    int m_item = -1;
    int m_nextId = AskControl::FirstInputId;
};
}

AskLayout layoutAskForm(const AskForm &form, const AskFontMetrics &metrics, int viewWidth,
                        const AskTextWidth &textWidth)
{
    AskLayout layout;
    Placer placer(layout, metrics, viewWidth, textWidth);
    for (size_t i = 0; i < form.items.size(); ++i)
        placer.place(*form.items[i], int(i));
    placer.send();
    return layout;
}
