#pragma once
// A button drawn entirely by two pictures, one for up and one for pressed,
// and exactly their size: the arrows of the rank dialog.
#include <QAbstractButton>
#include <QPixmap>

class CArrowButton : public QAbstractButton {
    Q_OBJECT
public:
    // picture: the name under resources/icons ("arrows/up"); the pressed
    // picture carries "-pressed" after it.
    CArrowButton(const QString &picture, const QString &accessibleName, QWidget *parent = nullptr);

    const QPixmap &upPicture() const { return m_up; }
    const QPixmap &pressedPicture() const { return m_pressed; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_up;
    QPixmap m_pressed;
    QPixmap m_upDoubled;
    QPixmap m_pressedDoubled;
};
