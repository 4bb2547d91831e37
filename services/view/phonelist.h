#pragma once
// The rows of a phone-book list: the model holds only how many of the
// document's lines are shown; the delegate paints a row from the document's
// line of the same index, in the phone font and the list's colours.
#include <QAbstractItemDelegate>
#include <QAbstractListModel>
#include <QColor>
#include <QFont>
#include <QFontMetrics>

class CPhoneText;

class CPhoneListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CPhoneListModel(const CPhoneText *doc, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    // DisplayRole: the line as a person reads it.
    QVariant data(const QModelIndex &index, int role) const override;

    // Rows up to count, added at the end.
    void showRows(int count);
    void clear();
    void detach();
    QString lineText(int row) const;

private:
    const CPhoneText *m_doc;
    int m_rows = 0;
};

class CPhoneListDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    CPhoneListDelegate(const CPhoneListModel &model, const QPalette &palette, QObject *parent = nullptr);

    void setFont(const QFont &font);
    // Text height and external leading of the font.
    int rowHeight() const { return m_rowHeight; }
    // Widens the rows to hold this text; true when they grew.
    bool widenFor(const QString &text);
    void resetWidth() { m_extent = 0; }
    int extent() const { return m_extent; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const CPhoneListModel &m_model;
    QFont m_font;
    QFontMetrics m_metrics;
    int m_rowHeight = 0;
    int m_extent = 0;
    QColor m_window, m_windowText, m_highlight, m_highlightText;
};
