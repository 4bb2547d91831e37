#pragma once
// What the view dialogs share: their OK / Cancel / Help row, fields that
// give back the exact bytes they were loaded with, the question a Cancel
// after changes asks, and list rows drawn in columns at tab stops.
#include <QByteArray>
#include <QList>
#include <QStyledItemDelegate>

class QDialog;
class QDialogButtonBox;
class QFontMetrics;
class QLineEdit;
class Services;

// OK, Cancel and Help, named "okButton", "cancelButton" and "helpButton";
// Help shows the dialog's topic and leaves it open. OK and Cancel are the
// caller's to connect.
QDialogButtonBox *makeDialogButtons(QDialog *dialog, Services &services, int dialogId);

// Record fields hold bytes; a field the user left alone gives back exactly
// the bytes it was loaded with, even when they are not UTF-8.
void setFieldBytes(QLineEdit *field, const QByteArray &bytes);
QByteArray fieldBytes(const QLineEdit *field);

// "Cancelling will cause changes to be ignored": true when the user lets
// the dialog go.
bool confirmCancel(Services &services);

// A horizontal distance in dialog units, in pixels of the font.
int dialogUnitsToPixels(const QFontMetrics &metrics, int units);

// Draws a row's TAB-separated fields from the given stops (pixels from the
// row's text start), as a list box with tab stops does. A field that runs
// past its next stop pushes the following one on.
class CTabStopDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CTabStopDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}

    void setStops(const QList<int> &stops) { m_stops = stops; }
    const QList<int> &stops() const { return m_stops; }

    // Where each field of the text starts, in pixels from the text start.
    QList<int> fieldPositions(const QFontMetrics &metrics, const QString &text) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QList<int> m_stops;
};
