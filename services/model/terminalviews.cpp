#include "services/model/terminalviews.h"

#include "core/services.h"
#include "core/text.h"
#include "core/viewinfo.h"

std::optional<QString> RegistryTerminalViews::viewerOf(const QString &name)
{
    if (const CViewInfo *view = m_services.findView(protocolBytes(name.toLower())))
        return displayText(view->viewer);
    return std::nullopt;
}

QList<TerminalView> RegistryTerminalViews::views()
{
    QList<TerminalView> out;
    for (const CViewInfo *view : m_services.configuredViews())
        out.append({displayText(view->name), displayText(view->viewer)});
    return out;
}

void RegistryTerminalViews::setViewer(const QString &name, const QString &viewer)
{
    if (CViewInfo *view = m_services.findView(protocolBytes(name.toLower()))) {
        view->viewer = protocolBytes(viewer);
        m_services.markViewsChanged();
    }
}
