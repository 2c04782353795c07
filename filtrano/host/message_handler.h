// The host's message handler: Qt's messages as the lines the capture program reads on standard error.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace FilterHost {

// The line for a message: "Info: ", "Warning: ", "Critical: " or "ERROR: " and the text in the local 8-bit
// encoding with a line end; an empty line for a debug message, which is dropped.
QByteArray messageLine(QtMsgType type, const QString& text);

// Writes the message's line to standard error; after a fatal message the process ends with exit code 1.
void hostMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text);

} // namespace FilterHost
