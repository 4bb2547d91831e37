#pragma once
// Answers the dialogs and message boxes that run their own event loops,
// from a timer that goes on in those loops. Each one is noted (a message
// box by its text, a dialog by its title); a message box gets its OK
// pressed with the mouse, a dialog is handed to the answer, which works it
// as the user would. The answer runs after the poll returns, so a dialog
// it opens in turn is answered too. Header only: it needs the widgets,
// which the support library does not link.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>

class ModalAnswer : public QObject {
public:
    explicit ModalAnswer(std::function<void(QWidget *)> answer = {}) : m_answer(std::move(answer))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == m_last)
                return;
            m_last = modal;
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                seen.append(box->text());
                QTimer::singleShot(0, box, [box] { QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton); });
                return;
            }
            seen.append(modal->windowTitle());
            if (m_answer)
                QTimer::singleShot(0, modal, [this, modal] { m_answer(modal); });
        });
        m_poll.start(20);
    }
    QStringList seen;

private:
    std::function<void(QWidget *)> m_answer;
    QPointer<QWidget> m_last;
    QTimer m_poll;
};
