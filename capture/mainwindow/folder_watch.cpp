#include "mainwindow/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>

namespace {

constexpr std::uint32_t WatchedEvents = IN_CREATE | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                        IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

TFolderWatch::TFolderWatch() : descriptor_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

TFolderWatch::~TFolderWatch() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

void TFolderWatch::Watch(const std::string& folder) {
    if (descriptor_ < 0) {
        return;
    }
    if (watch_ >= 0) {
        ::inotify_rm_watch(descriptor_, watch_);
        watch_ = -1;
    }
    folder_.clear();
    std::set<std::string> dropped;
    TakeChanges(dropped);
    folder_ = folder;
    if (!folder.empty()) {
        watch_ = ::inotify_add_watch(descriptor_, folder.c_str(), WatchedEvents);
    }
}

bool TFolderWatch::TakeChanges(std::set<std::string>& names) {
    if (descriptor_ < 0) {
        return false;
    }
    bool complete = watch_ >= 0;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t length = ::read(descriptor_, buffer, sizeof buffer);
        if (length <= 0) {
            break; // EAGAIN: nothing more
        }
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if (event->mask & IN_Q_OVERFLOW) {
                complete = false;
            } else if (event->wd == watch_) {
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                    complete = false;
                } else if (event->len > 0) {
                    names.insert(event->name);
                }
            }
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (!complete && !folder_.empty()) {
        if (watch_ >= 0) {
            ::inotify_rm_watch(descriptor_, watch_);
        }
        watch_ = ::inotify_add_watch(descriptor_, folder_.c_str(), WatchedEvents);
    }
    return complete;
}
