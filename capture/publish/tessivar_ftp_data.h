// The FTP data of the presentation service's account reply: Base64 texts of an initialisation vector and
// of the AES-256-CBC cipher text, under a key that is the SHA-256 digest of a passphrase.
#pragma once

#include <string>

struct TTessivarFTPData {
    std::string URL;
    std::string User;
    std::string Password;
};

// Decrypts Field (the first 22 characters + "==" are the vector, the rest the cipher text). The plain
// text without trailing blanks ends in the lower-case hexadecimal MD5 digest of what stands before it;
// that text, split at "###", gives the address, the user and the password. Answers false and leaves
// Data as it was when the field does not decrypt to such a text.
bool DecodeFTPData(const std::string& field, const std::string& passphrase, TTessivarFTPData& data);

// The lower-case hexadecimal MD5 digest of Data.
std::string MD5Hex(const std::string& data);
// The same of a file's content, read in blocks of 1024 bytes; empty when it cannot be read.
std::string MD5HexOfFile(const std::string& fileName);
