// Collects Qt's messages while it lives, each as "<level>: <text>", so tests can look for log lines.
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class MessageCapture {
public:
    MessageCapture() {
        instance() = this;
        previous_ = qInstallMessageHandler(&MessageCapture::handle);
    }
    ~MessageCapture() {
        qInstallMessageHandler(previous_);
        instance() = nullptr;
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    QStringList lines() const {
        QMutexLocker lock(&mutex_);
        return lines_;
    }
    // True when a line holds the text.
    bool contains(const QString& text) const {
        for (const QString& line : lines()) {
            if (line.contains(text)) {
                return true;
            }
        }
        return false;
    }
    int count(const QString& text) const {
        int found = 0;
        for (const QString& line : lines()) {
            found += line.contains(text) ? 1 : 0;
        }
        return found;
    }

private:
    static MessageCapture*& instance() {
        static MessageCapture* current = nullptr;
        return current;
    }
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        static const char* const levels[] = {"debug", "warning", "critical", "fatal", "info"};
        if (MessageCapture* capture = instance()) {
            QMutexLocker lock(&capture->mutex_);
            capture->lines_.append(QString("%1: %2").arg(levels[type], text));
        }
    }

    mutable QMutex mutex_;
    QStringList lines_;
    QtMessageHandler previous_ = nullptr;
};
