/*
 * Starts stallserver.py from the folder named by LANTORA_TEST_DATA with python3. Control mode runs
 * with no files; data mode first gets a fresh CA and server certificate in the object's temporary
 * folder. The port is learned from the first line the script prints. The destructor kills the
 * process outright and waits up to 3 s.
 */
#include "stallingserver.h"

#include "ftp/ftptestserver.h"

StallingServer::StallingServer(Stall stall)
    : m_stall(stall)
{
}

StallingServer::~StallingServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(3000);
}

bool StallingServer::start()
{
    QStringList arguments{qEnvironmentVariable("LANTORA_TEST_DATA") + QStringLiteral("/ftp/stallserver.py")};
    if (m_stall == Stall::Control) {
        arguments << QStringLiteral("--mode") << QStringLiteral("control");
    } else {
        if (!makeTestCertificates(m_dir.path(), false, &m_error))
            return false;
        arguments << QStringLiteral("--mode") << QStringLiteral("data") << QStringLiteral("--cert")
                  << m_dir.filePath(QStringLiteral("server.pem")) << QStringLiteral("--key")
                  << m_dir.filePath(QStringLiteral("server.key"));
    }
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    // The first line is the port it listens on.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(30000)) {
            m_error = QStringLiteral("the stalling server did not start");
            return false;
        }
    }
    // A first line that is not a number gives 0, and start() then returns false.
    m_port = m_process.readLine().trimmed().toInt();
    return m_port > 0;
}
