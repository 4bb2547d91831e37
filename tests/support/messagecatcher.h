#pragma once
// Answers each message box that comes up with OK and keeps its text, for
// tests that drive a path ending in a modal message.
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QTimer>

class MessageCatcher : public QObject {
public:
    MessageCatcher()
    {
        m_poll.setInterval(20);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts.append(box->text());
                QTest::mouseClick(static_cast<QWidget *>(box->button(QMessageBox::Ok)), Qt::LeftButton);
            }
        });
        m_poll.start();
    }
    QStringList texts;

private:
    QTimer m_poll;
};
