#pragma once
// "WinSock Information": what the sockets layer reported when the main
// window started it. Nothing in it can be changed.
#include <QDialog>
#include <QStringList>

#include "platform/sockets.h"

class QLabel;
class QPlainTextEdit;
class Services;

class CWinSockInfoDialog : public QDialog {
    Q_OBJECT
public:
    CWinSockInfoDialog(const SocketsStartupData &data, Services &services, QWidget *parent = nullptr);

    // "major.minor" of a version word (major in the low byte).
    static QString versionText(quint16 version);
    // The description as the edit shows it: its non-empty lines, each
    // ended by CR LF.
    static QString descriptionText(const QByteArray &description);

    static void run(const SocketsStartupData &data, Services &services, QWidget *parent);
};
