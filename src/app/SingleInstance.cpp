#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSysInfo>
#include <QThread>

namespace {

QString ServerName(const QString& iniPath)
{
    const QString canonical = QFileInfo(iniPath).absoluteFilePath();
    return QStringLiteral("quillmere-") +
           QString::fromLatin1(
               QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1)
                   .toHex()
                   .left(16));
}

} // namespace

SingleInstance::SingleInstance(const QString& iniPath, QObject* parent)
    : QObject(parent), lock(iniPath + QStringLiteral(".lock")), name(ServerName(iniPath)),
      lockPath(QFileInfo(iniPath + QStringLiteral(".lock")).absoluteFilePath())
{
    // Only a process that is gone makes a lock stale, however long a window runs.
    lock.setStaleLockTime(0);
    connect(&server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server.nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            emit Activated();
        }
    });
}

void SingleInstance::Listen()
{
    if (!lock.isLocked() || server.isListening())
        return;
    // A socket left by a killed window would block listening; the lock says it
    // is no one's now.
    QLocalServer::removeServer(name);
    server.setSocketOptions(QLocalServer::UserAccessOption);
    server.listen(name);
}

void SingleInstance::StopListening()
{
    server.close();
}

void SingleInstance::Release()
{
    server.close();
    lock.unlock();
}

bool SingleInstance::AskToRaise(int waitMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(waitMs))
        return false;
    socket.write("raise\n");
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

SingleInstance::Claim SingleInstance::TryClaim(const TakeOver& takeOver, int waitMs)
{
    QElapsedTimer waited;
    waited.start();
    bool judged = false;
    for (;;) {
        if (lock.tryLock(0))
            return Claim::Run;
        // A folder where no lock can be made (read-only, say) is no reason not
        // to run.
        if (lock.error() != QLockFile::LockFailedError)
            return Claim::Run;
        // No window writes a lock that is not a file: nothing to wait for.
        if (Blocks(true))
            return Claim::Blocked;
        if (AskToRaise(100))
            return Claim::RaisedOther;
        // Nothing answered for a second: what the lock says decides.
        if (!judged && waited.elapsed() >= 1000) {
            judged = true;
            qint64 pid = 0;
            QString host;
            QString application;
            if (!lock.getLockInfo(&pid, &host, &application)) {
                // Empty or unreadable: no window could have written it whole.
                if (Blocks(lock.removeStaleLockFile()))
                    return Claim::Blocked;
                continue;
            }
            if (host != QSysInfo::machineHostName()) {
                // Whether that window still runs cannot be told from here.
                if (!takeOver(host))
                    return Claim::Declined;
                if (Blocks(lock.removeStaleLockFile()))
                    return Claim::Blocked;
                continue;
            }
        }
        // A window of this machine holds it: it may still be starting, or be
        // ending (then the lock comes free).
        if (waited.elapsed() >= waitMs)
            return Claim::OtherUnreached;
        QThread::msleep(100);
    }
}

bool SingleInstance::Blocks(bool removed)
{
    const QFileInfo there(lockPath);
    blockedByFolder = there.exists() && !there.isFile();
    return blockedByFolder || (!removed && there.exists());
}

QString SingleInstance::BlockedMessage() const
{
    const QString path = QDir::toNativeSeparators(lockPath);
    if (blockedByFolder)
        return QStringLiteral(
                   "「%1」がフォルダーになっているため、起動できません。\n"
                   "この名前は、Quillmereが起動中であることを示すファイルに使います"
                   "（いま起動しているQuillmereはありません）。"
                   "このフォルダーを削除するか名前を変えてから、もう一度起動してください。")
            .arg(path);
    return QStringLiteral("「%1」を削除できないため、起動できません。\n"
                          "これはQuillmereが起動中であることを示すファイルですが、"
                          "いま起動しているQuillmereはありません。"
                          "フォルダーに書き込めるか確かめ、このファイルを削除してから、"
                          "もう一度起動してください。")
        .arg(path);
}
