#pragma once
// Answers the next file dialog as a user would: the path goes into its name
// field and Enter is pressed. Header only: it needs the widgets, which the
// support library does not link.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

// The path is put into the field whole: typed key by key, the field's
// completion list could pop up and take the Enter. A dialog still open
// seconds later is cancelled, so that a test fails rather than hangs; title
// is the dialog's own, for the test to check.
class FileDialogAnswer : public QObject {
public:
    explicit FileDialogAnswer(const QString &path) : m_path(path)
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            if (answered) {
                if (++m_waited > 150)
                    dialog->reject();
                return;
            }
            answered = true;
            title = dialog->windowTitle();
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            edit->setText(m_path);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        m_poll.start(20);
    }
    bool answered = false;
    QString title;

private:
    QString m_path;
    QTimer m_poll;
    int m_waited = 0;
};
