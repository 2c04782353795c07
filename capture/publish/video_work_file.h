// TVideoCreatorInfoIni: the video work folder's "info.ini", which records the frames of the last
// extraction as the comma text of key "files" in section "files".
#pragma once

#include <string>
#include <vector>

class TVideoCreatorInfoIni {
public:
    // Folder: the work folder; nothing is read yet.
    explicit TVideoCreatorInfoIni(std::string folder);

    // The frame list; read from the file on the first call (empty when the file or the key is missing).
    const std::vector<std::string>& GetFiles();
    // Stores the list and writes it at once when it differs from the stored one; the file's other lines
    // stay. Throws std::system_error when the file cannot be written.
    void SetFiles(const std::vector<std::string>& files);

    std::string FileName() const;

private:
    std::string folder_;
    bool loaded_ = false;
    std::vector<std::string> files_;
};

// A small INI text: the value of Key in Section (both without regard to case), empty when absent.
std::string IniReadString(const std::string& text, const std::string& section, const std::string& key);
// The text with Key of Section set to Value (the section and key added when missing).
std::string IniWriteString(const std::string& text, const std::string& section, const std::string& key,
                           const std::string& value);
