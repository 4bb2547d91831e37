#pragma once
// The panel shown over the main window while the program starts: its name,
// a few lines about it and a gopher.
#include <QWidget>

class SplashPanel : public QWidget {
    Q_OBJECT
public:
    SplashPanel(const QString &applicationName, QWidget *parent);

    // Keeps the panel in the middle of its parent.
    void centreOverParent();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    QString m_lines;
};

class QPainter;
// A friendly cartoon gopher fitted into rect.
void paintGopher(QPainter &painter, const QRectF &rect);
