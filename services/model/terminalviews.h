#pragma once
// What terminal sessions need of the configured Gopher+ views: a telnet
// item that names a view starts that view's viewer program, and the path
// dialog edits the viewers of the terminal views. The view registry
// provides it; without one no view is known and only the two settings
// apply.
#include <QList>
#include <QString>
#include <optional>

struct TerminalView {
    QString name;
    QString viewer;
};

class TerminalViews {
public:
    virtual ~TerminalViews() = default;
    // The viewer program of the configured view of that name (looked up in
    // lower case); none when the view is not configured.
    virtual std::optional<QString> viewerOf(const QString &name) = 0;
    // Every configured view.
    virtual QList<TerminalView> views() = 0;
    // Gives the configured view a new viewer program and marks the views
    // changed, so that they are written when saved.
    virtual void setViewer(const QString &name, const QString &viewer) = 0;
};

// The views a terminal program serves.
inline bool isTerminalViewName(const QString &name)
{
    return name.contains(QStringLiteral("terminal/")) || name.contains(QStringLiteral("telnet/"));
}

class Services;

// The terminal views over the configured views the services keep.
class RegistryTerminalViews : public TerminalViews {
public:
    explicit RegistryTerminalViews(Services &services) : m_services(services) {}
    std::optional<QString> viewerOf(const QString &name) override;
    QList<TerminalView> views() override;
    void setViewer(const QString &name, const QString &viewer) override;

private:
    Services &m_services;
};
