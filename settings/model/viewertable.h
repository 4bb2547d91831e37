#pragma once
// File extension -> viewer program, kept in the Viewers section of the
// settings file. A table lives around one use (one command, one viewing of
// a download); the settings file is the only lasting copy, rewritten when
// the table goes if anything changed.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class PrivateProfile;
class ProgramLauncher;

// The viewer found for a downloaded file: a command text of the table (the
// path follows it as one more argument), or the desktop's own command with
// the path already in its place.
struct FoundViewer {
    QString program;
    QStringList desktopCommand;
    bool isEmpty() const { return program.isEmpty() && desktopCommand.isEmpty(); }
};

class CViewerTable {
public:
    explicit CViewerTable(PrivateProfile &settings);
    ~CViewerTable();
    CViewerTable(const CViewerTable &) = delete;
    CViewerTable &operator=(const CViewerTable &) = delete;

    struct Row {
        QString extension;   // without the dot, compared exactly
        QString program;     // the command the file's path is appended to
    };

    std::optional<QString> lookUp(const QString &extension) const;
    // Adds the row or replaces its program.
    void set(const QString &extension, const QString &program);
    void remove(const QString &extension);

    const QList<Row> &rows() const { return m_rows; }
    bool isChanged() const { return m_changed; }
    // A cancelled dialog keeps nothing it did.
    void clearChanged() { m_changed = false; }

    // Runs the Viewers dialog on this table with the extension preset;
    // true when the user left it with OK.
    using DialogRunner = std::function<bool(CViewerTable &table, const QString &extension)>;

    // The viewer for a downloaded file: the table's row, else the program
    // the desktop associates with the file, else what the user enters in
    // the dialog. Empty when there is none.
    FoundViewer findViewer(const QString &extension, const QString &filePath, ProgramLauncher &launcher,
                       const DialogRunner &runDialog);

private:
    void save();

    PrivateProfile &m_settings;
    QList<Row> m_rows;
    bool m_changed = false;
};
