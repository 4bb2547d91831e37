#pragma once
// The help topics' titles in the user's language. The help file is read
// at run time, where the translation tools never look, so the titles it
// holds are listed in the sources too (the "HelpTopic" context).
#include <QString>
#include <QStringList>

// The title as the help viewer shows it; a title not listed stays as the
// file has it.
QString helpTopicTitle(const QString &title);

// The listed titles, in English.
QStringList helpTopicTitleSources();
