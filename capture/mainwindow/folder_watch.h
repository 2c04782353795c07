// The names in one folder that changed since the last look, from the kernel's file notifications.
#pragma once

#include <set>
#include <string>

class TFolderWatch {
public:
    TFolderWatch();
    ~TFolderWatch();
    TFolderWatch(const TFolderWatch&) = delete;
    TFolderWatch& operator=(const TFolderWatch&) = delete;

    // Watches Folder from now on (an empty folder stops watching); earlier changes are dropped.
    void Watch(const std::string& folder);
    // Adds the names created, written, removed or renamed in the folder since the last call. False when
    // the watch cannot tell (none set up, the queue overflowed, the folder itself went): the caller lists
    // the folder instead. The watch is set up again for the next call.
    bool TakeChanges(std::set<std::string>& names);

private:
    int descriptor_ = -1;
    int watch_ = -1;
    std::string folder_;
};
