#include "host/message_handler.h"

#include <cstdio>
#include <cstdlib>

namespace FilterHost {

QByteArray messageLine(QtMsgType type, const QString& text) {
    const char* prefix = "";
    switch (type) {
    case QtDebugMsg:
        return QByteArray();
    case QtWarningMsg:
        prefix = "Warning: ";
        break;
    case QtCriticalMsg:
        prefix = "Critical: ";
        break;
    case QtFatalMsg:
        prefix = "ERROR: ";
        break;
    case QtInfoMsg:
        prefix = "Info: ";
        break;
    }
    return QByteArray(prefix) + text.toLocal8Bit() + '\n';
}

void hostMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Q_UNUSED(context)
    const QByteArray line = messageLine(type, text);
    if (!line.isEmpty()) {
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
        std::fflush(stderr);
    }
    if (type == QtFatalMsg) {
        std::exit(1);
    }
}

} // namespace FilterHost
