#pragma once
// The modeless find dialog: find only (no replace), with direction and
// match case; the whole-word box exists but is hidden.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

struct FindOptions {
    QString text;
    bool down = true;
    bool matchCase = false;
    bool wholeWord = false;
};

class CFindDialog : public QDialog {
    Q_OBJECT
public:
    CFindDialog(const FindOptions &initial, QWidget *parent);

    FindOptions options() const;

signals:
    void findNext(const FindOptions &options);

private:
    QLineEdit *m_text;
    QCheckBox *m_matchCase;
    QCheckBox *m_wholeWord;
    QRadioButton *m_up;
    QRadioButton *m_down;
    QPushButton *m_findNext;
};
