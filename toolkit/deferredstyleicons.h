#pragma once
// The application's style, answering the standard icons that widgets ask
// for while they are made (the menu bar's overflow button, the entries of a
// child window's system menu) with icons that are read the first time they
// are drawn. Reading one at once loads every image plugin installed, a
// dozen libraries, before the first window can be drawn; most of these
// icons are never shown at all.
#include <QProxyStyle>

class DeferredStyleIcons : public QProxyStyle {
    Q_OBJECT
public:
    // The style named `key` (as QStyleFactory knows it) with deferred icons.
    explicit DeferredStyleIcons(const QString &key);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    // The same icon as the base style gives, read now.
    QIcon baseIcon(StandardPixmap icon, Qt::LayoutDirection direction) const;
};
