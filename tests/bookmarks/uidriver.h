#pragma once
// Driving the bookmark windows the way a user does: rows clicked in lists,
// drop-downs opened and chosen from, modal dialogs answered once they are up.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace UiDriver {

inline QModelIndex rowWithText(QAbstractItemView *view, const QString &text)
{
    QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == text)
            return model->index(row, 0);
    }
    return {};
}

// A click on the row showing text; with modifiers (Ctrl) it adds to the
// selection; twice is a double click.
inline bool clickRow(QAbstractItemView *view, const QString &text, Qt::KeyboardModifiers modifiers = {},
                     bool twice = false)
{
    const QModelIndex index = rowWithText(view, text);
    if (!index.isValid())
        return false;
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, at);
    if (twice)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, modifiers, at);
    return true;
}

// Opens the drop-down and picks the row with that text, with the keyboard.
inline bool choose(QComboBox *combo, const QString &text)
{
    combo->showPopup();
    const int row = combo->findText(text);
    if (row < 0 || !combo->view()->isVisible()) {
        combo->hidePopup();
        return false;
    }
    combo->view()->setCurrentIndex(combo->model()->index(row, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    return true;
}

// Runs action once a modal dialog of type T is up (it runs inside that
// dialog's own loop). Deleting the returned timer calls it off.
template <typename T>
QTimer *whenModal(std::function<void(T *)> action)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            action(dialog);
        }
    });
    poll->start();
    return poll;
}

} // namespace UiDriver
