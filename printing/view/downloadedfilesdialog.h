#pragma once
// "Downloaded Files": the files downloaded in this run with their marks; a
// click on a row flips its mark, Delete Now deletes the marked files (their
// windows close) and Close keeps the marks as they are.
#include <QDialog>

class CDownloadedFiles;
class QLabel;
class QTreeWidget;
class Services;

class CDownloadedFilesDialog : public QDialog {
    Q_OBJECT
public:
    CDownloadedFilesDialog(Services &services, CDownloadedFiles &files, QWidget *parent);

    QTreeWidget *list() const { return m_list; }
    QString summary() const;

private:
    void fillRow(int index);
    void rowSelected();
    void deleteNow();

    Services &m_services;
    CDownloadedFiles &m_files;
    QTreeWidget *m_list;
    QLabel *m_summary;
};
