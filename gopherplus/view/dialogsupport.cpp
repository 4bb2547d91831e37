#include "gopherplus/view/dialogsupport.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "core/services.h"
#include "core/text.h"
#include "resources/stringtable.h"

namespace {
const char kLoadedBytes[] = "loadedBytes";
}

QDialogButtonBox *makeDialogButtons(QDialog *dialog, Services &services, int dialogId)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("helpButton"));
    const int helpContext = helpContextForDialog(dialogId);
    dialog->setProperty("helpContext", helpContext);
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, dialog,
                     [&services, helpContext] { services.showHelp(helpContext); });
    return buttons;
}

void setFieldBytes(QLineEdit *field, const QByteArray &bytes)
{
    field->setText(displayText(bytes));
    field->setProperty(kLoadedBytes, bytes);
}

QByteArray fieldBytes(const QLineEdit *field)
{
    const QByteArray loaded = field->property(kLoadedBytes).toByteArray();
    if (field->text() == displayText(loaded))
        return loaded;
    return protocolBytes(field->text());
}

bool confirmCancel(Services &services)
{
    return services.messageBox(QCoreApplication::translate("CExtViewsDialog", "Cancelling will cause changes to be ignored"), MsgIcon::None,
                               MsgButtons::OkCancel, 0)
           == MsgAnswer::Ok;
}

int dialogUnitsToPixels(const QFontMetrics &metrics, int units)
{
    // A dialog unit across is a quarter of the font's average character.
    return units * metrics.averageCharWidth() / 4;
}

QList<int> CTabStopDelegate::fieldPositions(const QFontMetrics &metrics, const QString &text) const
{
    QList<int> positions;
    const QStringList fields = text.split(QLatin1Char('\t'));
    int x = 0;
    const int gap = metrics.horizontalAdvance(QLatin1Char(' '));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            const int stop = i - 1 < m_stops.size() ? m_stops[i - 1] : x + gap;
            x = qMax(stop, x + gap);
        }
        positions.append(x);
        x += metrics.horizontalAdvance(fields[i]);
    }
    return positions;
}

void CTabStopDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    const QStringList fields = text.split(QLatin1Char('\t'));
    const QList<int> positions = fieldPositions(opt.fontMetrics, text);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QRect r(textRect.left() + positions[i], textRect.top(), textRect.width() - positions[i], textRect.height());
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, fields[i]);
    }
    painter->restore();
}

QSize CTabStopDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QStringList fields = text.split(QLatin1Char('\t'));
    const QList<int> positions = fieldPositions(option.fontMetrics, text);
    const int width = positions.last() + option.fontMetrics.horizontalAdvance(fields.last()) + 8;
    size.setWidth(qMax(size.width(), width));
    return size;
}
