#include "toolkit/pathbrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "core/services.h"
#include "platform/launcher.h"

ProgramBrowseStart programBrowseStart(const QString &fieldText)
{
    QString program = fieldText.trimmed();
    if (program.startsWith(u'"') || program.startsWith(u'\'')) {
        // A quoted program (as the browse writes one with blanks) is its
        // first word, whatever its parameters hold.
        program = splitCommandLine(program).value(0);
    } else {
        const qsizetype parameters = program.indexOf(QStringLiteral(" %"));
        if (parameters >= 0)
            program.truncate(parameters);
        program = program.trimmed();
    }
    if (program.isEmpty())
        return {};
    const QFileInfo info(program);
    ProgramBrowseStart start;
    start.fileName = info.fileName();
    if (program.contains(QLatin1Char('/'))) {
        start.directory = info.path();
        // The root keeps its slash; any other directory loses a trailing one.
        if (start.directory.size() > 1 && start.directory.endsWith(QLatin1Char('/')))
            start.directory.chop(1);
    }
    return start;
}

bool CPathBrowser::browse(const QString &label, QLineEdit *field)
{
    if (!field)
        return false;
    const ProgramBrowseStart start = programBrowseStart(field->text());
    FileDialogRequest request;
    //: Title of the file dialog; %1 names what the field holds ("GIF viewer")
    request.title = tr("Browsing for %1").arg(label);
    //: File-dialog filters: keep the patterns in brackets and the ";;" between them
    request.filter = tr("Programs (*);;All Files (*)");
    request.executablesInFirstFilter = true;
    request.initialName = start.fileName;
    request.initialDirectory = start.directory.isEmpty() ? QDir::currentPath() : start.directory;
    request.confirmOverwrite = false;
    const QString chosen = m_services.openFileName(request);
    if (chosen.isEmpty())
        return false;
    // Commands are split into words when they run: a path with a blank or
    // a quote in it must stay one word.
    field->setText(quoteCommandWord(chosen));
    return true;
}
