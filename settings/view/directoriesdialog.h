#pragma once
// Gopher Directories: where temporary and downloaded files go. Both paths
// are written on OK exactly as typed, empty ones too; nothing is checked,
// since a directory may be created later or live on a disk not yet mounted.
#include "settings/view/configdialog.h"

class QGridLayout;
class QLineEdit;

class CDirectoriesDialog : public CConfigDialog {
    Q_OBJECT
public:
    enum { DialogId = 181 };

    CDirectoriesDialog(Services &services, QWidget *parent);

    static bool run(Services &services, QWidget *parent);

    void accept() override;

private:
    QLineEdit *addDirectoryRow(QGridLayout *grid, int row, const QString &label, const QString &name);
    void browse(QLineEdit *field, const QString &title);

    QLineEdit *m_temporary = nullptr;
    QLineEdit *m_download = nullptr;
};
