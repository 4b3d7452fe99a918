#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The socket's path: the temporary folder and a name from english.ini's path,
// where Qt's local sockets put that name, so that a start finds a window of an
// earlier version and such a start finds this one.
QByteArray SocketFile(const QString& iniPath)
{
    const QString canonical = QFileInfo(iniPath).absoluteFilePath();
    return QFile::encodeName(
        QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/quillmere-") +
        QString::fromLatin1(QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1)
                                .toHex()
                                .left(16)));
}

// False when the path is too long for a socket's address.
bool AddressOf(const QByteArray& bytes, sockaddr_un& address, socklen_t& length)
{
    if (bytes.isEmpty() || std::size_t(bytes.size()) >= sizeof(address.sun_path))
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    length = socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(bytes.size()) + 1);
    return true;
}

} // namespace

SingleInstance::SingleInstance(const QString& iniPath, QObject* parent)
    : QObject(parent), lock(iniPath + QStringLiteral(".lock")), socketFile(SocketFile(iniPath)),
      lockPath(QFileInfo(iniPath + QStringLiteral(".lock")).absoluteFilePath())
{
    // Only a process that is gone makes a lock stale, however long a window runs.
    lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    StopListening();
}

void SingleInstance::Listen()
{
    sockaddr_un address{};
    socklen_t length = 0;
    if (!lock.isLocked() || listener >= 0 || !AddressOf(socketFile, address, length))
        return;
    // A socket left by a killed window would block listening; the lock says it
    // is no one's now.
    ::unlink(socketFile.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    // Only the learner's own starts may ask the window to come forward: the
    // socket file is made with the socket's mode, never for a moment with
    // what the umask leaves.
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        ::listen(fd, 16) != 0) {
        ::close(fd);
        return;
    }
    listener = fd;
    incoming = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(incoming, &QSocketNotifier::activated, this, [this] {
        // A start that connects has asked; what it writes says nothing more.
        for (;;) {
            const int c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) {
                ::close(c);
                emit Activated();
                continue;
            }
            // Out of file handles, the start stays queued and the notifier
            // would fire at once again: the window rests a second first.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                incoming->setEnabled(false);
                QTimer::singleShot(1000, incoming,
                                   [notifier = incoming] { notifier->setEnabled(true); });
            }
            break;
        }
    });
}

void SingleInstance::StopListening()
{
    delete incoming;
    incoming = nullptr;
    if (listener < 0)
        return;
    ::close(listener);
    listener = -1;
    ::unlink(socketFile.constData());
}

void SingleInstance::Release()
{
    StopListening();
    lock.unlock();
}

bool SingleInstance::AskToRaise(int waitMs)
{
    sockaddr_un address{};
    socklen_t length = 0;
    if (!AddressOf(socketFile, address, length))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A window with a queue of starts not yet taken keeps this one waiting,
    // for waitMs at most; with none listening the connect fails at once.
    timeval wait{waitMs / 1000, (waitMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    if (connected)
        ::send(fd, "raise\n", 6, MSG_NOSIGNAL);
    ::close(fd);
    return connected;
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
